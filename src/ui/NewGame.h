#pragma once

namespace orbitex {

struct Game;

// The one reset of the game: frees every slot, rebuilds the panel and builds a
// fresh idle board of the chosen mode and limit with a new secret code.
void NewGame(Game& game);

// NewGame for a press or click that asked for it: that press counts as
// released, so one press starts one game.
void NewGameOnPress(Game& game);

}  // namespace orbitex
