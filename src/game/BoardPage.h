// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Page 1: the play loop. Picks colours, places them, rates full attempts, ends
// the game and shows its state; hands a good enough win to the lowscore page.
// Keys and pointer reach the rules through the same commands: a digit picks a
// colour and places it in the focused hole, a press on a swatch picks it, a
// held button swept over a hole places the picked colour there.

#include <cstdint>

#include "game/Board.h"
#include "page/Commands.h"
#include "page/PageOutput.h"
#include "page/Requests.h"
#include "page/TickInput.h"
#include "rules/LowscoreTable.h"
#include "rules/Rules.h"
#include "text/Catalogue.h"

namespace orbitex {

// What the board page reads of the rest of the game.
struct BoardSurroundings {
    const LowscoreTable& Lowscores;  // whether a win enters the table
    bool DialogOpen;                 // the dialog stands where the rating numbers would
    int32_t ScreenWidth;             // the 3D board slides within it; the lowscore cue is panned by it
    const Catalogue& Texts;          // the texts of the chosen language
    bool Coached = false;            // the coach helped: a win enters no table
    bool CoachAsks = false;          // the coach's question takes the heading box
};

// Plays `rules` on its board: moves from the keys' commands, then from the
// pointer; the board's objects, texts and cues from the rules. Asks for the
// lowscore page on a good enough win.
Requests BoardPage(const TickInput& input, const Commands& commands, Rules& rules, BoardState& board,
                   const BoardSurroundings& around, PageOutput& out);

}  // namespace orbitex
