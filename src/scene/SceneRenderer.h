// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "scene/ObjectTable.h"
#include "scene/Surface.h"

namespace orbitex {

using DrawList = std::array<int16_t, kSlotCount>;

// The slots listed last, with their depths, and the drawing order found for
// them: a board at rest or sliding without one of its objects coming or going
// lists the same, and the sort need not run again.
struct DrawOrderMemo {
    DrawList Listed{};
    std::array<int16_t, kSlotCount> Depth{};
    DrawList Sorted{};
    int Count = -1;
};

// The used slots near enough to a screen `screenWidth` wide, in drawing order;
// returns how many. With `memo`, an order found before for the same slots and
// depths is taken from it, and a new one kept there.
int BuildDrawList(const ObjectTable& t, int32_t screenWidth, DrawList& list, DrawOrderMemo* memo = nullptr);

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
void ListSceneCopies(const ObjectTable& t, const Images& images, const Surface& target, SceneCopies& copies,
                     DrawOrderMemo* order = nullptr);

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

    // Inline, so that the rectangle held stays in registers over a loop of adds.
    void Add(Rect r) {
        r = {std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, width_), std::min(r.Bottom, height_)};
        if (r.Right <= r.Left || r.Bottom <= r.Top) return;
        if (holding_) {
            const Rect joined{std::min(held_.Left, r.Left), std::min(held_.Top, r.Top), std::max(held_.Right, r.Right),
                              std::max(held_.Bottom, r.Bottom)};
            const bool touch =
                r.Left <= held_.Right && held_.Left <= r.Right && r.Top <= held_.Bottom && held_.Top <= r.Bottom;
            if (touch || AreaOf(joined) - AreaOf(held_) - AreaOf(r) <= slack_) {
                held_ = joined;
                return;
            }
            damage_.Add(held_, width_, height_);
        }
        held_ = r;
        holding_ = true;
    }
    void Flush();

private:
    static int64_t AreaOf(const Rect& r) { return int64_t{r.Right - r.Left} * (r.Bottom - r.Top); }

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
void DiffCopies(std::span<const SceneCopy> before, std::span<const SceneCopy> now, int32_t width, int32_t height,
                Damage& damage);
inline void DiffCopies(const SceneCopies& before, const SceneCopies& now, int32_t width, int32_t height, Damage& damage) {
    DiffCopies(std::span(before.Copy.data(), static_cast<size_t>(before.Count)),
               std::span(now.Copy.data(), static_cast<size_t>(now.Count)), width, height, damage);
}

// A frame in which one run of copies moved sideways together by Dx pixels
// (a 3D board sliding): its members are the copies of [Head, RunEnd) of `now`
// on rows [Top, Bottom), and those of [Head, RunEndBefore) of the frame before
// on them, moved. Members may have left over the edge the run moves to, or
// come in over the one it moves from, and a copy cut at an edge counts by the
// part it shows: on the columns that were on the target before, the members
// draw the pixels they drew there before, moved by Dx. Members may also have
// changed places among themselves (the depth sort is not stable): where two
// that did so overlap, the run's pixels may differ from those before; those
// places are Repaint, or, past its room, RepaintAll. Copies of the run's range
// wholly off its rows and those after it may differ in any way; the copies
// before Head are the same in both. The members' pictures share one colour key.
struct CopyShift {
    int32_t Dx = 0;
    int32_t Head = 0;
    int32_t RunEndBefore = 0;
    int32_t RunEnd = 0;
    int32_t Top = 0;
    int32_t Bottom = 0;
    uint16_t Key = 0;
    std::array<Rect, 16> Repaint{};
    int32_t RepaintCount = 0;
    bool RepaintAll = false;
};

// Whether `now` is `before` with a run of copies moved by 0 < |Dx| <=
// `mostDx` on a target `width` wide; if so, `shift` says which and how. Rows
// `keptTop` .. `keptBottom` are taken as the run's when they hold all its
// members (the rows a layer of the run holds).
bool FindShift(const SceneCopies& before, const SceneCopies& now, int32_t width, int32_t mostDx, int32_t keptTop,
               int32_t keptBottom, CopyShift& shift);

// Adds to `damage` every place where the frame of `now` may differ from that
// of `before` on a target `width` x `height`, given their `shift`: the places
// the run's members covered before or cover now, and those DiffCopies finds
// among the other copies.
void AddShiftDamage(const SceneCopies& before, const SceneCopies& now, const CopyShift& shift, int32_t width,
                    int32_t height, Damage& damage);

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
void DrawCopies(std::span<const SceneCopy> copies, Surface& target, std::span<const Rect> areas);
inline void DrawCopies(const SceneCopies& copies, Surface& target, std::span<const Rect> areas) {
    DrawCopies(std::span(copies.Copy.data(), static_cast<size_t>(copies.Count)), target, areas);
}

// Where copy `c` draws on its target.
inline Rect Destination(const SceneCopy& c) {
    return {c.X, c.Y, c.X + c.Source.Right - c.Source.Left, c.Y + c.Source.Bottom - c.Source.Top};
}

// Draws every used object onto `target`, back to front by depth, each cut off
// at the one screen edge it crosses (an object crossing two is left out).
void DrawScene(const ObjectTable& t, const Images& images, Surface& target);

}  // namespace orbitex
