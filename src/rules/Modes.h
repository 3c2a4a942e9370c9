// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The eight game modes: each a pure fact of its number, so the rules, the
// board's layout and the menus read them from one table.

#include <cstdint>

namespace orbitex {

struct ModeInfo {
    const char* MenuLabel;  // as the mode menu shows it
    bool Is3D;
    int16_t CodeSize;       // 2D: positions; 3D: side of the square
    int16_t AttemptCount;
    int16_t Colours;        // colours 2 .. Colours + 1; 1 is the empty hole
    int16_t CellSheet;      // ObjImage of kind 4 for cells and code balls
    int16_t Spacing;        // pixels between attempts (and, in 2D, positions)
    int16_t VerticalOffset; // 2D: the board's shift downwards
};

constexpr int kModeCount = 8;

// Colour 1 is the empty hole; a mode's colours are 2 upward.
constexpr int16_t kEmptyHole = 1;
constexpr int16_t kFirstColour = 2;

// The metals of the rating balls, also their state in the ball picture.
enum Metal : int16_t { kBronze = 1, kSilver = 2, kGold = 3 };

// The most rating balls an attempt has (3D: bronze, silver, gold).
constexpr int kMaxRatingBalls = 3;

// Mode 1..8; anything else is a programming error.
const ModeInfo& ModeOf(int32_t mode);

inline int32_t CellsPerAttempt(const ModeInfo& m) { return m.Is3D ? m.CodeSize * m.CodeSize : m.CodeSize; }
// The palette offers every colour of the mode.
inline int32_t SwatchCount(const ModeInfo& m) { return m.Colours; }
// 2D attempts are rated in silver and gold, 3D ones in bronze, silver and gold.
inline int32_t RatingBallsOf(const ModeInfo& m) { return m.Is3D ? 3 : 2; }
// The metal of rating ball 1..RatingBallsOf: the balls stand from the lowest metal up.
inline Metal MetalOfBall(const ModeInfo& m, int32_t ball) {
    return static_cast<Metal>(ball + kMaxRatingBalls - RatingBallsOf(m));
}

}  // namespace orbitex
