// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one table from keys to commands. A key that stands for a panel button
// presses that button, so it does what the button does where the button does
// it, and nothing where the button is greyed; the board's keys work while a
// game is played on the board, the name's keys on the lowscore page, the
// dialog's keys while it asks. Alt with a key is the window's (Alt+Enter).

#include <string_view>

#include "page/Commands.h"
#include "page/TickInput.h"
#include "text/Catalogue.h"

namespace orbitex {

// What decides what a key means.
struct KeyContext {
    int32_t Page = 1;
    bool DialogOpen = false;
    bool GameInProgress = false;  // a game runs and has not ended
    bool Is3D = false;            // the board's mode
    bool ReviewAvailable = false; // a finished game is kept for its review
    Key YesKey = Key::J;          // the letters that answer the dialog in the language shown
    Key NoKey = Key::N;
};

// A key asks for one command, or two in order (a digit picks a colour, then
// places it).
struct KeyCommandPair {
    Command First;
    Command Then;
};

KeyCommandPair KeyCommands(const KeyPress& key, const KeyContext& context);

// The letters that answer JA and NEIN in the language of `texts` (J and N in German).
Key YesLetter(const Catalogue& texts);
Key NoLetter(const Catalogue& texts);

// A typed character as a letter of a name: A to Z and the umlauts the fonts
// have, lower case taken as upper case; 0 for anything else.
uint8_t NameLetter(uint8_t typed);

}  // namespace orbitex
