// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the board of one game is shown: which slot holds each cell, swatch, code
// ball and rating ball, and their markings. The rules state lives in rules/Rules.h.

#include <array>
#include <cstdint>

#include "rules/Grid.h"

namespace orbitex {

// The markings of a cell, swatch or code ball, also the row of the cell
// picture it shows.
enum Mark : int16_t {
    kPlainMark = 1,   // a past or future attempt, a hidden code
    kFramedMark = 2,  // the current attempt, a swatch, a revealed 2D code
    kLitMark = 3,     // under the pointer, or the colour picked
    kFocusMark = 4,   // the hole the keys work on
};

struct BoardState {
    int32_t SelectedColour = 0;  // the colour picked from the palette, 0 = none yet
    int32_t SelectedSwatch = 0;
    int32_t HoveredSwatch = 0;
    int32_t ScrollSpeed = 0;     // sideways speed of a 3D board, pixels per tick
    bool EndGlideDone = false;   // the ended game's code has been in view once

    // The keys' focus: a hole of the current attempt, shown once a key is used
    // and hidden when the pointer moves; and the current attempt's holes in the
    // order they were filled, so the last one can be taken back.
    int16_t FocusHole = 1;
    bool FocusShown = false;
    int16_t FocusAttempt = 0;  // the attempt FocusHole and FillOrder belong to
    std::array<int16_t, 16> FillOrder{};
    int16_t FillCount = 0;

    Grid<int16_t, 50, 50> CellMark{};
    Grid<int16_t, 50, 50> CellSlot{};
    Row<int16_t, 250> SwatchColour{};
    Row<int16_t, 250> SwatchSlot{};
    Row<int16_t, 250> SwatchMark{};
    Grid<int16_t, 250, 10> RatingBallSlot{};
    Row<int16_t, 50> CodeSlot{};
    Row<int16_t, 50> CodeRevealMark{};
};

}  // namespace orbitex
