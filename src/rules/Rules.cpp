// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/Rules.h"

#include <array>
#include <cassert>
#include <span>

#include "rules/Modes.h"
#include "rules/Rating.h"

namespace orbitex {

namespace {

// The cell index c of height h and depth d in a 3D square of side n.
constexpr int32_t Cell3D(int32_t n, int32_t h, int32_t d) { return n * (h - 1) + d; }

// True when no colour of the first `count` drawn occurs more than `limit` times.
bool WithinLimit(const std::array<int16_t, 8>& drawn, int32_t count, int32_t limit) {
    // Indexed by colour number. The widest mode has 11 colours, so drawn values run from 2 to 12
    // and stay well inside the array.
    std::array<int16_t, 64> seen{};
    for (int32_t i = 0; i < count; ++i) {
        if (++seen[static_cast<size_t>(drawn[static_cast<size_t>(i)])] > limit) return false;
    }
    return true;
}

}  // namespace

int32_t CellsOf(const Rules& r) { return CellsPerAttempt(ModeOf(r.Mode)); }

// Call this before NewCode, which reads the mode and limit stored here. SecretCode keeps its old
// contents until then.
void ResetRules(Rules& r, int32_t mode, int32_t repeatLimit) {
    const ModeInfo& m = ModeOf(mode);
    r.Mode = mode;
    r.AttemptCount = m.AttemptCount;
    r.CodeSize = m.CodeSize;
    r.BoardRepeatLimit = static_cast<int16_t>(repeatLimit);
    r.CurrentAttempt = 1;
    r.GameRunning = false;
    r.GameOver = false;
    r.GameWon = false;
    // Clears all the rows of the grid, not just the mode's attempts, so nothing remains from a
    // board with more attempts or cells.
    for (auto& attempt : r.CellColour) attempt.fill(kEmptyHole);
    r.GoldCount.fill(0);
    r.SilverCount.fill(0);
    r.BronzeCount.fill(0);
}

// In 2D the whole row is drawn again until it passes the limit, in 3D each
// column on its own, so a colour may stand in every column.
void NewCode(Rules& r, Random& random) {
    const ModeInfo& m = ModeOf(r.Mode);
    const int32_t n = m.CodeSize;
    const int32_t limit = r.BoardRepeatLimit;
    std::array<int16_t, 8> drawn{};
    if (!m.Is3D) {
        // Ends only if some draw can pass: the limit must be at least 1, and each mode has more
        // colours than cells in a row or column, so even a limit of 1 can be met.
        do {
            for (int32_t k = 0; k < n; ++k) drawn[static_cast<size_t>(k)] = static_cast<int16_t>(kFirstColour + random.Next(m.Colours));
        } while (!WithinLimit(drawn, n, limit));
        for (int32_t k = 1; k <= n; ++k) r.SecretCode[static_cast<size_t>(k)] = drawn[static_cast<size_t>(k - 1)];
        return;
    }
    for (int32_t d = 1; d <= n; ++d) {
        do {
            for (int32_t h = 1; h <= n; ++h) drawn[static_cast<size_t>(h - 1)] = static_cast<int16_t>(kFirstColour + random.Next(m.Colours));
        } while (!WithinLimit(drawn, n, limit));
        // Scatters the column over the square: with n = 3, column d = 2 fills cells 2, 5 and 8.
        for (int32_t h = 1; h <= n; ++h) r.SecretCode[static_cast<size_t>(Cell3D(n, h, d))] = drawn[static_cast<size_t>(h - 1)];
    }
}

void StartPlay(Rules& r) { r.GameRunning = true; }

bool PlaceColour(Rules& r, int32_t cell, int32_t colour) {
    assert(cell >= 1 && cell <= CellsOf(r) && colour >= kFirstColour);
    int16_t& c = r.CellColour[static_cast<size_t>(r.CurrentAttempt)][static_cast<size_t>(cell)];
    if (c == colour) return false;
    c = static_cast<int16_t>(colour);
    return true;
}

bool EmptyCell(Rules& r, int32_t cell) {
    assert(cell >= 1 && cell <= CellsOf(r));
    int16_t& c = r.CellColour[static_cast<size_t>(r.CurrentAttempt)][static_cast<size_t>(cell)];
    if (c == kEmptyHole) return false;
    c = kEmptyHole;
    return true;
}

// An attempt with even one empty hole returns the default outcome and leaves the rules untouched,
// so this can be called after every move.
RateOutcome RateIfFull(Rules& r) {
    const int32_t cells = CellsOf(r);
    const auto j = static_cast<size_t>(r.CurrentAttempt);
    assert(j >= 1 && j <= 50);
    for (int32_t c = 1; c <= cells; ++c)
        if (r.CellColour[j][static_cast<size_t>(c)] == kEmptyHole) return {};

    // Skips the unused index 0, so element 0 of each span is cell 1, as the rating expects.
    const std::span<const int16_t> attempt(r.CellColour[j].data() + 1, static_cast<size_t>(cells));
    const std::span<const int16_t> code(r.SecretCode.data() + 1, static_cast<size_t>(cells));
    const bool is3D = ModeOf(r.Mode).Is3D;
    const RatingCounts counts = is3D ? RateSquare(r.CodeSize, attempt, code) : RateRow(attempt, code);
    // In 2D the bronze count stays at the 0 set by ResetRules.
    if (is3D) r.BronzeCount[j] = static_cast<int16_t>(counts.Bronze);
    r.SilverCount[j] = static_cast<int16_t>(counts.Silver);
    r.GoldCount[j] = static_cast<int16_t>(counts.Gold);

    RateOutcome out;
    out.Rated = true;
    out.Won = counts.Gold == cells;
    if (out.Won) {
        r.GameWon = true;
        r.GameOver = true;
    }
    // Moves on after a win too, so that CurrentAttempt - 1 counts the winning attempt among the
    // rated ones.
    ++r.CurrentAttempt;
    // With 8 attempts, rating the eighth makes this 9 and ends the game. LastRated follows from
    // the count alone: a win on attempt 3 sets Won but not LastRated.
    if (r.CurrentAttempt > r.AttemptCount) {
        r.GameOver = true;
        out.LastRated = true;
    }
    return out;
}

// GameRunning stays true and CurrentAttempt stays put, which is how EndOf tells a game given up
// from one lost. An idle board is unaffected.
void GiveUp(Rules& r) {
    if (r.GameRunning) r.GameOver = true;
}

}  // namespace orbitex
