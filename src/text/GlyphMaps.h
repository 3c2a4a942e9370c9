#pragma once

#include <cstdint>

namespace orbitex {

// Glyph number of a code page 1252 byte in the small map (fonts 1, 6, 7) and the
// large map (fonts 2..5); 0 is a blank cell that still takes its advance.
int16_t SmallGlyph(unsigned char c);
int16_t LargeGlyph(unsigned char c);

struct FontInfo {
    int16_t cell;     // square cell size in the font's picture, 0 = no picture
    int16_t advance;  // distance from one character to the next
    bool large;       // uses the large glyph map
};

// Fonts 1..7; any other number gives a font that draws nothing.
FontInfo FontOf(int font);

}  // namespace orbitex
