// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mode menu and the repetition menu of the top strip.

#include "page/Commands.h"
#include "page/Requests.h"
#include "page/TickInput.h"
#include "rules/Rules.h"
#include "text/Catalogue.h"
#include "text/GlyphQueue.h"
#include "ui/Settings.h"

namespace orbitex {

// Shows the current choices, lights the entry under the pointer and takes
// clicks while no game of `rules` is in progress; a changed choice asks for a
// new idle board at once. While a game is in progress all but the current
// choices are greyed.
Requests ModeMenus(const TickInput& input, const Settings& settings, const Rules& rules, const Catalogue& texts,
                   GlyphQueue& glyphs);

// A ChooseMode or ChooseLimit command (a key's: a limit of 0 is the one after
// the current), taken as a click on that entry would be: only while no game is
// in progress, and only for a choice not yet in force.
Requests MenuChoice(const Command& choice, const Settings& settings, const Rules& rules);

}  // namespace orbitex
