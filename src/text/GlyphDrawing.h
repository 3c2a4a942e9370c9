// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Turning the queued glyphs into pixels, for the frame tick alone: pages queue
// text, they never draw it.

#include <array>
#include <cstdint>
#include <span>

#include "scene/SceneRenderer.h"
#include "scene/Surface.h"
#include "text/GlyphQueue.h"

namespace orbitex {

// The font pictures by font number 1..9 (5 has none).
struct Fonts {
    std::array<Surface, sheets::kFontCount + 1> Picture;
};

// Draws the queued glyphs onto `target`: fonts 2..4 with an alpha above 0 are
// added, saturating; everything else is a keyed copy.
void DrawGlyphs(const GlyphQueue& q, const Fonts& fonts, Surface& target);

// The same, only the parts inside `areas`, rectangles that do not overlap:
// there they come out as the same pixels as whole glyphs.
void DrawGlyphs(const GlyphQueue& q, const Fonts& fonts, Surface& target, std::span<const Rect> areas);

// Adds to `damage` every place where the glyphs of `q` may draw other pixels
// than `shown[1 .. shownCount]` did on a target `width` x `height` (matched in
// order as the scene's copies are).
void DiffGlyphs(const std::array<GlyphEntry, kGlyphCapacity + 1>& shown, int32_t shownCount, const GlyphQueue& q,
                int32_t width, int32_t height, Damage& damage);

}  // namespace orbitex
