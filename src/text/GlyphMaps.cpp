/*
 * Turns a code page 1252 byte into a glyph number and a font number into its measures. Two tables
 * of 256 numbers, one for the small fonts and one for the large, are built at compile time from
 * runs of letters and digits plus a list of extra characters, so a lookup is one array access. A
 * byte that no run or list names stays 0, the blank. The Large flag from FontOf tells the caller
 * which of the two tables belongs to a font.
 */
#include "text/GlyphMaps.h"

#include <array>
#include <cstddef>

namespace orbitex {

namespace {

struct Entry {
    unsigned char c;
    int16_t glyph;
};

// Letters and 1 to 9 are runs, so the large '5' is 28 + 5 - 1 = 32. Zero has its own number
// because it follows the 9 in the small map (47 after 46) but precedes the 1 in the large one (27
// before 28).
template <std::size_t N>
constexpr std::array<int16_t, 256> Build(const Entry (&entries)[N], int16_t upperFirst, int16_t digitOne, int16_t zero) {
    std::array<int16_t, 256> map{};
    for (int i = 0; i < 26; ++i) map['A' + i] = static_cast<int16_t>(upperFirst + i);
    for (int i = 1; i <= 9; ++i) map['0' + i] = static_cast<int16_t>(digitOne + i - 1);
    map['0'] = zero;
    // Written last, so an extra entry would override a letter or digit.
    for (const Entry& e : entries) map[e.c] = e.glyph;
    return map;
}

// Lower case b, c and d are the only small letters here with a glyph; the others come out blank.
constexpr Entry kSmallExtra[] = {
    {0xC4, 27}, {0xD6, 28}, {0xDC, 29},                                                      // Ä Ö Ü
    {'.', 30},  {',', 31},  {';', 32},  {':', 33}, {'-', 34}, {'_', 35}, {'!', 36}, {'?', 37},  //
    {'+', 48},  {'/', 49},  {'\\', 50}, {'[', 51}, {']', 52}, {'=', 53}, {'*', 54},             //
    {' ', 55},  {'<', 56},  {'>', 57},  {'b', 58}, {'c', 59}, {'d', 60},
};

constexpr Entry kLargeExtra[] = {
    {0xC4, 37}, {0xD6, 38}, {0xDC, 39},                                                       // Ä Ö Ü
    {'?', 40},  {'!', 41},  {'.', 42},  {':', 43}, {';', 44}, {'=', 45}, {'*', 46}, {'&', 47},  //
    {'\\', 48}, {'/', 49},  {0x80, 50},                                                       // € is byte 80 hex
    {'-', 51},  {'_', 52},  {'(', 53},  {')', 54}, {'<', 55}, {'>', 56},                        //
    {'t', 75},  {'v', 77},  {'@', 79},  {',', 80},
};

constexpr std::array<int16_t, 256> kSmall = Build(kSmallExtra, 1, 38, 47);

constexpr std::array<int16_t, 256> BuildLarge() {
    std::array<int16_t, 256> map = Build(kLargeExtra, 1, 28, 27);
    // Fills 57 for 'b' up to 73 for 'r'. Of the letters after that, only 't' and 'v' have a glyph,
    // from the list above.
    for (int c = 'b'; c <= 'r'; ++c) map[c] = static_cast<int16_t>(57 + (c - 'b'));
    return map;
}
constexpr std::array<int16_t, 256> kLarge = BuildLarge();

}  // namespace

int16_t SmallGlyph(unsigned char c) { return kSmall[c]; }
int16_t LargeGlyph(unsigned char c) { return kLarge[c]; }

FontInfo FontOf(int font) {
    switch (font) {
        case 1:
        case 6:
        case 7:
            return {7, 8, false};
        case 2:
        case 4:
            return {15, 15, true};
        case 3:
            return {30, 40, true};
        case 5:
            return {0, 15, true};
        // An unknown font gets zeros; CellOf takes a cell size of 0 as nothing to draw.
        default:
            return {0, 0, false};
    }
}

}  // namespace orbitex
