// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fonts: which character each glyph cell shows, the cell sizes and advances,
// and the byte-to-glyph maps the game's text uses, all derived from the one list
// of cells that the font generator draws.

#include <array>
#include <cstdint>

namespace orbitex::sheets {

// Font numbers as the pages use them.
enum Font : int16_t {
    kFontGreen = 1,       // 7-pixel letters, bright green
    kFontLargeGreen = 2,  // 15-pixel letters
    kFontLargeGold = 3,   // 30-pixel letters
    kFontLargeIce = 4,    // 15-pixel letters
    kFontNoPicture = 5,   // advances like 2 and 4 but draws nothing
    kFontDarkGreen = 6,   // 7-pixel letters, dark green
    kFontPlain = 7,       // 7-pixel letters, pale
    kFontDim = 8,         // 7-pixel letters, grey: what does nothing now
    kFontDigits = 9,      // digits only, 3 pixels wide: a two-digit count in its rating ball
    kFontMarks = 10,      // small pictures instead of letters (see MarkGlyph)
};
constexpr int kFontCount = 10;

struct FontInfo {
    int16_t Cell;         // square cell size in the font's picture, 0 = no picture
    int16_t Advance;      // distance from one character to the next
    bool Large;           // uses the large glyph map
    bool DigitsOnly = false;  // of the small map's cells, only the digits hold ink
    bool Marks = false;       // uses the marks' map (kMarkMap)
};

// The narrow digits: 3 pixels wide in the left of their cell, 2 apart, so that
// a pair is 8 pixels wide.
constexpr int16_t kNarrowDigitWidth = 3;
constexpr int16_t kNarrowDigitAdvance = 5;

// Fonts 1..10; any other number gives a font that draws nothing.
constexpr FontInfo FontOf(int font) {
    switch (font) {
        case kFontGreen:
        case kFontDarkGreen:
        case kFontPlain:
        case kFontDim:
            return {7, 8, false};
        case kFontDigits:
            return {7, kNarrowDigitAdvance, false, true};
        case kFontLargeGreen:
        case kFontLargeIce:
            return {15, 15, true};
        case kFontLargeGold:
            return {30, 40, true};
        case kFontNoPicture:
            return {0, 15, true};
        case kFontMarks:
            return {9, 9, false, false, true};
        default:
            return {0, 0, false};
    }
}

constexpr int kSmallGlyphs = 60;
constexpr int kLargeGlyphs = 80;

// Glyph number g (1-based) shows entry g - 1 (Unicode; 0 = a cell no
// character maps to, left transparent).
constexpr std::array<char32_t, kSmallGlyphs> kSmallCells = {
    U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'Ä', U'Ö', U'Ü', U'.',
    U',', U';', U':', U'-', U'_', U'!', U'?', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8',
    U'9', U'0', U'+', U'/', U'\\', U'[', U']', U'=', U'*', U' ', U'<', U'>', U'b', U'c', U'd',
};

constexpr std::array<char32_t, kLargeGlyphs> kLargeCells = {
    U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O', U'P',
    U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'0', U'1', U'2', U'3', U'4', U'5',
    U'6', U'7', U'8', U'9', U'Ä', U'Ö', U'Ü', U'?', U'!', U'.', U':', U';', U'=', U'*', U'&', U'\\',
    U'/', U'€', U'-', U'_', U'(', U')', U'<', U'>', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i',
    U'j', U'k', U'l', U'm', U'n', U'o', U'p', U'q', U'r', 0,    U't', 0,    U'v', 0,    U'@', U',',
};

// The code page 1252 byte of a character the fonts hold (only € lies outside Latin-1).
constexpr int Cp1252Byte(char32_t c) { return c == U'€' ? 0x80 : c < 0x100 ? static_cast<int>(c) : -1; }

template <std::size_t N>
constexpr std::array<int16_t, 256> GlyphMap(const std::array<char32_t, N>& cells) {
    std::array<int16_t, 256> map{};
    for (std::size_t i = 0; i < N; ++i) {
        const int byte = cells[i] == 0 ? -1 : Cp1252Byte(cells[i]);
        if (byte >= 0) map[static_cast<std::size_t>(byte)] = static_cast<int16_t>(i + 1);
    }
    return map;
}

// Glyph number of a code page 1252 byte; 0 is a blank that still takes its advance.
inline constexpr std::array<int16_t, 256> kSmallMap = GlyphMap(kSmallCells);
inline constexpr std::array<int16_t, 256> kLargeMap = GlyphMap(kLargeCells);

// The marks font: 9-pixel pictures that stand among the small letters (a row
// of text is 7 pixels high; a mark queued one pixel above the text's Y is
// centred on it). In a string for this font, glyph g is the byte '@' + g, so
// that a dump of the queue stays printable: a ball of colour c is 'A' - 1 + c.
enum MarkGlyph : uint8_t {
    // Glyphs 1..12: a small ball of colour 1 (the empty hole) .. 12, each with
    // its colour's symbol, as the board's balls have.
    kMarkGold = 13,          // the rating metals, small
    kMarkSilver = 14,
    kMarkBronze = 15,
    kMarkCouldNotWin = 16,   // an attempt that could no longer have been the code
    kMarkAbout = 17,         // "about": an estimate follows
    kMarkPlayerPoint = 18,   // the review's chart: the player's count after an attempt
    kMarkCoachPoint = 19,    // the codes the coach's choice would have left
    kMarkPlayerTrace = 20,   // a dot of the player's line
    kMarkCoachTrace = 21,    // a dot of the coach's line
    kMarkBoundPoint = 22,    // the player's count where only a lower bound is known
    kMarkAxis = 23,          // a dot of the chart's axes
    kMarkAtLeast = 24,       // "at least": a lower bound follows
};
constexpr int kMarkGlyphs = 24;
constexpr int kMarkRows = (kMarkGlyphs + 9) / 10;
// The point a chart mark stands for is the middle of its cell.
constexpr int16_t kMarkMiddle = 4;

// What each mark cell shows, for the tests and the contact sheets: code points
// of the private use area, one per glyph.
constexpr std::array<char32_t, kMarkGlyphs> kMarkCells = [] {
    std::array<char32_t, kMarkGlyphs> cells{};
    for (int g = 0; g < kMarkGlyphs; ++g) cells[static_cast<std::size_t>(g)] = 0xE001 + static_cast<char32_t>(g);
    return cells;
}();

inline constexpr std::array<int16_t, 256> kMarkMap = [] {
    std::array<int16_t, 256> map{};
    for (int g = 1; g <= kMarkGlyphs; ++g) map[static_cast<std::size_t>('@' + g)] = static_cast<int16_t>(g);
    return map;
}();

// The byte that shows mark glyph `g`.
constexpr char MarkByte(int g) { return static_cast<char>('@' + g); }

// The byte-to-glyph map a font uses.
constexpr const std::array<int16_t, 256>& MapOf(const FontInfo& f) {
    return f.Marks ? kMarkMap : f.Large ? kLargeMap : kSmallMap;
}

}  // namespace orbitex::sheets
