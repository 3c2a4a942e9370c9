#pragma once

#include <array>
#include <cstdint>

#include "scene/ObjectTable.h"
#include "scene/Surface.h"

namespace orbitex {

using DrawList = std::array<int16_t, kSlotCount>;

// The used slots near enough to a screen `screenWidth` wide, in drawing order;
// returns how many.
int BuildDrawList(const ObjectTable& t, int32_t screenWidth, DrawList& list);

// Draws every used object onto `target`, back to front by depth, each cut off
// at the one screen edge it crosses (an object crossing two is left out).
void DrawScene(const ObjectTable& t, const Images& images, Surface& target);

}  // namespace orbitex
