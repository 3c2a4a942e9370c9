// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orbitex {

struct Game;
struct TickInput;

// The one reset of the game: frees every slot, rebuilds the panel and builds a
// fresh idle board of the chosen mode and limit with a new secret code.
void NewGame(Game& game);

// NewGame for a press or click that asked for it: that press counts as
// released and the click as used, in the tick's input and after it, so one
// press starts one game.
void NewGameOnPress(Game& game, TickInput& input);

}  // namespace orbitex
