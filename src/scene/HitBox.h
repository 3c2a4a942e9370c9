// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one hit test of the game. A point is over a box only strictly inside it:
// the edges belong to no box, so two boxes that touch never both take a press.
// Boxes are in screen pixels, or fractions of them where a box is scaled down.

namespace orbitex {

struct HitBox {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
};

// The box of half sizes `halfWidth` x `halfHeight` around (x, y).
constexpr HitBox BoxAround(double x, double y, double halfWidth, double halfHeight) {
    return {x - halfWidth, y - halfHeight, x + halfWidth, y + halfHeight};
}

constexpr bool StrictlyInside(const HitBox& box, double x, double y) {
    return box.Left < x && x < box.Right && box.Top < y && y < box.Bottom;
}

}  // namespace orbitex
