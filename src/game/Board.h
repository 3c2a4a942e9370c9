// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the board of one game is shown: which slot holds each cell, swatch, code
// ball and rating ball, and their markings. The rules state lives in rules/Rules.h.

#include <cstdint>

#include "rules/Grid.h"

namespace orbitex {

// The markings of a cell, swatch or code ball, also the row of the cell
// picture it shows.
enum Mark : int16_t {
    kPlainMark = 1,   // a past or future attempt, a hidden code
    kFramedMark = 2,  // the current attempt, a swatch, a revealed 2D code
    kLitMark = 3,     // under the pointer, or the colour picked
};

struct BoardState {
    int32_t SelectedColour = 0;  // the colour picked from the palette, 0 = none yet
    int32_t SelectedSwatch = 0;
    int32_t HoveredSwatch = 0;
    int32_t ScrollSpeed = 0;     // sideways speed of a 3D board, pixels per tick
    bool EndGlideDone = false;   // the ended game's code has been in view once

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
