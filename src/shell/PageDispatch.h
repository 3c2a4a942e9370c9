// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the pages meet the game: the shell runs each page and the panel with
// the tick's input and the state that page owns, then applies what it asked for.

#include "scene/ObjectUpdate.h"

namespace orbitex {

struct Game;
struct TickInput;

// The keys, the page shown, then the panel's frame: labels, menus, the
// winners' summary, the dialog's question, the title. Each one's requests are
// applied before the next runs, so a page a request switches to runs in this
// tick when it comes later in the table. `input` is read, never written: a
// press that has done its work is marked used, and each step after is given
// the input without it.
void RunPages(Game& game, const TickInput& input);

// The actions of the buttons held under the pointer, in slot order, after the
// object update has walked the table; each applied before the next is asked.
void RunPanelButtons(Game& game, const TickInput& input, const PressedButtons& pressed);

// The game is about to end (JA, the coin, the window closed, a signal, the
// display lost): a name being typed on the lowscore page is stored as typed
// (or "-"), and every entry the file does not hold yet is written, merged as
// at ENTER. When that fails, the player is told on stderr which entries are
// lost, and the table stays marked SaveFailed, which the window shows. An end
// from outside (ShellState::EndCause) also says which entries it saved. Every
// file the game keeps is saved here, by the same write, on every way of
// ending.
void SaveBeforeQuit(Game& game);

}  // namespace orbitex
