#pragma once
// The eight game modes and where each board object stands. Everything here is
// a pure function of the mode, so the layout can be checked without a game.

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

// Mode 1..8; anything else is a programming error.
const ModeInfo& ModeOf(int32_t mode);

inline int32_t CellsPerAttempt(const ModeInfo& m) { return m.Is3D ? m.CodeSize * m.CodeSize : m.CodeSize; }
inline int32_t SwatchCount(const ModeInfo& m) { return m.Is3D ? m.CodeSize + 6 : m.CodeSize + 3; }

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
// (2D: 1 silver, 2 gold; 3D: 1 bronze, 2 silver, 3 gold).
BoardPoint SwatchPosition(int32_t mode, int32_t i);
BoardPoint RatingBallPosition(int32_t mode, int32_t j, int32_t m);

}  // namespace orbitex
