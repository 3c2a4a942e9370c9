// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "scene/SceneRenderer.h"
#include "scene/ScrollLayer.h"
#include "scene/Surface.h"
#include "text/GlyphDrawing.h"
#include "text/GlyphQueue.h"

namespace orbitex {

struct Game;

// What the frame in the back buffer, the one presented last, was drawn from. A
// tick that would draw the same copies and glyphs again draws and presents
// nothing: the back buffer and the screen already show that frame.
struct FrameMemo {
    SceneCopies Scene;  // this tick's copies
    DrawOrderMemo Order;  // the drawing order found last
    SceneCopies Shown;  // the copies of the frame presented last
    std::array<GlyphEntry, kGlyphCapacity + 1> ShownGlyphs{};
    int32_t ShownGlyphCount = 0;
    Damage Changed;          // where the frame drawn last differs from the one before it
    int32_t ShownWidth = 0;  // the back buffer's size then
    int32_t ShownHeight = 0;
    bool Valid = false;  // false until a frame is drawn, and whenever the pictures or the back buffer change
    ScrollLayer Layer;   // a sliding board's copies, kept apart from the background
    // How the frame drawn last was drawn: whole, in its changed areas, or
    // there with a sliding board's layer drawn anew or slid.
    enum class Drawing : uint8_t { Whole, Areas, LayerBuilt, LayerSlid } Drawn = Drawing::Whole;
};

// Draws the frame of `copies` and, when given, `glyphs` into `back`, which
// holds the frame `memo` remembers, only where the two differ; remembers the
// new one and where it changed (memo.Changed). False when it is the same
// frame, and nothing was drawn.
bool DrawChangedFrame(FrameMemo& memo, const SceneCopies& copies, const GlyphQueue* glyphs, const Fonts& fonts,
                      Surface& back);

// Draws the tick's frame into the back buffer unless it would come out as the
// one already there; true when it changed. `started`: from tick 10 on (before,
// the frame is black).
bool DrawFrame(Game& game, bool started);

// Presents the frame DrawFrame changed last, with where it changed.
void PresentFrame(Game& game);

}  // namespace orbitex
