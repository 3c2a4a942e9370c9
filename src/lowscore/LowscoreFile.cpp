#include "lowscore/Lowscores.h"

#include "shell/Game.h"

namespace orbitex {

int32_t LowscoreRow(const Game& game) { return (game.panel.GameMode - 1) * 4 + game.board.BoardRepeatLimit; }

void ReadLowscores(Game&) {}

}  // namespace orbitex
