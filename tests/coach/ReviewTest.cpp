// SPDX-License-Identifier: GPL-3.0-or-later
// The review of a finished game against a count of every code of the board:
// the codes possible before and after each attempt, whether the attempt could
// still have been the code, the information it gave and the codes each of
// the two attempts would leave on average, all worked out here from scratch.
// A count the review could not finish is a lower bound and never above the
// truth; an estimate from its sample stays near it.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "CoachTestSupport.h"
#include "coach/GameReview.h"

namespace orbitex::test {
namespace {

// The rated attempts of a game as a player might make them: now a code that
// could still win (the coach's), now any code at all, until the code is found
// or the attempts are used up.
CoachRequest PlayedGame(const CoachBoard& b, uint32_t seed) {
    std::mt19937 random(seed);
    const CoachCode secret = Secret(b, random);
    CoachRequest r;
    r.Board = b;
    for (int32_t a = 0; a < b.AttemptCount; ++a) {
        const bool wild = random() % 3 == 0;
        CoachCode attempt = wild ? AnyCode(b, random) : Suggest(r).Suggestion;
        if (!Rated(r, attempt, secret)) break;
        if (r.Attempts[static_cast<size_t>(r.Rated - 1)].Rating.Gold == CellsOf(b)) break;
    }
    return r;
}

CoachRequest PrefixOf(const CoachRequest& game, int32_t attempts) {
    CoachRequest r;
    r.Board = game.Board;
    for (int32_t i = 0; i < attempts; ++i) r.Attempts[static_cast<size_t>(i)] = game.Attempts[static_cast<size_t>(i)];
    r.Rated = attempts;
    return r;
}

// Every code of the board that fits `r`, tried one by one.
std::vector<CoachCode> BrutePossible(const CoachRequest& r) {
    const CoachBoard& b = r.Board;
    uint64_t all = 1;
    for (int32_t i = 0; i < CellsOf(b); ++i) all *= static_cast<uint64_t>(b.Colours);
    std::vector<CoachCode> out;
    for (uint64_t n = 0; n < all; ++n) {
        CoachCode c{};
        uint64_t v = n;
        for (int32_t i = 0; i < CellsOf(b); ++i) {
            c[static_cast<size_t>(i)] = static_cast<int16_t>(2 + v % static_cast<uint64_t>(b.Colours));
            v /= static_cast<uint64_t>(b.Colours);
        }
        if (StillPossible(r, c)) out.push_back(c);
    }
    return out;
}

struct Truth {
    double Left = 0;     // codes left on average
    double Entropy = 0;  // bits on average
};

// The parts `attempt` makes of `codes`, from the board's own rating.
Truth TruthOf(const CoachBoard& b, const CoachCode& attempt, const std::vector<CoachCode>& codes) {
    std::map<std::tuple<int, int, int>, double> parts;
    for (const CoachCode& c : codes) {
        const RatingCounts r = BoardRating(b, attempt, c);
        parts[{r.Gold, r.Silver, r.Bronze}] += 1;
    }
    Truth t;
    const auto n = static_cast<double>(codes.size());
    for (const auto& [rating, size] : parts) {
        t.Left += size * size / n;
        t.Entropy -= size / n * std::log2(size / n);
    }
    return t;
}

void ExpectNear(const ReviewFigure& f, double truth, const char* what, int32_t row) {
    ASSERT_EQ(f.Kind, Sureness::Exact) << what << " of row " << row;
    EXPECT_NEAR(f.Value, truth, 1e-9 * std::max(1.0, truth)) << what << " of row " << row;
}

struct GameCase {
    int32_t Mode;
    int32_t Limit;
    uint32_t Seed;
};

class ReviewAgainstBruteForce : public ::testing::TestWithParam<GameCase> {};

TEST_P(ReviewAgainstBruteForce, EveryFigureOfEveryRow) {
    const GameCase& c = GetParam();
    const CoachBoard b = BoardOfMode(c.Mode, c.Limit);
    const CoachRequest game = PlayedGame(b, c.Seed);
    ASSERT_GT(game.Rated, 0);
    GameReview review(game);
    ReviewAll(review);
    ASSERT_EQ(review.Done(), game.Rated);
    std::vector<CoachCode> before = BrutePossible(PrefixOf(game, 0));
    for (int32_t j = 1; j <= game.Rated; ++j) {
        const ReviewRow& row = review.Row(j);
        const CoachRequest prefix = PrefixOf(game, j);
        const std::vector<CoachCode> after = BrutePossible(prefix);
        const CoachAttempt& a = game.Attempts[static_cast<size_t>(j - 1)];
        // The small boards are always counted in full.
        ASSERT_TRUE(row.Before.Exact && row.After.Exact) << "row " << j;
        EXPECT_EQ(row.Before.Value, before.size()) << "row " << j;
        EXPECT_EQ(row.After.Value, after.size()) << "row " << j;
        bool possible = false;
        for (const CoachCode& code : before) possible |= code == a.Cells;
        EXPECT_EQ(row.CouldNotBe, !possible) << "row " << j;
        // The coach's choice is the one it gives on that position in play.
        const CoachAnswer coach = Analyse(PrefixOf(game, j - 1));
        ASSERT_TRUE(row.HasChoice);
        EXPECT_EQ(row.Choice, coach.Suggestion) << "row " << j;
        ExpectNear(row.Bits, std::log2(double(before.size()) / double(after.size())), "bits", j);
        const Truth player = TruthOf(b, a.Cells, before), choice = TruthOf(b, row.Choice, before);
        ExpectNear(row.PlayerLeft, player.Left, "player's codes left", j);
        ExpectNear(row.CoachLeft, choice.Left, "coach's codes left", j);
        ExpectNear(row.PlayerBits, player.Entropy, "player's information", j);
        ExpectNear(row.CoachBits, choice.Entropy, "coach's information", j);
        before = after;
    }
}

std::vector<GameCase> Games() {
    std::vector<GameCase> cases;
    for (const int32_t mode : {1, 2, 6})
        for (int32_t limit = 1; limit <= 4; ++limit)
            for (uint32_t seed = 1; seed <= 3; ++seed) cases.push_back({mode, limit, 1000 * uint32_t(mode) + 10 * uint32_t(limit) + seed});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Modes, ReviewAgainstBruteForce, ::testing::ValuesIn(Games()), [](const auto& info) {
    return "mode" + std::to_string(info.param.Mode) + "_limit" + std::to_string(info.param.Limit) + "_game" +
           std::to_string(info.param.Seed % 10);
});

// With budgets too small to count or list, the review falls back on lower
// bounds and estimates, and says so: a bound is never above the truth, an
// estimate from an even sample stays near it.
struct BudgetCase {
    const char* Name;
    int32_t Mode;
    uint64_t CountNodes;   // the coach's counting
    uint64_t ListNodes;    // the review's listing
    bool Bounds;           // some count must come out a lower bound
    bool Estimates;        // some average must come out an estimate
};

class ReviewWithinSmallBudgets : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(ReviewWithinSmallBudgets, BoundsStayBelowTheTruthAndEstimatesNearIt) {
    const BudgetCase& c = GetParam();
    const CoachBoard b = BoardOfMode(c.Mode, 4);
    const CoachRequest game = PlayedGame(b, 77);
    ReviewLimits limits;
    limits.Coach.CountNodes = c.CountNodes;
    limits.Coach.PlanNodes = std::min<uint64_t>(limits.Coach.PlanNodes, c.CountNodes);
    limits.Split.ListNodes = c.ListNodes;
    GameReview review(game, limits);
    ReviewAll(review);
    ASSERT_EQ(review.Done(), game.Rated);
    int32_t bounds = 0, estimates = 0;
    std::vector<CoachCode> before = BrutePossible(PrefixOf(game, 0));
    for (int32_t j = 1; j <= game.Rated; ++j) {
        const ReviewRow& row = review.Row(j);
        const std::vector<CoachCode> after = BrutePossible(PrefixOf(game, j));
        for (const auto& [count, truth] : {std::pair{row.Before, before.size()}, std::pair{row.After, after.size()}}) {
            if (count.Exact) {
                EXPECT_EQ(count.Value, truth) << "row " << j;
            } else {
                ++bounds;
                EXPECT_LE(count.Value, truth) << "row " << j;
                EXPECT_GE(count.Value, 1u) << "row " << j;
            }
        }
        const CoachAttempt& a = game.Attempts[static_cast<size_t>(j - 1)];
        const Truth player = TruthOf(b, a.Cells, before);
        if (row.PlayerLeft.Kind == Sureness::About) {
            ++estimates;
            // Thousands of codes drawn: within a third of the truth.
            EXPECT_NEAR(row.PlayerLeft.Value, player.Left, player.Left / 3 + 1) << "row " << j;
            EXPECT_NEAR(row.PlayerBits.Value, player.Entropy, 0.35) << "row " << j;
        }
        before = after;
    }
    // The budgets must be small enough to show what the case is about.
    if (c.Bounds) {
        EXPECT_GT(bounds, 0);
    }
    if (c.Estimates) {
        EXPECT_GT(estimates, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Budgets, ReviewWithinSmallBudgets,
                         ::testing::Values(BudgetCase{"mode2_no_listing", 2, 3'000'000, 0, false, true},
                                           BudgetCase{"mode2_little_counting", 2, 2'000, 0, true, true},
                                           BudgetCase{"mode6_little_counting", 6, 20, 0, true, true},
                                           BudgetCase{"mode1_little_of_both", 1, 300, 50, true, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ReviewCounts, CodesWithinTheLimitOfEveryMode) {
    // Mode 1 by hand: 7 colours in 4 places; at limit 1 no colour twice.
    EXPECT_EQ(CodesWithinLimit(BoardOfMode(1, 4)), 2401u);
    EXPECT_EQ(CodesWithinLimit(BoardOfMode(1, 1)), 7u * 6 * 5 * 4);
    // Mode 8: four columns, each 4 of 10 colours.
    EXPECT_EQ(CodesWithinLimit(BoardOfMode(8, 4)), 10000000000000000u);
    EXPECT_EQ(CodesWithinLimit(BoardOfMode(8, 1)), uint64_t{5040} * 5040 * 5040 * 5040);
    for (const int32_t mode : {1, 2, 6})
        for (int32_t limit = 1; limit <= 4; ++limit) {
            CoachRequest empty;
            empty.Board = BoardOfMode(mode, limit);
            EXPECT_EQ(CodesWithinLimit(empty.Board), BruteCount(empty)) << "mode " << mode << " limit " << limit;
        }
}

TEST(ReviewSummary, CountsTheAttemptsThatCouldNotWinAndAveragesTheBits) {
    const CoachBoard b = BoardOfMode(1, 4);
    // An attempt that repeats the first one after its rating said it was not
    // the code could not win; so could not one that breaks a rating.
    CoachRequest game;
    game.Board = b;
    const CoachCode secret{2, 3, 4, 5};
    const CoachCode first{2, 2, 3, 3}, same = first, last = secret;
    for (const CoachCode& a : {first, same, last}) ASSERT_TRUE(Rated(game, a, secret));
    GameReview review(game);
    ReviewAll(review);
    ASSERT_EQ(review.Done(), 3);
    EXPECT_FALSE(review.Row(1).CouldNotBe);
    EXPECT_TRUE(review.Row(2).CouldNotBe);
    EXPECT_EQ(review.Row(2).Bits.Value, 0.0);  // it told nothing new
    EXPECT_EQ(review.Row(3).After.Value, 1u);
    const ReviewSummary s = SummaryOf({&review.Row(1), 3});
    EXPECT_EQ(s.CouldNotBe, 1);
    ASSERT_EQ(s.PlayerBits.Kind, Sureness::Exact);
    EXPECT_NEAR(s.PlayerBits.Value, std::log2(2401.0) / 3, 1e-9);
    ASSERT_NE(s.CoachBits.Kind, Sureness::Unknown);
    EXPECT_GT(s.CoachBits.Value, 0.0);
}

}  // namespace
}  // namespace orbitex::test
