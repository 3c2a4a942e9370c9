#include "game/Board.h"

#include "shell/Game.h"

namespace orbitex {

void NewGame(Game&) {}

}  // namespace orbitex
