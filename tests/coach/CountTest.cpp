// SPDX-License-Identifier: GPL-3.0-or-later
// How many codes are still possible: exact counts against trying every code,
// lower bounds never above the truth, and exact from the first rating on the
// boards where the count promises to be.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "CoachTestSupport.h"

namespace orbitex {
namespace {

using test::BruteCount;
using test::Rated;
using test::Secret;

// Random games of the small modes at every limit: after each rating the
// count is exact and equals trying every code. The attempts are the coach's
// own, random codes (possible or not) and codes with few colours, so the
// counts run from large to one.
TEST(CoachCount, EqualsTryingEveryCodeOnTheSmallModes) {
    std::mt19937 random(1961);
    for (const int mode : {1, 2, 6}) {
        for (int limit = 1; limit <= 4; ++limit) {
            const CoachBoard b = BoardOfMode(mode, limit);
            for (int game = 0; game < 3; ++game) {
                SCOPED_TRACE(::testing::Message() << "mode " << mode << " limit " << limit << " game " << game);
                const CoachCode secret = Secret(b, random);
                CoachRequest r;
                r.Board = b;
                for (int turn = 0; turn < 6; ++turn) {
                    CoachCode attempt = test::AnyCode(b, random);
                    if ((game + turn) % 3 == 0) {
                        attempt = Analyse(r).Suggestion;
                    } else if ((game + turn) % 3 == 1) {
                        for (int32_t i = 0; i < CellsOf(b); ++i) attempt[static_cast<size_t>(i)] = static_cast<int16_t>(2 + (i % 2) * (turn + 1));
                    }
                    ASSERT_TRUE(Rated(r, attempt, secret));
                    const CoachAnswer a = Analyse(r);
                    ASSERT_TRUE(a.Exact) << "turn " << turn;
                    ASSERT_EQ(a.Count, BruteCount(r)) << "turn " << turn;
                    if (a.Count == 1) break;
                }
            }
        }
    }
}

// A board that is not one of the game's: 4 positions, 6 colours, any repetition.
TEST(CoachCount, EqualsTryingEveryCodeOnAnyBoard) {
    CoachBoard b;
    b.Side = 4;
    b.Colours = 6;
    b.RepeatLimit = 4;
    CoachRequest r;
    r.Board = b;
    EXPECT_EQ(Analyse(r).Count, 1296u);
    const CoachCode secret = {2, 5, 5, 7};
    for (const CoachCode attempt : {CoachCode{2, 2, 3, 3}, CoachCode{4, 4, 5, 6}, CoachCode{2, 5, 7, 5}}) {
        ASSERT_TRUE(Rated(r, attempt, secret));
        const CoachAnswer a = Analyse(r);
        EXPECT_TRUE(a.Exact);
        EXPECT_EQ(a.Count, BruteCount(r));
    }
}

// With bounds far too small for the walk to finish, the count is a lower
// bound: marked as such, and never above the truth.
TEST(CoachCount, ALowerBoundIsNeverAboveTheTruth) {
    std::mt19937 random(77);
    CoachLimits tight;
    tight.PlanNodes = 40;
    tight.CountNodes = 80;
    tight.SampleSteps = 20'000;
    int bounds = 0;
    for (const int mode : {1, 2, 6}) {
        for (int limit = 1; limit <= 4; ++limit) {
            const CoachBoard b = BoardOfMode(mode, limit);
            const CoachCode secret = Secret(b, random);
            CoachRequest r;
            r.Board = b;
            for (int turn = 0; turn < 3; ++turn) {
                ASSERT_TRUE(Rated(r, test::AnyCode(b, random), secret));
                const CoachAnswer a = Analyse(r, tight);
                const uint64_t truth = BruteCount(r);
                EXPECT_LE(a.Count, truth) << "mode " << mode << " limit " << limit << " turn " << turn;
                EXPECT_LT(RoundBelow(a.Count), truth);
                if (a.Exact) {
                    EXPECT_EQ(a.Count, truth);
                } else {
                    ++bounds;
                }
            }
        }
    }
    EXPECT_GT(bounds, 24);  // most of the cases must have been bounds, or the test proves little
}

// Where the default bounds give a lower bound (the early ratings of the large
// boards), a walk without bounds (exact, as the test above shows) finds at
// least as many codes.
TEST(CoachCount, ALowerBoundOfALargeBoardIsNeverAboveTheTruth) {
    std::mt19937 random(5);
    CoachLimits unbounded;
    unbounded.PlanNodes = 2'000'000;  // enough to see that counting on will end
    unbounded.CountNodes = ~0ull;
    unbounded.SampleSteps = 1000;
    int bounds = 0;
    for (const int mode : {5, 7}) {
        const CoachBoard b = BoardOfMode(mode, 4);
        const CoachCode secret = Secret(b, random);
        CoachRequest r;
        r.Board = b;
        for (int turn = 0; turn < 2; ++turn) {
            ASSERT_TRUE(Rated(r, test::AnyCode(b, random), secret));
            const CoachAnswer a = Analyse(r);
            if (a.Exact) continue;
            ++bounds;
            const CoachAnswer truth = Analyse(r, unbounded);
            ASSERT_TRUE(truth.Exact);
            EXPECT_LE(a.Count, truth.Count) << "mode " << mode << " turn " << turn;
            EXPECT_GT(a.Count, 0u);
        }
    }
    EXPECT_GT(bounds, 0);
}

// Modes 1 to 4 and 6 count exactly from the first rating on: every rating a
// first attempt can receive, for attempts of one to all different colours.
// The suggestion is weighed against a single code here: only the count matters.
TEST(CoachCount, IsExactFromTheFirstRatingOnTheModesThatPromiseIt) {
    CoachLimits countOnly;
    countOnly.Reference = 1;
    countOnly.Ratings = 1;
    for (const int mode : {1, 2, 3, 4, 6}) {
        for (int limit = 1; limit <= 4; ++limit) {
            const CoachBoard b = BoardOfMode(mode, limit);
            const int32_t cells = CellsOf(b);
            for (const int colours : {1, 2, 3, cells}) {
                CoachCode attempt{};
                for (int32_t i = 0; i < cells; ++i)
                    attempt[static_cast<size_t>(i)] = static_cast<int16_t>(2 + (i * colours / cells) % b.Colours);
                // Every rating this attempt can get: from each shape of secret.
                std::mt19937 random(static_cast<unsigned>(mode * 10 + limit));
                std::vector<RatingCounts> seen;
                for (int draw = 0; draw < 200; ++draw) {
                    const CoachCode secret = Secret(b, random);
                    const RatingCounts rating = test::BoardRating(b, attempt, secret);
                    if (std::find(seen.begin(), seen.end(), rating) != seen.end()) continue;
                    seen.push_back(rating);
                    CoachRequest r;
                    r.Board = b;
                    ASSERT_TRUE(Rated(r, attempt, secret));
                    const CoachAnswer a = Analyse(r, countOnly);
                    EXPECT_TRUE(a.HasSuggestion);
                    EXPECT_TRUE(a.Exact) << "mode " << mode << " limit " << limit << " colours " << colours
                                         << " rating " << rating.Gold << " " << rating.Silver << " " << rating.Bronze;
                }
            }
        }
    }
}

TEST(CoachCount, RoundBelowIsStrictlyBelow) {
    const struct {
        uint64_t n, shown;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {6, 5}, {10, 5}, {11, 10}, {21, 20}, {51, 50}, {1317, 1000},
                 {1000, 500}, {2001, 2000}, {99999999, 50000000}, {14ull * 14 * 14 * 14 * 14 * 14 * 14 * 14, 1000000000}};
    for (const auto& c : cases) EXPECT_EQ(RoundBelow(c.n), c.shown) << c.n;
}

}  // namespace
}  // namespace orbitex
