#pragma once

namespace orbitex {

struct Game;

// The mode menu and the repetition menu of the top strip: shows the current
// choices, lights the entry under the pointer and takes clicks while no game
// is in progress; a changed choice builds a new idle board at once.
void ModeMenus(Game& game);

}  // namespace orbitex
