#pragma once

namespace orbitex {

struct Game;

// Scrolls the wide 3D boards sideways and jumps to a chosen attempt; does
// nothing on 2D boards. Called first by BoardPage on every tick.
void AttemptNavigator(Game& game);

}  // namespace orbitex
