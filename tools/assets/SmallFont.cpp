// SPDX-License-Identifier: GPL-3.0-or-later
// The three 7-pixel fonts: one hand-drawn 5 × 7 pixel alphabet in three inks.
#include "Assets.h"
#include "SmallGlyphs.h"
#include "sheets/GlyphCells.h"
#include "sheets/PictureSheets.h"

#include <stdexcept>

namespace assets {

namespace sheets = orbitex::sheets;

Canvas SmallFont(SmallLook look) {
    // Ink per row: a touch lighter at the top, like the large fonts.
    Colour top{}, bottom{};
    switch (look) {
    case SmallLook::Green: top = Rgb(0x9CFF9C); bottom = Rgb(0x38E058); break;
    case SmallLook::DarkGreen: top = Rgb(0x40B850); bottom = Rgb(0x24883A); break;
    case SmallLook::Plain: top = Rgb(0xFFFFFF); bottom = Rgb(0xC8D2DC); break;
    // Grey with a hint of the panel's blue: legible, but plainly switched off.
    case SmallLook::Dim: top = Rgb(0x7C8494); bottom = Rgb(0x5A6270); break;
    }
    constexpr int cell = sheets::kSmallCell, columns = sheets::kGlyphColumns;
    static_assert(kPixelGlyphLeft + kPixelGlyphWidth <= cell && kPixelGlyphHeight <= cell);
    Canvas c(columns * cell, sheets::kSmallRows * cell);
    for (int g = 0; g < sheets::kSmallGlyphs; ++g) {
        const PixelGlyph* glyph = FindPixelGlyph(sheets::kSmallCells[std::size_t(g)]);
        if (!glyph) throw std::logic_error("the small alphabet has no pattern for a cell of the map");
        const int x0 = (g % columns) * cell + kPixelGlyphLeft, y0 = (g / columns) * cell;
        for (int y = 0; y < kPixelGlyphHeight; ++y)
            for (int x = 0; x < kPixelGlyphWidth; ++x)
                if (glyph->rows[std::size_t(y)][std::size_t(x)] == '#')
                    c.Set(x0 + x, y0 + y, Mix(top, bottom, float(y) / float(kPixelGlyphHeight - 1)));
    }
    return c;
}

Canvas NarrowDigits() {
    // The rating numbers' green, the same ink per row as the small font.
    const Colour top = Rgb(0x9CFF9C), bottom = Rgb(0x38E058);
    constexpr int cell = sheets::kSmallCell, columns = sheets::kGlyphColumns;
    static_assert(kNarrowDigitWidth == sheets::kNarrowDigitWidth && kNarrowDigitWidth <= cell);
    Canvas c(columns * cell, sheets::kSmallRows * cell);
    for (int g = 0; g < sheets::kSmallGlyphs; ++g) {
        const NarrowGlyph* glyph = FindNarrowDigit(sheets::kSmallCells[std::size_t(g)]);
        if (!glyph) continue; // only the digits have ink
        const int x0 = (g % columns) * cell, y0 = (g / columns) * cell;
        for (int y = 0; y < kPixelGlyphHeight; ++y)
            for (int x = 0; x < kNarrowDigitWidth; ++x)
                if (glyph->rows[std::size_t(y)][std::size_t(x)] == '#')
                    c.Set(x0 + x, y0 + y, Mix(top, bottom, float(y) / float(kPixelGlyphHeight - 1)));
    }
    return c;
}

} // namespace assets
