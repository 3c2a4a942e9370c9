// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/ScrollLayer.h"

#include <algorithm>

namespace orbitex {

namespace {

// View columns [left, right) (at most the ring's width) as at most two runs of
// ring columns, the second starting at ring column 0: `each(left, right, column)`.
template <typename Each>
void RingRuns(int32_t left, int32_t right, int32_t column, Each&& each) {
    const int32_t n = right - left;
    // With 100 view columns starting at ring column 1000, the first run takes the 56 columns up to
    // the ring's end and the second puts the other 44 at ring columns 0 to 43.
    const int32_t first = std::min(n, ScrollLayer::kColumns - column);
    each(left, left + first, column);
    if (first < n) each(left + first, right, 0);
}

}  // namespace

ScrollLayer::ScrollLayer() : pixels_(new uint16_t[static_cast<size_t>(kColumns) * kRows]) {}

// Compares positions in the frame's list, not the copies themselves, so a caller must know by
// other means that the copies at those positions still look the same.
bool ScrollLayer::Holds(int32_t first, int32_t last, int32_t width, int32_t top, int32_t bottom, uint16_t key) const {
    return held_ && first == first_ && last == last_ && width == width_ && top >= top_ && bottom <= bottom_ && key == key_;
}

void ScrollLayer::Build(std::span<const SceneCopy> copies, int32_t first, int32_t last, int32_t width, int32_t top,
                        int32_t bottom, uint16_t key) {
    // These are set before DrawArea runs, because it clips to them and finds its ring pixels
    // through them.
    width_ = width;
    top_ = top;
    bottom_ = bottom;
    key_ = key;
    offset_ = 0;
    DrawArea(copies, {0, top, width, bottom});
    first_ = first;
    last_ = last;
    held_ = true;
}

void ScrollLayer::Slide(int32_t dx, std::span<const SceneCopy> copies, int32_t first, int32_t last) {
    // View column x now shows what x - dx showed.
    offset_ = ((offset_ - dx) % kColumns + kColumns) % kColumns;
    // From offset 0, a slide by 5 gives offset 1051: view column 5 now reads ring column 0, which
    // view column 0 read before, and the strip to draw lies on ring columns 1051 to 1055.
    if (dx > 0) {
        DrawArea(copies, {0, top_, dx, bottom_});
    } else {
        DrawArea(copies, {width_ + dx, top_, width_, bottom_});
    }
    first_ = first;
    last_ = last;
}

void ScrollLayer::DrawArea(std::span<const SceneCopy> copies, const Rect& area) {
    const Rect a{std::max(area.Left, 0), std::max(area.Top, top_), std::min(area.Right, width_), std::min(area.Bottom, bottom_)};
    if (a.Left >= a.Right || a.Top >= a.Bottom) return;
    // The key goes in first because a keyed copy skips its transparent pixels, and what the ring
    // held there before would show through.
    RingRuns(a.Left, a.Right, Column(a.Left), [&](int32_t l, int32_t r, int32_t column) {
        FillRows(At(a.Top, column), kColumns, r - l, a.Bottom - a.Top, key_);
    });
    // List order is drawing order: where two copies overlap, the later one wins.
    for (const SceneCopy& c : copies) {
        const Rect d = Destination(c);
        const Rect p{std::max(d.Left, a.Left), std::max(d.Top, a.Top), std::min(d.Right, a.Right), std::min(d.Bottom, a.Bottom)};
        if (p.Left >= p.Right || p.Top >= p.Bottom) continue;
        RingRuns(p.Left, p.Right, Column(p.Left), [&](int32_t sl, int32_t sr, int32_t column) {
            const Rect part{c.Source.Left + sl - c.X, c.Source.Top + p.Top - c.Y, c.Source.Left + sr - c.X,
                            c.Source.Top + p.Bottom - c.Y};
            // The copy skips pixels by the picture's own key, while DrawOver tests for key_, so
            // the two must be equal.
            CopyKeyedToRows(At(p.Top, column), kColumns, *c.Picture, part);
        });
    }
}

void ScrollLayer::DrawOver(Surface& target, const Rect& area, const SceneCopy* under) const {
    const Rect part{std::max(area.Left, 0), std::max({area.Top, top_, 0}), std::min({area.Right, width_, target.Width}),
                    std::min({area.Bottom, bottom_, target.Height})};
    if (part.Left >= part.Right || part.Top >= part.Bottom) return;
    // The pixels are written directly below, so opaque runs prepared for the target earlier no
    // longer describe it.
    target.Runs.Ready = false;
    const auto targetWidth = static_cast<size_t>(target.Width);
    RingRuns(part.Left, part.Right, Column(part.Left), [&](int32_t l, int32_t r, int32_t column) {
        uint16_t* d = target.Pixels.data() + static_cast<size_t>(part.Top) * targetWidth + static_cast<size_t>(l);
        const uint16_t* u = nullptr;
        size_t underWidth = 0;
        if (under != nullptr) {
            underWidth = static_cast<size_t>(under->Picture->Width);
            u = under->Picture->Pixels.data() +
                static_cast<size_t>(part.Top - under->Y + under->Source.Top) * underWidth +
                static_cast<size_t>(l - under->X + under->Source.Left);
        }
        // With u null, the target's own pixel stays wherever the layer holds the key.
        LayerOver(d, targetWidth, At(part.Top, column), kColumns, u, underWidth, r - l, part.Bottom - part.Top, key_);
    });
}

}  // namespace orbitex
