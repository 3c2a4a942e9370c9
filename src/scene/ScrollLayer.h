// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A sliding 3D board moves all its balls, but not the background under them,
// which is dithered: the board's band cannot be moved as it stands on the
// screen. Its copies are kept apart instead, drawn over nothing, on a ring of
// columns: a slide turns the ring and draws only the strip that came in, and
// the frame takes the ring's pixels over the background. Where a pixel of the
// ring holds the colour key, none of the copies draws there.

#include <cstdint>
#include <memory>
#include <span>

#include "scene/SceneRenderer.h"
#include "scene/Surface.h"

namespace orbitex {

class ScrollLayer {
public:
    // Columns of the ring: the view and the widest slide that turns it, rather
    // than drawing it anew, fit side by side. Not a power of two: rows that far
    // apart would share a few cache sets, and the strip a slide draws is a
    // column of them.
    static constexpr int32_t kColumns = 1056;
    // Rows it can hold: the screen's height.
    static constexpr int32_t kRows = 600;

    // The room is taken here, not during a tick; only the rows used are ever
    // touched.
    ScrollLayer();

    // Whether it holds copies [first, last) of the frame drawn last, for a view
    // `width` wide, on rows that include [top, bottom), with colour key `key`.
    bool Holds(int32_t first, int32_t last, int32_t width, int32_t top, int32_t bottom, uint16_t key) const;

    // Forgets what it holds.
    void Drop() { held_ = false; }
    bool Held() const { return held_; }

    // Whether copies of a view `width` wide on rows [top, bottom) fit in it.
    static bool Fits(int32_t width, int32_t top, int32_t bottom) {
        return width > 0 && width <= kColumns && top >= 0 && bottom <= kRows && top < bottom;
    }

    // Draws `copies` (each wholly inside the view `width` wide and rows [top,
    // bottom), which Fits) over the key: it then holds them as [first, last)
    // of the frame.
    void Build(std::span<const SceneCopy> copies, int32_t first, int32_t last, int32_t width, int32_t top, int32_t bottom,
               uint16_t key);

    // What it holds moves `dx` columns right (0 < |dx| <= kColumns - width);
    // the strip that comes in over the edge is drawn from `copies`, the copies
    // it holds now, as [first, last) of the frame.
    void Slide(int32_t dx, std::span<const SceneCopy> copies, int32_t first, int32_t last);

    // Draws `area` of the view anew from `copies`, the copies it holds (where
    // two of them changed places).
    void Repaint(std::span<const SceneCopy> copies, const Rect& area) { DrawArea(copies, area); }

    // Over the part of `area` on its rows: each pixel of the layer that is not
    // the key goes to `target`; elsewhere `target` keeps its pixel, or, with
    // `under` given (a wholly opaque copy covering that part), takes that
    // copy's.
    void DrawOver(Surface& target, const Rect& area, const SceneCopy* under) const;

    int32_t Top() const { return top_; }
    int32_t Bottom() const { return bottom_; }

private:
    uint16_t* At(int32_t row, int32_t column) const {
        return pixels_.get() + static_cast<size_t>(row - top_) * kColumns + static_cast<size_t>(column);
    }
    int32_t Column(int32_t x) const { return (x + offset_) % kColumns; }
    // Clears `area` of the view (on its rows) to the key, then draws there the
    // parts of `copies` inside it.
    void DrawArea(std::span<const SceneCopy> copies, const Rect& area);

    std::unique_ptr<uint16_t[]> pixels_;
    int32_t offset_ = 0;  // the ring column of view column 0
    int32_t width_ = 0;
    int32_t top_ = 0;
    int32_t bottom_ = 0;
    int32_t first_ = 0;
    int32_t last_ = 0;
    uint16_t key_ = 0;
    bool held_ = false;
};

}  // namespace orbitex
