// SPDX-License-Identifier: GPL-3.0-or-later
// Never without an answer: whenever a code is still possible the coach
// counts at least one and suggests an attempt, even where its bounds leave
// it no room at all; the positions where it once gave neither; and the 3D
// search from the top down against trying every code and against the walk
// cell by cell.

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "CoachTestSupport.h"
#include "coach/Analysis.h"
#include "coach/SquareSearch.h"

namespace orbitex {
namespace {

using test::Rated;
using test::Secret;
using test::StillPossible;

struct Position {
    int16_t cells[16];
    int32_t gold, silver, bronze;
};

// Two games of `orbitex-selfplay --mode 8 --limit 4 --codes 1000 --seed 2`
// after which only the secret was left, and the coach (then) spent seconds
// to answer with a count of 0 and no suggestion.
const Position kFirst[] = {
    {{2, 3, 4, 3, 5, 6, 7, 8, 3, 8, 4, 9, 7, 4, 9, 10}, 1, 6, 4},
    {{8, 7, 4, 8, 6, 4, 9, 11, 11, 7, 6, 10, 5, 8, 2, 7}, 2, 2, 7},
    {{7, 6, 11, 5, 2, 10, 9, 9, 3, 11, 2, 7, 4, 8, 10, 9}, 1, 5, 4},
    {{3, 11, 10, 3, 6, 5, 8, 4, 7, 11, 9, 3, 5, 6, 5, 8}, 1, 6, 4},
    {{4, 6, 10, 6, 7, 3, 4, 8, 10, 5, 5, 10, 2, 5, 8, 7}, 1, 4, 5},
    {{3, 10, 6, 6, 2, 4, 5, 3, 11, 6, 7, 11, 7, 11, 3, 4}, 1, 5, 5},
    {{6, 6, 7, 8, 4, 4, 11, 2, 2, 10, 8, 3, 6, 2, 9, 3}, 2, 3, 5},
    {{5, 7, 7, 11, 7, 6, 9, 4, 4, 6, 10, 5, 9, 3, 7, 3}, 4, 3, 4},
};
const Position kSecond[] = {
    {{2, 3, 4, 3, 5, 6, 7, 8, 3, 8, 4, 9, 7, 4, 9, 10}, 2, 3, 6},
    {{7, 3, 6, 4, 2, 9, 2, 6, 7, 6, 4, 5, 2, 10, 5, 4}, 4, 2, 6},
    {{6, 3, 5, 9, 7, 2, 2, 3, 7, 5, 2, 2, 4, 10, 9, 11}, 0, 5, 6},
    {{10, 7, 6, 4, 9, 6, 4, 6, 11, 11, 7, 9, 6, 2, 5, 3}, 3, 3, 6},
    {{7, 11, 6, 4, 2, 5, 11, 5, 4, 10, 3, 9, 11, 4, 7, 5}, 6, 2, 3},
    {{7, 7, 9, 4, 2, 5, 6, 2, 9, 9, 6, 9, 10, 4, 11, 4}, 5, 3, 2},
    {{5, 5, 6, 4, 2, 3, 3, 8, 6, 10, 6, 9, 11, 7, 10, 4}, 3, 3, 8},
    {{7, 6, 6, 4, 10, 5, 7, 5, 8, 6, 10, 9, 8, 3, 11, 2}, 4, 3, 6},
};

CoachRequest RequestOf(std::span<const Position> attempts) {
    CoachRequest r;
    r.Board = BoardOfMode(8, 4);
    for (const Position& p : attempts)
        EXPECT_TRUE(AddAttempt(r, std::span<const int16_t>(p.cells, 16), {p.gold, p.silver, p.bronze}));
    return r;
}

// After every rating of both games: the count exact where it is one code,
// never 0, and a suggestion; at the end the one code left is the suggestion.
TEST(CoachAnswer, ThePositionsThatOnceHadNoAnswer) {
    for (const std::span<const Position> game :
         {std::span<const Position>(kFirst), std::span<const Position>(kSecond)}) {
        for (size_t k = 1; k <= game.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "after " << k << " ratings");
            const CoachRequest r = RequestOf(game.subspan(0, k));
            const CoachAnswer a = Analyse(r);
            EXPECT_GE(a.Count, 1u);
            ASSERT_TRUE(a.HasSuggestion);
            if (k == game.size()) {
                EXPECT_TRUE(a.Exact);
                EXPECT_EQ(a.Count, 1u);
                EXPECT_TRUE(StillPossible(r, a.Suggestion));
                EXPECT_EQ(CountPossible(r).Count, 1u);
            }
        }
    }
}

// Bounds that leave no room for listing, counting or sampling: the answer
// still holds a possible code and a count of at least 1, on every mode.
TEST(CoachAnswer, ACodeIsFoundWhateverTheBounds) {
    CoachLimits none;
    none.PlanNodes = 1;
    none.CountNodes = 1;
    none.SampleSteps = 0;
    none.Reference = 1;
    none.Ratings = 1;
    std::mt19937 random(8);
    for (int mode = 1; mode <= 8; ++mode) {
        const CoachBoard b = BoardOfMode(mode, 1 + mode % 4);
        const CoachCode secret = Secret(b, random);
        CoachRequest r;
        r.Board = b;
        for (int turn = 0; turn < 5; ++turn) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " turn " << turn);
            ASSERT_TRUE(Rated(r, test::AnyCode(b, random), secret));
            const CoachAnswer a = Analyse(r, none);
            ASSERT_TRUE(a.HasSuggestion);
            EXPECT_GE(a.Count, 1u);
            if (a.Kind == SuggestionKind::kFallback) {
                EXPECT_TRUE(StillPossible(r, a.Suggestion));
            }
        }
    }
}

bool Tally(void* context, const CoachCode& code, uint64_t weight) {
    (*static_cast<std::map<CoachCode, uint64_t>*>(context))[code] += weight;
    return true;
}

// Mode 6 against trying every code; mode 7 against the walk cell by cell:
// the same count, every family's representative a possible code, and the
// families' sizes adding up to the count.
TEST(CoachAnswer, TheSearchFromTheTopDownFindsEveryCode) {
    std::mt19937 random(21);
    for (const int mode : {6, 7}) {
        for (int limit = 1; limit <= 4; ++limit) {
            const CoachBoard b = BoardOfMode(mode, limit);
            for (int game = 0; game < (mode == 6 ? 4 : 1); ++game) {
                const CoachCode secret = Secret(b, random);
                CoachRequest r;
                r.Board = b;
                for (int turn = 0; turn < 4; ++turn) {
                    SCOPED_TRACE(testing::Message()
                                 << "mode " << mode << " limit " << limit << " game " << game << " turn " << turn);
                    ASSERT_TRUE(Rated(r, test::AnyCode(b, random), secret));
                    // Mode 7 after one rating lists some hundred thousand families: too long here.
                    if (mode == 7 && turn == 0) continue;
                    std::map<CoachCode, uint64_t> families;
                    const CodeSearch::Result s = SquareSearch(b, r.History()).Walk(~0ull >> 2, {}, Tally, &families);
                    ASSERT_TRUE(s.Complete);
                    uint64_t sum = 0;
                    for (const auto& [code, weight] : families) {
                        EXPECT_TRUE(StillPossible(r, code));
                        sum += weight;
                    }
                    EXPECT_EQ(sum, s.Weight);
                    if (mode == 6) {
                        EXPECT_EQ(s.Weight, test::BruteCount(r));
                    } else {
                        std::map<CoachCode, uint64_t> cellByCell;
                        const CodeSearch::Result w =
                            CodeSearch(b, r.History()).Walk(true, ~0ull >> 2, {}, Tally, &cellByCell);
                        EXPECT_EQ(s.Weight, w.Weight);
                        // One representative a family in both, though each
                        // takes the free colours in its own order.
                        EXPECT_EQ(families.size(), cellByCell.size());
                    }
                }
            }
        }
    }
}

// The review's pieces: the count as Analyse gives it, the coach's choice as
// Suggest gives it, and the expected codes left after an attempt against
// the parts that trying every code makes.
TEST(CoachAnswer, TheReviewsPiecesAgreeWithTheCoachAndWithTryingEveryCode) {
    std::mt19937 random(4);
    for (const int mode : {1, 2, 6}) {
        const CoachBoard b = BoardOfMode(mode, 2);
        const CoachCode secret = Secret(b, random);
        CoachRequest r;
        r.Board = b;
        for (int turn = 0; turn < 3; ++turn) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " turn " << turn);
            const PossibleCount n = CountPossible(r);
            const CoachAnswer a = Analyse(r);
            EXPECT_EQ(n.Count, a.Count);
            EXPECT_EQ(n.Exact, a.Exact);
            const CoachPick pick = CoachChoice(r);
            ASSERT_TRUE(pick.Has);
            EXPECT_EQ(pick.Attempt, a.Suggestion);
            const CoachCode attempt = test::AnyCode(b, random);
            const AttemptSplit split = ExpectedLeft(r, attempt);
            // Trying every code: the parts by rating, the won part left out.
            std::map<std::array<int32_t, 3>, uint64_t> parts;
            uint64_t all = 0;
            CoachCode c{};
            const uint64_t space = [&] {
                uint64_t s = 1;
                for (int32_t i = 0; i < CellsOf(b); ++i) s *= static_cast<uint64_t>(b.Colours);
                return s;
            }();
            for (uint64_t v = 0; v < space; ++v) {
                uint64_t x = v;
                for (int32_t i = 0; i < CellsOf(b); ++i) {
                    c[static_cast<size_t>(i)] = static_cast<int16_t>(2 + x % static_cast<uint64_t>(b.Colours));
                    x /= static_cast<uint64_t>(b.Colours);
                }
                if (!StillPossible(r, c)) continue;
                ++all;
                const RatingCounts rating = test::BoardRating(b, attempt, c);
                if (rating.Gold != CellsOf(b)) ++parts[{rating.Gold, rating.Silver, rating.Bronze}];
            }
            double squares = 0;
            for (const auto& [k, size] : parts) squares += static_cast<double>(size) * static_cast<double>(size);
            EXPECT_TRUE(split.OverAll);
            EXPECT_EQ(split.Weighed, all);
            EXPECT_NEAR(split.ExpectedLeft, squares / static_cast<double>(all), 1e-9);
            EXPECT_EQ(split.CanWin, StillPossible(r, attempt));
            ASSERT_TRUE(Rated(r, a.Suggestion, secret));
        }
    }
}

}  // namespace
}  // namespace orbitex
