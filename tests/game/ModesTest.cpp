// SPDX-License-Identifier: GPL-3.0-or-later
// Board layout, slot order and the secret code of every mode.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "game/Board.h"
#include "game/BoardLayout.h"
#include "rules/Modes.h"
#include "shell/NewGame.h"
#include "platform/HeadlessMachine.h"
#include "shell/Game.h"

namespace orbitex {
namespace {

// Checks where each mode puts its cells, code, swatches and rating balls, and what a new game
// leaves in the object table, rules, board, mouse and panel state. The first tests call the
// position functions directly, with no Game behind them. The later ones go through a fixture that
// sets the clock, mode and repeat limit and then runs NewGame, since the new board and its secret
// code depend on all three. The slot test joins the two halves by comparing positions in the
// object table with what the position functions return.
TEST(ModeLayout, TwoDimensionalBoardsMatchTheLayoutTable) {
    const struct {
        int mode;
        int firstX, lastX, codeX, firstY, lastY, swatchFrom, swatchTo, swatchY;
    } cases[] = {
        {1, 184, 520, 616, 252, 396, 256, 544, 485}, {2, 153, 571, 647, 263, 415, 267, 533, 485},
        {3, 77, 647, 723, 244, 434, 248, 552, 485},  {4, 54, 681, 747, 243, 441, 252, 549, 495},
        {5, 25, 715, 775, 240, 450, 250, 550, 495},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const ModeInfo& m = ModeOf(c.mode);
        EXPECT_EQ(CellPosition2D(c.mode, 1, 1), (BoardPoint{int16_t(c.firstX), int16_t(c.firstY)}));
        // The last attempt's bottom cell, so the row and column spacing are checked over the whole
        // board. In mode 1 the 8 attempts span 520 - 184 = 336 pixels, which is 7 steps of 48.
        EXPECT_EQ(CellPosition2D(c.mode, m.AttemptCount, m.CodeSize),
                  (BoardPoint{int16_t(c.lastX), int16_t(c.lastY)}));
        EXPECT_EQ(CodePosition2D(c.mode, 1).X, c.codeX);
        EXPECT_EQ(CodePosition2D(c.mode, m.CodeSize).Y, c.lastY);
        EXPECT_EQ(SwatchPosition(c.mode, 1), (BoardPoint{int16_t(c.swatchFrom), int16_t(c.swatchY)}));
        EXPECT_EQ(SwatchPosition(c.mode, SwatchCount(m)).X, c.swatchTo);
        EXPECT_EQ(RatingBallPosition(c.mode, 2, 1), (BoardPoint{CellPosition2D(c.mode, 2, 1).X, 195}));
        EXPECT_EQ(RatingBallPosition(c.mode, 2, 2).Y, 215);
        // Attempts run left to right, one spacing apart, and the code stands
        // one empty column after the last attempt.
        EXPECT_EQ(CellPosition2D(c.mode, 2, 1).X - CellPosition2D(c.mode, 1, 1).X, m.Spacing);
        EXPECT_EQ(c.codeX - c.lastX, 2 * m.Spacing);
    }
}

// Halves go to the even neighbour: 85.5 gives 86 but 84.5 gives 84, where rounding halves up would
// give 85. The perspective offsets are whole pixels, so a different rounding rule would move balls
// by one pixel.
TEST(ModeLayout, PerspectiveShiftsRoundHalvesToEven) {
    EXPECT_EQ(RoundHalfEven(85.5), 86);
    EXPECT_EQ(RoundHalfEven(121.5), 122);
    EXPECT_EQ(RoundHalfEven(84.5), 84);
    EXPECT_EQ(RoundHalfEven(-0.5), 0);
    EXPECT_EQ(RoundHalfEven(-1.5), -2);
    EXPECT_EQ(RoundHalfEven(-27.3), -27);
    const int dx[] = {0, 45, 86, 122};
    for (int d = 1; d <= 4; ++d) EXPECT_EQ(DepthShiftX(d), dx[d - 1]) << d;

    // n is the side of the square board, h the row and dy[d - 1] the shift at depth d. Rows h and
    // n + 1 - h mirror each other around the middle, and the shift shrinks with depth. The loop
    // stops at n, so the unfilled entries of the smaller boards are not compared.
    const struct {
        int n, h;
        int dy[4];
    } rows[] = {
        {2, 1, {-27, -25}},          {2, 2, {27, 25}},
        {3, 1, {-55, -49, -44}},     {3, 2, {0, 0, 0}},          {3, 3, {55, 49, 44}},
        {4, 1, {-82, -74, -66, -58}}, {4, 2, {-27, -25, -22, -19}}, {4, 3, {27, 25, 22, 19}},
        {4, 4, {82, 74, 66, 58}},
    };
    for (const auto& r : rows) {
        for (int d = 1; d <= r.n; ++d) EXPECT_EQ(DepthShiftY(r.n, r.h, d), r.dy[d - 1]) << r.n << " " << r.h << " " << d;
    }
}

TEST(ModeLayout, ThreeDimensionalBoardsStandInPerspective) {
    // Mode 8: spacing 180, 24 attempts.
    EXPECT_EQ(CellPosition3D(8, 1, 1, 1), (BoardPoint{180, 268}));
    // Arguments are mode, attempt, row, depth. Attempt 3 starts at 3 * 180 = 540, depth 4 adds
    // 122, and row 4 at that depth lies 58 below the middle line at 350.
    EXPECT_EQ(CellPosition3D(8, 3, 4, 4), (BoardPoint{540 + 122, 408}));
    // The code stands at attempt position 24 + 2 = 26, leaving one empty column as in 2D. Row 2 at
    // depth 3 shifts it by 86 and -22.
    EXPECT_EQ(CodePosition3D(8, 2, 3), (BoardPoint{180 * 26 + 86, 350 - 22}));
    EXPECT_EQ(CodePosition3D(6, 1, 1), (BoardPoint{1000, 323}));
    // Swatches from the 33-pixel sheet, centred on the screen.
    EXPECT_EQ(SwatchPosition(6, 1), (BoardPoint{400 - 82 - 33, 490}));
    // Swatches are 33 pixels apart, so the ten of mode 8 run from 252 to 549, which is even around
    // the screen's middle.
    EXPECT_EQ(SwatchPosition(8, 10), (BoardPoint{400 - 115 + 8 * 33, 490}));
    // The balls of an attempt are staggered differently by mode. Taking off the spacing, ball 3 in
    // mode 6 stands 40 right and 40 down from ball 1, but in mode 8 it stands 60 right and 20
    // down.
    const struct {
        int mode, j, ball, x, y;
    } balls[] = {
        {6, 1, 1, 104, 210}, {6, 2, 3, 244, 250}, {7, 1, 1, 175, 210},
        {7, 3, 2, 495, 230}, {8, 1, 1, 217, 210}, {8, 2, 3, 457, 230},
    };
    for (const auto& b : balls) {
        EXPECT_EQ(RatingBallPosition(b.mode, b.j, b.ball), (BoardPoint{int16_t(b.x), int16_t(b.y)})) << b.mode;
    }
}

class NewGameTest : public ::testing::Test {
protected:
    // The settings and the clock must be in place before NewGame, which reads them while building.
    // Calling this again rebuilds the board in the same Game, so tests can look for leftovers of
    // the previous one.
    void Build(int mode, int limit, int32_t clock = 1234) {
        machine.SetClock(clock);
        game->settings.GameMode = mode;
        game->settings.RepeatLimit = limit;
        // As a request for a new board is carried out: the press that asked is used.
        NewGame(*game);
        UsePress(*game);
    }
    // Must stay declared before game: members are initialised in declaration order, and game is
    // constructed from it.
    HeadlessMachine machine;
    TickInput input;  // the tick's own view of the press that asked for the board
    std::unique_ptr<Game> game = std::make_unique<Game>(machine);
};

// Each sum is 25 panel slots, then cells, swatches, code and rating balls, with two balls per
// attempt in 2D and three in 3D. Mode 8 gives 25 + 16 * 24 + 10 + 16 + 3 * 24 = 507.
TEST_F(NewGameTest, EveryModeTakesItsSlotsInOrderFrom26) {
    const struct {
        int mode, lastSlot;
    } cases[] = {{1, 25 + 32 + 7 + 4 + 16}, {2, 25 + 60 + 8 + 5 + 24}, {3, 25 + 96 + 9 + 6 + 32},
                 {4, 25 + 140 + 10 + 7 + 40}, {5, 25 + 192 + 11 + 8 + 48}, {6, 25 + 32 + 8 + 4 + 24},
                 {7, 25 + 144 + 9 + 9 + 48}, {8, 507}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Build(c.mode, 2);
        const ObjectTable& t = game->objects;
        const BoardState& b = game->board;
        const Rules& r = game->rules;
        const ModeInfo& m = ModeOf(c.mode);
        EXPECT_EQ(t.LastSlot, c.lastSlot);
        EXPECT_EQ(r.CodeSize, m.CodeSize);
        EXPECT_EQ(r.AttemptCount, m.AttemptCount);
        EXPECT_EQ(r.BoardRepeatLimit, 2);
        EXPECT_EQ(r.CurrentAttempt, 1);
        EXPECT_FALSE(r.GameRunning);
        for (int s = 26; s <= c.lastSlot; ++s) ASSERT_EQ(t.ObjUsed[s], 1) << s;
        // The modes share one Game, so this also shows that old objects are released: mode 5 fills
        // slots up to 284, and mode 6 after it may keep only those up to 93.
        for (int s = c.lastSlot + 1; s <= kSlotCount; ++s) ASSERT_EQ(t.ObjUsed[s], 0) << s;

        // Cells first, attempt by attempt, then swatches, code, rating balls.
        const int cells = CellsPerAttempt(m);
        EXPECT_EQ(b.CellSlot[1][1], 26);
        EXPECT_EQ(b.CellSlot[2][1], 26 + cells);
        // For mode 1 the swatches start at 26 + 4 * 8 = 58, the code at 65 and the rating balls at
        // 69, ending at 84.
        const int swatch1 = 26 + cells * m.AttemptCount;
        EXPECT_EQ(b.SwatchSlot[1], swatch1);
        EXPECT_EQ(b.CodeSlot[1], swatch1 + SwatchCount(m));
        EXPECT_EQ(b.RatingBallSlot[1][1], swatch1 + SwatchCount(m) + cells);
        EXPECT_EQ(b.RatingBallSlot[m.AttemptCount][m.Is3D ? 3 : 2], c.lastSlot);

        const int16_t cell = b.CellSlot[1][cells];
        EXPECT_EQ(t.ObjKind[cell], 4);
        EXPECT_EQ(t.ObjImage[cell], m.CellSheet);
        EXPECT_EQ(t.ObjDepth[cell], 90);
        EXPECT_EQ(t.ObjState[cell], 1);
        // Colours are numbered from 2, as 1 is the state of an empty cell. Swatch 3 therefore
        // carries colour 4, while its piece index counts from 0 and is 2.
        const int16_t swatch = b.SwatchSlot[3];
        EXPECT_EQ(t.ObjImage[swatch], m.Is3D ? 3 : m.CellSheet);
        EXPECT_EQ(t.ObjPiece[swatch], 2);
        EXPECT_EQ(t.ObjState[swatch], 4);
        EXPECT_EQ(b.SwatchColour[3], 4);
        const int16_t ball = b.RatingBallSlot[1][1];
        EXPECT_EQ(t.ObjKind[ball], 5);
        EXPECT_EQ(t.ObjDepth[ball], 89);
        EXPECT_EQ(t.ObjState[ball], m.Is3D ? 1 : 2);  // bronze in 3D, silver in 2D
        EXPECT_EQ(b.CodeRevealMark[1], m.Is3D ? 1 : 2);
        if (m.Is3D) {
            // Cell c = n (h - 1) + d: the slice follows the depth.
            const int n = m.CodeSize;
            EXPECT_EQ(t.ObjSlice[b.CellSlot[1][n + 2]], 2);
            EXPECT_EQ(BoardPoint(t.ObjX[b.CellSlot[1][n + 2]], t.ObjY[b.CellSlot[1][n + 2]]), CellPosition3D(c.mode, 1, 2, 2));
            EXPECT_EQ(t.ObjSlice[b.CodeSlot[n]], n);
        } else {
            EXPECT_EQ(BoardPoint(t.ObjX[b.CodeSlot[2]], t.ObjY[b.CodeSlot[2]]), CodePosition2D(c.mode, 2));
        }
    }
}

TEST_F(NewGameTest, TheSameModeGivesTheSameSlotsAndOnlyTheCodeChanges) {
    Build(3, 3, 1000);
    // A copy, not a reference, because the following builds overwrite the table in place.
    const ObjectTable first = game->objects;
    const auto firstCode = game->rules.SecretCode;
    bool codeChanged = false;
    // Two clock values may happen to give the same code, so up to nine are tried and one
    // difference is enough.
    for (int32_t clock = 1001; clock < 1010 && !codeChanged; ++clock) {
        Build(3, 3, clock);
        codeChanged = game->rules.SecretCode != firstCode;
    }
    EXPECT_TRUE(codeChanged);
    EXPECT_EQ(first.ObjX, game->objects.ObjX);
    EXPECT_EQ(first.ObjY, game->objects.ObjY);
    EXPECT_EQ(first.ObjKind, game->objects.ObjKind);
    EXPECT_EQ(first.ObjUsed, game->objects.ObjUsed);
    // The clock decides the code: the same time of day, the same code.
    Build(3, 3, 1000);
    // Builds with other clocks came in between, so this also shows that the code does not depend
    // on earlier games.
    EXPECT_EQ(game->rules.SecretCode, firstCode);
}

TEST_F(NewGameTest, TheCodeKeepsTheRepetitionLimit) {
    for (int mode = 1; mode <= kModeCount; ++mode) {
        const ModeInfo& m = ModeOf(mode);
        const int n = m.CodeSize;
        for (int limit = 1; limit <= 4; ++limit) {
            // Collected over all 60 clocks, since a single code need not show such a repeat.
            bool repeatsAcrossColumns = false;
            for (int32_t clock = 0; clock < 60; ++clock) {
                Build(mode, limit, clock * 7919);
                const Rules& b = game->rules;
                std::map<int, int> whole;
                for (int c = 1; c <= CellsPerAttempt(m); ++c) {
                    ASSERT_GE(b.SecretCode[c], 2);
                    ASSERT_LE(b.SecretCode[c], m.Colours + 1);
                    ++whole[b.SecretCode[c]];
                }
                if (!m.Is3D) {
                    for (auto [colour, count] : whole) {
                        ASSERT_LE(count, limit) << mode << " " << limit;
                    }
                    continue;
                }
                for (int d = 1; d <= n; ++d) {
                    std::map<int, int> column;
                    // Cells of one depth lie n apart: with n = 4 and d = 2 they are 2, 6, 10 and
                    // 14.
                    for (int h = 1; h <= n; ++h) ++column[b.SecretCode[n * (h - 1) + d]];
                    for (auto [colour, count] : column) {
                        ASSERT_LE(count, limit) << mode << " " << limit;
                    }
                }
                for (auto [colour, count] : whole) repeatsAcrossColumns = repeatsAcrossColumns || count > limit;
            }
            // The limit holds per column only.
            if (m.Is3D && limit == 1) {
                // Asked only for limit 1, because a higher limit may leave no room for it: mode 6
                // has four code cells, so no colour could exceed a limit of 4.
                EXPECT_TRUE(repeatsAcrossColumns) << mode;
            }
        }
    }
}

TEST_F(NewGameTest, ResetsTheGameAndReleasesTheHeldButton) {
    Build(1, 1);
    // A reference into the same Game, so the checks after the second Build read the reset values.
    Rules& b = game->rules;
    b.GameRunning = b.GameOver = b.GameWon = true;
    b.CurrentAttempt = 5;
    game->board.SelectedColour = 3;
    // Index 30 lies past the attempt counts of both boards used here, 8 and 12, so a reset that
    // stopped at the attempt count would leave this value behind.
    b.GoldCount[30] = 2;
    game->mouse.LeftDown = game->mouse.ClickPending = true;
    input.LeftDown = input.ClickPending = true;
    game->panel.CurrentPage = 7;
    game->panel.DialogOpen = true;
    Build(2, 1);
    EXPECT_FALSE(b.GameRunning || b.GameOver || b.GameWon);
    EXPECT_EQ(b.CurrentAttempt, 1);
    EXPECT_EQ(game->board.SelectedColour, 0);
    EXPECT_EQ(b.GoldCount[30], 0);
    // input was filled before the build and still holds the press; Seen is what hides it from the
    // rest of the tick.
    const TickInput seen = Seen(*game, input);  // nothing later in the tick sees the press
    EXPECT_FALSE(seen.LeftDown || seen.ClickPending);
    const TickInput next = SampleInput(*game);  // nor the next tick, while the button stays down
    EXPECT_FALSE(next.LeftDown || next.ClickPending);
    OnClick(*game);  // a click that comes after the used press counts, the press still not
    EXPECT_TRUE(SampleInput(*game).ClickPending);
    EXPECT_FALSE(SampleInput(*game).LeftDown);
    OnMouseUp(*game, MouseButton::Left);
    OnMouseDown(*game, MouseButton::Left, false);  // pressed anew, it counts again
    EXPECT_TRUE(SampleInput(*game).LeftDown);
    EXPECT_EQ(game->panel.CurrentPage, 1);
    EXPECT_FALSE(game->panel.DialogOpen);
    // The panel: strips, buttons and background at their fixed slots.
    const ObjectTable& t = game->objects;
    // The gaps matter too: slots 11, 15 to 20, 23 and 25 must stay unused, although the board's
    // own objects start only at 26.
    const int panelSlots[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 14, 21, 22, 24};
    for (int s = 1; s <= 25; ++s) {
        EXPECT_EQ(t.ObjUsed[s], std::count(std::begin(panelSlots), std::end(panelSlots), s) ? 1 : 0) << s;
    }
    EXPECT_EQ(t.ObjKind[24], 10);
    EXPECT_EQ(t.ObjDepth[24], 50);
    EXPECT_EQ(t.ObjX[12], 240);
    EXPECT_EQ(t.ObjPiece[10], 6);
}

}  // namespace
}  // namespace orbitex
