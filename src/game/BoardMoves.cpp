// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/BoardMoves.h"

#include <algorithm>

#include "rules/Modes.h"

namespace orbitex {

namespace {

void Forget(BoardState& b, int32_t cell) {
    auto* end = b.FillOrder.data() + b.FillCount;
    // Closes the gap and keeps the other holes in fill order; a cell that is not listed leaves the
    // count as it was.
    auto* at = std::remove(b.FillOrder.data(), end, static_cast<int16_t>(cell));
    b.FillCount = static_cast<int16_t>(at - b.FillOrder.data());
}

}  // namespace

void FollowAttempt(const Rules& r, BoardState& b) {
    if (b.FocusAttempt == r.CurrentAttempt) return;
    b.FocusAttempt = r.CurrentAttempt;
    b.FocusHole = 1;
    b.FillCount = 0;
}

bool PlaceInHole(Rules& r, BoardState& b, int32_t cell, int32_t colour) {
    // Must come first: after a change of attempt the list still holds the previous attempt's
    // holes.
    FollowAttempt(r, b);
    const bool changed = PlaceColour(r, cell, colour);
    // Dropping the old entry before appending keeps a hole from being listed twice: refilling hole
    // 2 in 2, 5 gives 5, 2.
    Forget(b, cell);
    if (static_cast<size_t>(b.FillCount) < b.FillOrder.size()) b.FillOrder[static_cast<size_t>(b.FillCount++)] = static_cast<int16_t>(cell);
    return changed;
}

bool EmptyHoleAt(Rules& r, BoardState& b, int32_t cell) {
    FollowAttempt(r, b);
    Forget(b, cell);
    return EmptyCell(r, cell);
}

int32_t LastFilled(const BoardState& b) { return b.FillCount > 0 ? b.FillOrder[static_cast<size_t>(b.FillCount - 1)] : 0; }

int32_t NextEmptyHole(const Rules& r, int32_t cell) {
    const int32_t cells = CellsOf(r);
    const auto& attempt = r.CellColour[static_cast<size_t>(r.CurrentAttempt)];
    for (int32_t step = 1; step < cells; ++step) {
        // Holes count from 1, so the wrap is computed from 0: with 4 cells and cell 3 the order is
        // 4, 1, 2.
        const int32_t c = (cell - 1 + step) % cells + 1;
        if (attempt[static_cast<size_t>(c)] == kEmptyHole) return c;
    }
    return cell;
}

}  // namespace orbitex
