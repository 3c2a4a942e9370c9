// SPDX-License-Identifier: GPL-3.0-or-later
// The coach's picture of a board agrees with the game's: the modes' sizes,
// and which codes the repetition limit allows (per code in 2D, per column in
// 3D), against the codes the game itself thinks up.

#include <gtest/gtest.h>

#include "CoachTestSupport.h"
#include "rules/Modes.h"
#include "rules/Random.h"
#include "rules/Rules.h"

namespace orbitex {
namespace {

TEST(CoachBoard, TheModesMapOntoBoards) {
    for (int mode = 1; mode <= kModeCount; ++mode) {
        for (int limit = 1; limit <= 4; ++limit) {
            const ModeInfo& m = ModeOf(mode);
            const CoachBoard b = BoardOfMode(mode, limit);
            EXPECT_EQ(b.Side, m.CodeSize);
            EXPECT_EQ(b.Is3D, m.Is3D);
            EXPECT_EQ(b.Colours, m.Colours);
            EXPECT_EQ(b.RepeatLimit, limit);
            EXPECT_EQ(b.AttemptCount, m.AttemptCount);
            EXPECT_EQ(CellsOf(b), CellsPerAttempt(m));
            EXPECT_TRUE(IsPlayable(b));
        }
    }
}

// Every code the game thinks up is one the coach counts as possible.
TEST(CoachBoard, TheGamesOwnCodesKeepTheLimit) {
    for (int mode = 1; mode <= kModeCount; ++mode) {
        for (int limit = 1; limit <= 4; ++limit) {
            const CoachBoard b = BoardOfMode(mode, limit);
            Random random;
            for (int32_t clock = 0; clock < 300; ++clock) {
                Rules r;
                ResetRules(r, mode, limit);
                random.Reseed(clock * 7919);
                NewCode(r, random);
                CoachCode code{};
                for (int32_t c = 0; c < CellsOf(b); ++c) code[static_cast<size_t>(c)] = r.SecretCode[static_cast<size_t>(c + 1)];
                ASSERT_TRUE(KeepsLimit(b, code)) << "mode " << mode << " limit " << limit << " clock " << clock;
            }
        }
    }
}

TEST(CoachBoard, TheLimitHoldsPerCodeIn2DAndPerColumnIn3D) {
    const struct {
        int mode, limit;
        CoachCode code;
        bool keeps;
    } cases[] = {
        {1, 1, {2, 3, 4, 5}, true},
        {1, 1, {2, 3, 2, 5}, false},
        {1, 2, {2, 3, 2, 5}, true},
        {1, 2, {2, 2, 2, 5}, false},
        {1, 4, {8, 8, 8, 8}, true},
        {1, 4, {9, 8, 8, 8}, false},  // colour 9 is not on a board of 7 colours
        {1, 4, {1, 8, 8, 8}, false},  // the empty hole
        // 3D, rows from the top: columns are cells 0 and 2, 1 and 3.
        {6, 1, {2, 2, 3, 3}, true},   // each colour in both columns, once in each
        {6, 1, {2, 3, 2, 4}, false},  // 2 twice in the front column
        {6, 2, {2, 3, 2, 4}, true},
        {8, 1, {2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5}, true},
        {8, 1, {2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9}, false},
        {8, 3, {2, 3, 4, 5, 2, 3, 4, 5, 2, 3, 4, 5, 2, 3, 4, 5}, false},  // each column all one colour
        {8, 4, {2, 3, 4, 5, 2, 3, 4, 5, 2, 3, 4, 5, 2, 3, 4, 5}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeepsLimit(BoardOfMode(c.mode, c.limit), c.code), c.keeps)
            << "mode " << c.mode << " limit " << c.limit << " code " << c.code[0] << c.code[1] << c.code[2] << c.code[3];
    }
}

}  // namespace
}  // namespace orbitex
