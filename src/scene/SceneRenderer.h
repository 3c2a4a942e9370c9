#pragma once

namespace orbitex {

struct Game;

// Draws every used object onto the back buffer, back to front by depth, each
// cut off at the one screen edge it crosses (an object crossing two is left out).
void DrawScene(Game& game);

}  // namespace orbitex
