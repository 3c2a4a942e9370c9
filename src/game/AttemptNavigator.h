// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 3D boards are far wider than the screen. The navigator slides the whole
// board sideways while the pointer rests at a screen edge, keeps it between two
// bounds, and offers a row of attempt numbers that bring an attempt to the left
// of the screen. The rules of the slide and the number row are pure functions,
// so they can be checked without a game.

#include <cstdint>
#include <span>

#include "game/Board.h"
#include "page/Commands.h"
#include "page/PageOutput.h"
#include "page/TickInput.h"
#include "rules/Rules.h"
#include "scene/HitBox.h"
#include "text/Catalogue.h"

namespace orbitex {

// The fastest the board slides, pixels per tick, either way.
constexpr int32_t kMaxScrollSpeed = 10;
// Where a chosen attempt's first cell is put.
constexpr int32_t kJumpTargetX = 40;

// What decides the next step of the slide.
struct ScrollInput {
    int32_t Speed;       // ScrollSpeed after the last tick
    int32_t MouseX;
    int32_t MouseY;
    int32_t FirstCellX;  // ObjX of attempt 1's first cell
    int32_t FirstCodeX;  // ObjX of the first code ball
    int32_t ScreenWidth;
    int32_t CodeBeyond = 0;  // how far the code reaches past the right edge while an ended game brings it into view
};

// The new ScrollSpeed, which is also how far the board moves in this tick: a
// push from the edge under the pointer, or towards a code still to be shown,
// overruled by the bounds, clamped, and slowed by one for friction.
int32_t NextScrollSpeed(const ScrollInput& in);

// The longest glide that brings an ended game's code into view: a code further
// off is first brought this near by a jump, as a number of the row would.
constexpr int32_t kEndGlideRun = 270;

// One line of the number row: attempts First..Last; attempt a stands at
// X0 + Step * (a - First + 1), Y; its hit box ends W pixels right of its X.
struct NumberLine {
    int16_t First;
    int16_t Last;
    int16_t X0;
    int16_t Step;
    int16_t Y;
    int16_t W;
};

// The lines of the number row of `mode`, in the order they are queued and
// tested; empty for the 2D modes.
std::span<const NumberLine> NumberLinesOf(int32_t mode);

// The queued X of attempt a's number within its line.
inline int32_t NumberX(const NumberLine& line, int32_t a) { return line.X0 + line.Step * (a - line.First + 1); }

// Whether the pointer is over a number queued at (x, y) with a box reaching w
// pixels right.
inline bool OverNumber(int32_t x, int32_t y, int32_t w, int32_t mouseX, int32_t mouseY) {
    return StrictlyInside({x + 5.0, y + 0.0, x + 0.0 + w, y + 10.0}, mouseX, mouseY);
}

// Slides a 3D board within a screen `screenWidth` wide, shows the number row and
// jumps to a held number or to the attempt a ViewAttempt command of the keys
// names; brings the keys' focused hole into view; once a game has ended,
// glides the board until its code has been in view. Does nothing on a 2D
// board. The board page calls it on every tick, after the keys' moves.
// Without `headingShown` the row's heading leaves the box to the coach's question.
void AttemptNavigator(const TickInput& input, const Commands& commands, const Rules& rules, BoardState& board,
                      int32_t screenWidth, const Catalogue& texts, PageOutput& out, bool headingShown = true);

}  // namespace orbitex
