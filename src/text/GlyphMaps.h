// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "sheets/GlyphCells.h"

namespace orbitex {

using sheets::FontInfo;
using sheets::FontOf;

// Glyph number of a code page 1252 byte in the small map (fonts 1, 6, 7) and the
// large map (fonts 2..5); 0 is a blank cell that still takes its advance.
inline int16_t SmallGlyph(unsigned char c) { return sheets::kSmallMap[c]; }
inline int16_t LargeGlyph(unsigned char c) { return sheets::kLargeMap[c]; }
// The glyph of byte `c` in font `f`, whichever map it uses.
inline int16_t GlyphOf(const FontInfo& f, unsigned char c) { return sheets::MapOf(f)[c]; }

}  // namespace orbitex
