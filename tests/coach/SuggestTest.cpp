// SPDX-License-Identifier: GPL-3.0-or-later
// The suggested attempt: always a code that is still possible, the same for
// the same request, and the count and suggestion of impossible requests.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "CoachTestSupport.h"
#include "coach/Openings.h"

namespace orbitex {
namespace {

using test::Rated;
using test::Secret;
using test::StillPossible;

// Games of every mode and limit in which the player takes the suggestion
// most of the time and tries something else now and then: there is always a
// suggestion, one the board takes, and following them wins within the
// board's attempts. A suggestion may be a code that can no longer win (it
// splits the rest better); one made when the bounds ran out is always a
// possible code.
TEST(CoachSuggest, NeverLoses) {
    std::mt19937 random(2024);
    for (int mode = 1; mode <= 8; ++mode) {
        for (int limit = 1; limit <= 4; ++limit) {
            // The largest boards at the extreme limits only: each game there
            // takes seconds in the sanitizer build.
            if (mode >= 7 && limit != 1 && limit != 4) continue;
            const CoachBoard b = BoardOfMode(mode, limit);
            const int games = mode >= 5 ? 1 : 2;
            for (int game = 0; game < games; ++game) {
                SCOPED_TRACE(::testing::Message() << "mode " << mode << " limit " << limit << " game " << game);
                const CoachCode secret = Secret(b, random);
                CoachRequest r;
                r.Board = b;
                bool won = false;
                for (int turn = 0; turn < b.AttemptCount && !won; ++turn) {
                    const CoachAnswer a = Suggest(r);
                    ASSERT_TRUE(a.HasSuggestion) << "turn " << turn;
                    CoachRequest tried = r;
                    ASSERT_TRUE(AddAttempt(tried, test::Cells(b, a.Suggestion), {})) << "turn " << turn;
                    if (a.Kind == SuggestionKind::kFallback) {
                        EXPECT_TRUE(StillPossible(r, a.Suggestion)) << "turn " << turn;
                    }
                    const CoachCode attempt = turn == 1 ? test::AnyCode(b, random) : a.Suggestion;
                    won = test::BoardRating(b, attempt, secret).Gold == CellsOf(b);
                    ASSERT_TRUE(Rated(r, attempt, secret));
                }
                EXPECT_TRUE(won);
            }
        }
    }
}

// The answer depends on the request alone: asked again, or through Analyse
// with its longer count, the suggestion is the same; the ticket comes back.
TEST(CoachSuggest, IsTheSameForTheSameRequest) {
    std::mt19937 random(3);
    for (const int mode : {1, 3, 5, 6, 8}) {
        const CoachBoard b = BoardOfMode(mode, 2);
        const CoachCode secret = Secret(b, random);
        CoachRequest r;
        r.Board = b;
        r.Ticket = 41;
        for (int turn = 0; turn < 3; ++turn) {
            const CoachAnswer first = Analyse(r);
            const CoachAnswer again = Analyse(r);
            const CoachAnswer alone = Suggest(r);
            EXPECT_EQ(first.Ticket, 41u);
            EXPECT_EQ(first.Suggestion, again.Suggestion) << "mode " << mode << " turn " << turn;
            EXPECT_EQ(first.Count, again.Count);
            EXPECT_EQ(first.Suggestion, alone.Suggestion) << "mode " << mode << " turn " << turn;
            ASSERT_TRUE(Rated(r, test::AnyCode(b, random), secret));
        }
    }
}

// Ratings no code can give: none is possible, counted exactly, and nothing
// is suggested. A board that no code fits gets the same answer.
TEST(CoachSuggest, NothingIsSuggestedWhereNothingIsPossible) {
    CoachRequest r;
    r.Board = BoardOfMode(1, 4);
    const CoachCode attempt = {2, 3, 4, 5};
    ASSERT_TRUE(AddAttempt(r, test::Cells(r.Board, attempt), {4, 0, 0}));
    ASSERT_TRUE(AddAttempt(r, test::Cells(r.Board, attempt), {0, 4, 0}));
    CoachAnswer a = Analyse(r);
    EXPECT_TRUE(a.Exact);
    EXPECT_EQ(a.Count, 0u);
    EXPECT_FALSE(a.HasSuggestion);

    r = CoachRequest{};
    r.Board.Side = 5;
    r.Board.Colours = 2;
    r.Board.RepeatLimit = 2;  // five cells, at most four of two colours
    EXPECT_FALSE(IsPlayable(r.Board));
    a = Analyse(r);
    EXPECT_TRUE(a.Exact);
    EXPECT_EQ(a.Count, 0u);
    EXPECT_FALSE(a.HasSuggestion);
}

// The openings: each an attempt its board takes, on a board without a known
// best strategy, and the coach's suggestion on that empty board.
TEST(CoachSuggest, OpensWithTheOpeningFoundOffline) {
    ASSERT_FALSE(Openings().empty());
    for (const Opening& o : Openings()) {
        SCOPED_TRACE(testing::Message() << "mode " << int(o.Mode) << " limit " << int(o.RepeatLimit));
        CoachRequest r;
        r.Board = BoardOfMode(o.Mode, o.RepeatLimit);
        const CoachAnswer a = Suggest(r);
        ASSERT_TRUE(a.HasSuggestion);
        EXPECT_EQ(a.Kind, SuggestionKind::kOpening);
        CoachRequest tried = r;
        EXPECT_TRUE(AddAttempt(tried, test::Cells(r.Board, a.Suggestion), {}));
        std::string text;
        for (int32_t i = 0; i < CellsOf(r.Board); ++i) text += "0123456789abcdef"[a.Suggestion[static_cast<size_t>(i)]];
        EXPECT_EQ(text, o.Attempt);
    }
}

// Attempts that do not fit the board are refused whole.
TEST(CoachSuggest, AttemptsThatDoNotFitAreRefused) {
    CoachRequest r;
    r.Board = BoardOfMode(6, 1);
    const std::array<int16_t, 4> fits = {2, 3, 9, 9};  // the limit binds the secret, not the attempts
    EXPECT_TRUE(AddAttempt(r, fits, {0, 1, 1}));
    const struct {
        std::vector<int16_t> cells;
        RatingCounts rating;
    } refused[] = {
        {{2, 3, 4}, {0, 0, 0}},          // too short
        {{2, 3, 4, 10}, {0, 0, 0}},      // colour 10 is not on a board of 8 colours
        {{1, 3, 4, 5}, {0, 0, 0}},       // the empty hole
        {{2, 3, 4, 5}, {2, 2, 1}},       // five balls for four cells
        {{2, 3, 4, 5}, {-1, 0, 0}},
    };
    for (const auto& c : refused) EXPECT_FALSE(AddAttempt(r, c.cells, c.rating));
    CoachRequest row;
    row.Board = BoardOfMode(1, 4);
    const std::array<int16_t, 4> cells = {2, 3, 4, 5};
    EXPECT_FALSE(AddAttempt(row, cells, {1, 1, 1}));  // no bronze in 2D
    for (int i = 0; i < kCoachAttempts; ++i) ASSERT_TRUE(AddAttempt(row, cells, {0, 0, 0}));
    EXPECT_FALSE(AddAttempt(row, cells, {0, 0, 0}));  // full
    EXPECT_EQ(r.Rated, 1);
    EXPECT_EQ(row.Rated, kCoachAttempts);
}

}  // namespace
}  // namespace orbitex
