#pragma once

#include <array>
#include <cstdint>

#include "scene/ObjectTable.h"

namespace orbitex {

struct Game;

using DrawList = std::array<int16_t, kSlotCount>;

// The used slots near enough to the screen, in drawing order; returns how many.
int BuildDrawList(const Game& game, DrawList& list);

// Draws every used object onto the back buffer, back to front by depth, each
// cut off at the one screen edge it crosses (an object crossing two is left out).
void DrawScene(Game& game);

}  // namespace orbitex
