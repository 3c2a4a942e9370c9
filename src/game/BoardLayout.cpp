// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/BoardLayout.h"

#include <cassert>
#include <cmath>

#include "rules/Modes.h"

namespace orbitex {

namespace {

// Swatches of the 3D modes come from the 33-pixel sheet.
constexpr int32_t k3DSwatchSpacing = 33;

// Narrows to the 16 bits of a BoardPoint, so coordinates must fit that range.
BoardPoint Point(int32_t x, int32_t y) { return {static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

}  // namespace

int32_t RoundHalfEven(double v) {
    const double f = std::floor(v);
    const double frac = v - f;
    int64_t r = static_cast<int64_t>(f);
    // Since floor goes down for negatives too, frac is never negative: 85.5 goes up to 86, and
    // -2.5 has floor -3, which is odd, so it becomes -2.
    if (frac > 0.5 || (frac == 0.5 && (r % 2 != 0))) ++r;
    return static_cast<int32_t>(r);
}

BoardPoint CellPosition2D(int32_t mode, int32_t j, int32_t k) {
    const ModeInfo& m = ModeOf(mode);
    const int32_t s = m.Spacing;
    const int32_t n = m.CodeSize;
    const int32_t r = m.AttemptCount;
    // Centres r + 2 columns on x 400: with r = 10 and s = 30, attempt 1 stands at 235 and the
    // code, as column 12, at 565. The halves are integer divisions, so an odd product loses half a
    // pixel.
    const int32_t x = 400 - ((r + 2) * s / 2) + s * j - (s / 2);
    const int32_t y = 300 + m.VerticalOffset - (n * s / 2) + s * k;
    return Point(x, y);
}

BoardPoint CodePosition2D(int32_t mode, int32_t k) { return CellPosition2D(mode, ModeOf(mode).AttemptCount + 2, k); }

int32_t DepthShiftX(int32_t d) {
    // Index 0 only fills the place before depth 1. The steps of 45, 40.5 and 36 shrink by a tenth
    // each, and the last two shifts round to 86 and 122.
    constexpr double kShift[5] = {0, 0, 45, 85.5, 121.5};
    assert(d >= 1 && d <= 4);
    return RoundHalfEven(kShift[d]);
}

int32_t DepthShiftY(int32_t n, int32_t h, int32_t d) {
    assert(n >= 2 && n <= 4 && h >= 1 && h <= n && d >= 1 && d <= 4);
    // Heights spread evenly around the middle, 60 pixels apart; deeper cells
    // move towards the vanishing line by 9 percent per step.
    const double height = 60.0 * (h - 1) - 30.0 * (n - 1);
    // For n = 3 the top row has height -60, giving -55 at depth 1 and -38 at depth 4; the middle
    // row stays at 0.
    return RoundHalfEven((1.0 - 0.09 * d) * height);
}

BoardPoint CellPosition3D(int32_t mode, int32_t j, int32_t h, int32_t d) {
    const ModeInfo& m = ModeOf(mode);
    // Unlike in 2D, the attempts are not centred: x grows with j from the left edge, whatever the
    // attempt count.
    return Point(m.Spacing * j + DepthShiftX(d), 350 + DepthShiftY(m.CodeSize, h, d));
}

BoardPoint CodePosition3D(int32_t mode, int32_t h, int32_t d) {
    return CellPosition3D(mode, ModeOf(mode).AttemptCount + 2, h, d);
}

BoardPoint SwatchPosition(int32_t mode, int32_t i) {
    const ModeInfo& m = ModeOf(mode);
    const int32_t n = m.CodeSize;
    if (m.Is3D) {
        const int32_t s = k3DSwatchSpacing;
        // Entry 1 stands one spacing left of the computed start: n = 2 gives 318 - 33 = 285.
        return Point(400 - ((n + 3) * s / 2) + (i - 2) * s, 490);
    }
    const int32_t s = m.Spacing;
    return Point(400 - (n * s / 2) + (i - 2) * s, n <= 6 ? 485 : 495);
}

BoardPoint RatingBallPosition(int32_t mode, int32_t j, int32_t ball) {
    const ModeInfo& m = ModeOf(mode);
    // Both balls share the x of their attempt's column, but their heights are fixed and ignore
    // VerticalOffset.
    if (!m.Is3D) return Point(CellPosition2D(mode, j, 1).X, ball == 1 ? 195 : 215);
    const int32_t s = m.Spacing;
    switch (m.CodeSize) {
        // In 3D the balls run diagonally down to the right. Ball 1 is at y 210 for every size;
        // only the sideways offset and the slope differ.
        case 2: return Point(s * j - 16 + 20 * ball, 190 + 20 * ball);
        case 3: return Point(s * j + 5 + 20 * ball, 190 + 20 * ball);
        default: return Point(s * j + 7 + 30 * ball, 200 + 10 * ball);
    }
}

}  // namespace orbitex
