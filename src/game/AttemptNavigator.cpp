#include "game/AttemptNavigator.h"

#include "shell/Game.h"

namespace orbitex {

// The board stays where BuildBoard put it until the scroller is built.
void AttemptNavigator(Game&) {}

}  // namespace orbitex
