#pragma once

#include <cstdint>

#include "scene/Surface.h"

namespace orbitex {

struct Game;

// The one rule from kind, image, state, piece and slice to the rectangle of the
// picture an object shows. Combinations the game never builds give an empty box.
Rect SourceBox(int16_t kind, int16_t image, int16_t state, int16_t piece, int16_t slice);

// Once per tick: buttons follow the pointer and act while held; every used slot
// gets its source rectangle and size anew.
void UpdateObjects(Game& game);

}  // namespace orbitex
