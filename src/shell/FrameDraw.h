#pragma once

namespace orbitex {

struct Game;

// Draws the tick's frame into the back buffer unless it would come out as the
// one already there; true when it changed. `started`: from tick 10 on (before,
// the frame is black).
bool DrawFrame(Game& game, bool started);

// Presents the frame DrawFrame changed last, with where it changed.
void PresentFrame(Game& game);

}  // namespace orbitex
