// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/Modes.h"

#include <cassert>

namespace orbitex {

namespace {

// The menu label of mode 6 reads "-2 X 2 X  8": the board has 8 attempts, and a
// label promising 12 would contradict the board, its number row and the panel.
// 2D modes offer three colours more than positions, 3D ones six more than the side.
constexpr ModeInfo kModes[kModeCount + 1] = {
    {"", false, 0, 0, 0, 0, 0, 0},
    {"-4 X  8", false, 4, 8, 7, 1, 48, 0},
    {"-5 X 12", false, 5, 12, 8, 2, 38, 20},
    {"-6 X 16", false, 6, 16, 9, 2, 38, 20},
    {"-7 X 20", false, 7, 20, 10, 3, 33, 25},
    {"-8 X 24", false, 8, 24, 11, 4, 30, 30},
    {"-2 X 2 X  8", true, 2, 8, 8, 5, 100, 0},
    {"-3 X 3 X 16", true, 3, 16, 9, 5, 150, 0},
    {"-4 X 4 X 24", true, 4, 24, 10, 5, 180, 0},
};

}  // namespace

const ModeInfo& ModeOf(int32_t mode) {
    assert(mode >= 1 && mode <= kModeCount);
    return kModes[mode];
}

}  // namespace orbitex
