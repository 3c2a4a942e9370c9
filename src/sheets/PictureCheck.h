// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the game needs of a picture it has loaded, from the sheet facts: the
// size of its sheet, and for a font, room for every glyph cell its map can ask
// for. A picture of another size would be cut where it has no pixels, or show
// nothing where the player expects a button.

#include <array>
#include <cstdint>
#include <string>

#include "sheets/GlyphCells.h"
#include "sheets/PictureSheets.h"

namespace orbitex::sheets {

struct PictureSize {
    int32_t Width = 0;
    int32_t Height = 0;
};

// The smallest picture that holds every glyph cell the font's map gives out;
// 0 x 0 for a font without a picture and for a scene picture.
constexpr PictureSize GlyphExtent(int font) {
    const FontInfo info = FontOf(font);
    if (info.Cell == 0) return {};
    const std::array<int16_t, 256>& map = MapOf(info);
    PictureSize need;
    for (const int16_t glyph : map) {
        if (glyph <= 0) continue;
        const int32_t right = ((glyph - 1) % kGlyphColumns + 1) * info.Cell;
        const int32_t bottom = ((glyph - 1) / kGlyphColumns + 1) * info.Cell;
        if (right > need.Width) need.Width = right;
        if (bottom > need.Height) need.Height = bottom;
    }
    return need;
}

constexpr bool GlyphsFit(const PictureSheet& p, int32_t width, int32_t height) {
    const PictureSize need = GlyphExtent(p.Font);
    return need.Width <= width && need.Height <= height;
}

// The sheet list itself must leave room for the glyphs, or no picture could pass.
constexpr bool EveryFontSheetHoldsItsGlyphs() {
    for (const PictureSheet& p : kPictures)
        if (!GlyphsFit(p, p.Width, p.Height)) return false;
    return true;
}
static_assert(EveryFontSheetHoldsItsGlyphs());

// Empty when a picture of `width` x `height` serves as `p`; otherwise what is
// wrong with it, in words for the player.
inline std::string PictureFault(const PictureSheet& p, int32_t width, int32_t height) {
    const auto size = [](int32_t w, int32_t h) { return std::to_string(w) + " x " + std::to_string(h); };
    if (width != p.Width || height != p.Height)
        return "wrong size: " + size(width, height) + " pixels, the game needs " + size(p.Width, p.Height);
    if (!GlyphsFit(p, width, height)) {
        const PictureSize need = GlyphExtent(p.Font);
        return "too small for its glyphs: " + size(width, height) + " pixels, font " + std::to_string(p.Font) +
               " needs " + size(need.Width, need.Height);
    }
    return {};
}

}  // namespace orbitex::sheets
