// SPDX-License-Identifier: GPL-3.0-or-later
#include "coach/CoachBoard.h"

#include <cassert>

#include "rules/Modes.h"

namespace orbitex {

// Describes boards and vets what is entered against them, so that the search can work on its input
// without checking it again. A board is set up first, from a game mode or by the caller, and
// IsPlayable tells whether a search may be built on it. AddAttempt then fills a request one
// attempt at a time, while KeepsLimit and KeyOf serve whole codes. Colours are numbered from 2
// throughout, so a board of 6 colours uses 2 .. 7.
CoachBoard BoardOfMode(int32_t mode, int32_t repeatLimit) {
    assert(repeatLimit >= 1 && repeatLimit <= 4);
    const ModeInfo& m = ModeOf(mode);
    CoachBoard b;
    b.Side = static_cast<int8_t>(m.CodeSize);
    b.Is3D = m.Is3D;
    b.Colours = static_cast<int8_t>(m.Colours);
    b.RepeatLimit = static_cast<int8_t>(repeatLimit);
    b.AttemptCount = m.AttemptCount;
    return b;
}

bool IsPlayable(const CoachBoard& b) {
    // The highest colour, Colours + 1, must be below the table size kRatingColours. Limit times
    // colours is the most cells a row or column can fill: 3 colours under limit 1 cannot fill 4
    // positions.
    const int32_t largestSide = b.Is3D ? kRatingSides : kRatingCells;
    // The limit holds for Side cells in both families: a row, or a column.
    return b.Side >= 1 && b.Side <= largestSide && b.Colours >= 1 && b.Colours + 1 < kRatingColours &&
           b.RepeatLimit >= 1 && b.RepeatLimit * b.Colours >= b.Side && b.AttemptCount >= 1;
}

RatingKey KeyOf(const CoachBoard& b, const CoachCode& code) {
    const std::span<const int16_t> cells(code.data(), static_cast<size_t>(CellsOf(b)));
    return b.Is3D ? SquareKey(b.Side, cells) : RowKey(cells);
}

bool KeepsLimit(const CoachBoard& b, const CoachCode& code) {
    const int32_t cells = CellsOf(b);
    for (int32_t i = cells; i < kRatingCells; ++i)
        if (code[static_cast<size_t>(i)] != 0) return false;
    for (int32_t i = 0; i < cells; ++i) {
        const int16_t c = code[static_cast<size_t>(i)];
        if (c < 2 || c > b.Colours + 1) return false;
    }
    // Built only after the range check above, because each cell's colour picks the tally it is
    // counted in.
    const RatingKey key = KeyOf(b, code);
    for (size_t x = 0; x < key.Colours.size(); ++x) {
        if (!b.Is3D && key.Colours[x] > b.RepeatLimit) return false;
        for (size_t d = 0; d < key.Columns.size(); ++d)
            if (key.Columns[d][x] > b.RepeatLimit) return false;
    }
    return true;
}

bool AddAttempt(CoachRequest& r, std::span<const int16_t> cells, RatingCounts rating) {
    const int32_t n = CellsOf(r.Board);
    if (r.Rated >= kCoachAttempts || cells.size() != static_cast<size_t>(n)) return false;
    if (rating.Gold < 0 || rating.Silver < 0 || rating.Bronze < 0 || rating.Gold + rating.Silver + rating.Bronze > n ||
        (!r.Board.Is3D && rating.Bronze != 0))
        return false;
    // Filled aside and stored only after the last check, so a bad colour in a late cell leaves the
    // request untouched.
    CoachAttempt a;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (cells[i] < 2 || cells[i] > r.Board.Colours + 1) return false;
        a.Cells[i] = cells[i];
    }
    a.Rating = rating;
    r.Attempts[static_cast<size_t>(r.Rated++)] = a;
    return true;
}

}  // namespace orbitex
