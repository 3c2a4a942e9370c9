// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <span>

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

// Remembers `from` in `to` (only its used entries).
void KeepCopies(const SceneCopies& from, SceneCopies& to);

// Where a frame differs from the one before it: a few rectangles of the
// target that neither overlap nor touch, or all of it.
struct Damage {
    std::array<Rect, 8> Area{};
    int32_t Count = 0;
    bool Everything = false;

    // Adds `r`, cut to a target `width` x `height`, joining it with any
    // rectangle it touches. Past the list's room the nearest rectangles are
    // joined into their bounding box, so the area only grows as far as needed.
    void Add(Rect r, int32_t width, int32_t height);
};

// Rectangles that come one after another each touching or near the one
// before (neighbouring cells of a scrolling board, the rating balls of one
// attempt, a glyph's old and new place) are joined here before they reach
// `damage`, whose Add searches all its pairs once its room is full. Near:
// their joint box adds at most 1/256 of the target, fewer pixels than one
// more rectangle costs to find and draw. What is held goes in at Flush or at
// the end of the run's life.
class DamageRun {
public:
    DamageRun(Damage& damage, int32_t width, int32_t height)
        : damage_(damage), width_(width), height_(height), slack_(int64_t{width} * height / 256) {}
    ~DamageRun() { Flush(); }
    DamageRun(const DamageRun&) = delete;
    DamageRun& operator=(const DamageRun&) = delete;

    void Add(Rect r);
    void Flush();

private:
    Damage& damage_;
    int32_t width_;
    int32_t height_;
    int64_t slack_;  // pixels a join may add
    Rect held_{};
    bool holding_ = false;
};

// Adds to `damage` every place where `now` may draw other pixels than
// `before` on a target `width` x `height`: the destinations of the copies that
// are not matched, in order, by an equal copy of the other list.
void DiffCopies(const SceneCopies& before, const SceneCopies& now, int32_t width, int32_t height, Damage& damage);

// Fills with `value` every row of `target` that no copy hides wholly under
// opaque pixels: under the background the clear would be overwritten anyway.
// Only inside the rectangles `within` when there are any.
void ClearUncovered(const SceneCopies& copies, Surface& target, uint16_t value, std::span<const Rect> within = {});

// The smallest rectangle holding every one of `areas` (an empty one, right of
// and below its left and top, when there are none).
Rect BoundsOf(std::span<const Rect> areas);

// Makes the copies in order.
void DrawCopies(const SceneCopies& copies, Surface& target);

// The same, only the parts inside `areas`, rectangles that do not overlap:
// there they come out as the same pixels as the whole copies.
void DrawCopies(const SceneCopies& copies, Surface& target, std::span<const Rect> areas);

// Draws every used object onto `target`, back to front by depth, each cut off
// at the one screen edge it crosses (an object crossing two is left out).
void DrawScene(const ObjectTable& t, const Images& images, Surface& target);

}  // namespace orbitex
