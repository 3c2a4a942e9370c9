// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The few keys the game answers, each the same as a control the mouse reaches:
// Esc is EXIT (and NEIN while the dialog asks), Ctrl+Q is EXIT, F1 is HILFE,
// H is TIPP (on the board only, as the suggestion lands there). Like those
// buttons they do nothing on the lowscore page, where the name is being
// typed. Every other key changes nothing in the game.

#include "page/Requests.h"
#include "page/TickInput.h"
#include "ui/PanelState.h"

namespace orbitex {

// What `key` asks for with the panel as it is now.
Requests KeyCommand(const KeyPress& key, const PanelState& panel);

}  // namespace orbitex
