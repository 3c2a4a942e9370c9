// Which character each glyph cell of the two font maps shows (Unicode code
// points; 0 = the cell is not used and stays transparent).
#pragma once

#include <array>
#include <cstdint>

namespace assets {

inline constexpr int kSmallGlyphs = 60;
inline constexpr int kLargeGlyphs = 80;

// Glyph number g (1-based) is entry g - 1.
inline constexpr std::array<char32_t, kSmallGlyphs> kSmallCells = {
    U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'Ä', U'Ö', U'Ü', U'.',
    U',', U';', U':', U'-', U'_', U'!', U'?', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8',
    U'9', U'0', U'+', U'/', U'\\', U'[', U']', U'=', U'*', U' ', U'<', U'>', U'b', U'c', U'd',
};

inline constexpr std::array<char32_t, kLargeGlyphs> kLargeCells = {
    U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O', U'P',
    U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'0', U'1', U'2', U'3', U'4', U'5',
    U'6', U'7', U'8', U'9', U'Ä', U'Ö', U'Ü', U'?', U'!', U'.', U':', U';', U'=', U'*', U'&', U'\\',
    U'/', U'€', U'-', U'_', U'(', U')', U'<', U'>', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i',
    U'j', U'k', U'l', U'm', U'n', U'o', U'p', U'q', U'r', 0,    U't', 0,    U'v', 0,    U'@', U',',
};

} // namespace assets
