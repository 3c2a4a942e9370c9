#pragma once

namespace orbitex {

struct Game;

// Page 1: the play loop. Picks colours, places them, rates full attempts, ends
// the game and shows its state; hands a good enough win to the lowscore page.
void BoardPage(Game& game);

}  // namespace orbitex
