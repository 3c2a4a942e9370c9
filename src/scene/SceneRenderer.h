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

// One keyed copy of the scene: rectangle `Source` of `Picture` to (X, Y).
struct SceneCopy {
    const Surface* Picture = nullptr;
    Rect Source;
    int32_t X = 0;
    int32_t Y = 0;

    bool operator==(const SceneCopy&) const = default;
};

// The copies that draw a frame's scene, back to front. An object makes at most
// one, so the table's size bounds them.
struct SceneCopies {
    std::array<SceneCopy, kSlotCount> Copy{};
    int32_t Count = 0;
};

// The copies DrawScene makes onto `target`, leaving out those that would draw
// nothing. Only the target's size is read.
void ListSceneCopies(const ObjectTable& t, const Images& images, const Surface& target, SceneCopies& copies);

// Whether two lists make the same copies in the same order.
bool SameCopies(const SceneCopies& a, const SceneCopies& b);

// Remembers `from` in `to` (only its used entries).
void KeepCopies(const SceneCopies& from, SceneCopies& to);

// Fills with `value` every row of `target` that no copy hides wholly under
// opaque pixels: under the background the clear would be overwritten anyway.
void ClearUncovered(const SceneCopies& copies, Surface& target, uint16_t value);

// Makes the copies in order.
void DrawCopies(const SceneCopies& copies, Surface& target);

// Draws every used object onto `target`, back to front by depth, each cut off
// at the one screen edge it crosses (an object crossing two is left out).
void DrawScene(const ObjectTable& t, const Images& images, Surface& target);

}  // namespace orbitex
