// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where every board object of a mode stands on the screen. Pure functions of
// the mode, so the layout can be checked without a game.

#include <cstdint>

namespace orbitex {

struct BoardPoint {
    int16_t X;
    int16_t Y;
    friend bool operator==(const BoardPoint&, const BoardPoint&) = default;
};

// Rounds to the nearest integer, a half to the even neighbour.
int32_t RoundHalfEven(double v);

// 2D: attempt j (1..AttemptCount, or AttemptCount + 2 for the code), position k.
BoardPoint CellPosition2D(int32_t mode, int32_t j, int32_t k);
BoardPoint CodePosition2D(int32_t mode, int32_t k);

// 3D perspective: the sideways shift of depth d and the vertical shift of
// height h at depth d, in a square of side n.
int32_t DepthShiftX(int32_t d);
int32_t DepthShiftY(int32_t n, int32_t h, int32_t d);
BoardPoint CellPosition3D(int32_t mode, int32_t j, int32_t h, int32_t d);
BoardPoint CodePosition3D(int32_t mode, int32_t h, int32_t d);

// Any mode: palette entry i (1..SwatchCount), rating ball m of attempt j
// (1..RatingBallsOf; its metal is MetalOfBall).
BoardPoint SwatchPosition(int32_t mode, int32_t i);
BoardPoint RatingBallPosition(int32_t mode, int32_t j, int32_t m);

}  // namespace orbitex
