// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orbitex {

struct Game;

// The one reset of the game: frees every slot, rebuilds the panel and builds a
// fresh idle board of the chosen mode and limit with a new secret code.
void NewGame(Game& game);

}  // namespace orbitex
