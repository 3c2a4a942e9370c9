// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The moves on the current attempt that every device and the coach make
// alike, keeping the order in which its holes were filled, and the keys' focus
// on that attempt.

#include <cstdint>

#include "game/Board.h"
#include "rules/Rules.h"

namespace orbitex {

// A new current attempt (or a new board): the focus goes to its first hole and
// nothing of it has been filled yet. Does nothing while `board` follows it.
void FollowAttempt(const Rules& rules, BoardState& board);

// `colour` into hole `cell` of the current attempt; true when the hole changed.
// The hole counts as filled last.
bool PlaceInHole(Rules& rules, BoardState& board, int32_t cell, int32_t colour);

// Hole `cell` of the current attempt emptied; true when it held a ball.
bool EmptyHoleAt(Rules& rules, BoardState& board, int32_t cell);

// The hole filled last in the current attempt that still holds a ball, or 0.
int32_t LastFilled(const BoardState& board);

// The first empty hole after `cell` in the order of the holes, wrapping to the
// first; `cell` itself when no other is empty.
int32_t NextEmptyHole(const Rules& rules, int32_t cell);

}  // namespace orbitex
