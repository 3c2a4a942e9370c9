// SPDX-License-Identifier: GPL-3.0-or-later
// orbitex-contact-sheets: every picture the game loads, enlarged for review by
// eye, and each font's glyph cells with their characters written under them.
//
//   orbitex-contact-sheets RUN_DIR OUT_DIR
//
// Writes OUT_DIR/NAME.png for each picture RUN_DIR/res/.../NAME.bmp, and
// OUT_DIR/NAME-glyphs.png for each font. Transparent (key) pixels show as a
// checkerboard. Labels are written in the small fonts' own pixel alphabet, so
// the sheets need no font from outside.
#include "Canvas.h"
#include "SmallGlyphs.h"
#include "sheets/GlyphCells.h"
#include "sheets/PictureSheets.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace sheets = orbitex::sheets;
using assets::Picture;

namespace {

struct Rgb8 {
    std::uint8_t r, g, b;
};
constexpr Rgb8 kBackdrop{0x20, 0x20, 0x24}, kCheckDark{0x34, 0x34, 0x3A}, kCheckLight{0x48, 0x48, 0x50};
constexpr Rgb8 kTitle{0xE8, 0xE8, 0xE8}, kLabel{0x9C, 0xE8, 0x9C}, kNumber{0x90, 0x98, 0xA8};
constexpr int kMargin = 16;

Picture Blank(int width, int height) {
    Picture p{width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 3)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.Put(x, y, kBackdrop.r, kBackdrop.g, kBackdrop.b);
    return p;
}

void Dot(Picture& p, int x, int y, Rgb8 c) {
    if (x >= 0 && y >= 0 && x < p.width && y < p.height) p.Put(x, y, c.r, c.g, c.b);
}

// The alphabet is capitals: other letters are written as capitals.
char32_t Drawable(char32_t c) {
    if (assets::FindPixelGlyph(c)) return c;
    if (c >= U'a' && c <= U'z') return c - U'a' + U'A';
    return U'?';
}

constexpr int TextWidth(std::size_t chars, int scale) {
    return int(chars) * (assets::kPixelGlyphWidth + 1) * scale;
}
constexpr int TextHeight(int scale) { return assets::kPixelGlyphHeight * scale; }

void Text(Picture& p, int x, int y, const std::u32string& text, int scale, Rgb8 c) {
    for (char32_t ch : text) {
        const assets::PixelGlyph* g = assets::FindPixelGlyph(Drawable(ch));
        for (int gy = 0; gy < assets::kPixelGlyphHeight; ++gy)
            for (int gx = 0; gx < assets::kPixelGlyphWidth; ++gx)
                if (g->rows[std::size_t(gy)][std::size_t(gx)] == '#')
                    for (int sy = 0; sy < scale; ++sy)
                        for (int sx = 0; sx < scale; ++sx) Dot(p, x + gx * scale + sx, y + gy * scale + sy, c);
        x += (assets::kPixelGlyphWidth + 1) * scale;
    }
}

std::u32string Ascii(const std::string& s) { return std::u32string(s.begin(), s.end()); }

// What a glyph cell is labelled with: its character when the alphabet can
// write it, else its code point.
std::u32string CharacterLabel(char32_t c) {
    if (c == 0) return U"--";
    if (c == U' ') return U"SPACE";
    if (assets::FindPixelGlyph(c)) return std::u32string(1, c);
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
    return Ascii(code);
}

// A w × h box of src from (sx, sy), enlarged `scale` times at (x, y) of out;
// key pixels become the checkerboard.
void Enlarged(Picture& out, int x, int y, const Picture& src, int sx, int sy, int w, int h, int scale,
              std::uint16_t key) {
    for (int py = 0; py < h * scale; ++py)
        for (int px = 0; px < w * scale; ++px) {
            const std::size_t i = (std::size_t(sy + py / scale) * std::size_t(src.width) + std::size_t(sx + px / scale)) * 3;
            const std::uint8_t r = src.rgb[i], g = src.rgb[i + 1], b = src.rgb[i + 2];
            if (assets::To565(r, g, b) == key) {
                Dot(out, x + px, y + py, ((x + px) / 4 + (y + py) / 4) % 2 ? kCheckLight : kCheckDark);
            } else {
                Dot(out, x + px, y + py, Rgb8{r, g, b});
            }
        }
}

// The grid a sheet is cut by, for numbering its columns and rows: the states
// and markings of the cell sheets, the 3D sheet's blocks and states, and so on.
struct Grid {
    int width = 0, height = 0; // 0: no grid
};

Grid GridOf(const sheets::PictureSheet& s) {
    switch (s.Kind) {
    case sheets::kCellKind:
        if (s.Number == sheets::k3DImage) return {sheets::k3DBlock, sheets::k3DRow};
        return {sheets::kCellSheets[s.Number].Cell, sheets::kCellSheets[s.Number].Cell};
    case sheets::kRatingBallKind: return {sheets::kRatingBall, sheets::kRatingBall};
    case sheets::kButtonKind: return {sheets::kButtonWidth, sheets::kButtonHeight};
    default: return {};
    }
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// The picture enlarged, numbered along its grid, with a 1:1 copy beside it.
Picture PictureSheet(const sheets::PictureSheet& s, const Picture& src) {
    const int scale = std::clamp(std::min(1200 / src.width, 1800 / src.height), 1, 8);
    const Grid grid = GridOf(s);
    const int labels = grid.width ? TextWidth(2, 2) + 8 : 0; // room for row numbers
    const int top = kMargin + TextHeight(2) + 12 + (grid.width ? TextHeight(2) + 8 : 0);
    const int left = kMargin + labels;
    // A picture too large to enlarge is shown once.
    const int width = left + src.width * scale + kMargin + (scale > 1 ? src.width + kMargin : 0);
    const int height = std::max(top + src.height * scale, top + src.height) + kMargin;
    Picture out = Blank(width, height);
    const std::uint16_t key = sheets::KeyOf(s);
    Text(out, kMargin, kMargin,
         Ascii(Upper(s.Path) + "  " + std::to_string(src.width) + " X " + std::to_string(src.height) +
               (scale > 1 ? "  SHOWN " + std::to_string(scale) + " TIMES, AND 1:1" : "")),
         2, kTitle);
    if (grid.width) {
        for (int c = 0; c * grid.width < src.width; ++c)
            Text(out, left + c * grid.width * scale, top - TextHeight(2) - 6, Ascii(std::to_string(c + 1)), 2, kNumber);
        for (int r = 0; r * grid.height < src.height; ++r)
            Text(out, kMargin, top + r * grid.height * scale, Ascii(std::to_string(r + 1)), 2, kNumber);
    }
    Enlarged(out, left, top, src, 0, 0, src.width, src.height, scale, key);
    if (scale > 1) Enlarged(out, left + src.width * scale + kMargin, top, src, 0, 0, src.width, src.height, 1, key);
    return out;
}

// Every glyph cell of a font enlarged, with its glyph number and character under it.
Picture GlyphSheet(const sheets::PictureSheet& s, const Picture& src) {
    const sheets::FontInfo font = sheets::FontOf(s.Font);
    const std::vector<char32_t> cells =
        font.Marks   ? std::vector<char32_t>(sheets::kMarkCells.begin(), sheets::kMarkCells.end())
        : font.Large ? std::vector<char32_t>(sheets::kLargeCells.begin(), sheets::kLargeCells.end())
                     : std::vector<char32_t>(sheets::kSmallCells.begin(), sheets::kSmallCells.end());
    const int cell = font.Cell, scale = std::max(2, 90 / cell);
    const int columnWidth = std::max(cell * scale, TextWidth(6, 2)) + 16;
    const int rowHeight = cell * scale + 6 + 2 * (TextHeight(2) + 4) + 12;
    const int columns = sheets::kGlyphColumns, rows = (int(cells.size()) + columns - 1) / columns;
    const int top = kMargin + TextHeight(2) + 16;
    Picture out = Blank(2 * kMargin + columns * columnWidth, top + rows * rowHeight + kMargin);
    Text(out, kMargin, kMargin,
         Ascii(Upper(s.Path) + "  FONT " + std::to_string(s.Font) + "  CELL " + std::to_string(cell) + "  ADVANCE " +
               std::to_string(font.Advance)),
         2, kTitle);
    for (std::size_t g = 0; g < cells.size(); ++g) {
        const int column = int(g) % columns, row = int(g) / columns;
        const int x = kMargin + column * columnWidth, y = top + row * rowHeight;
        Enlarged(out, x, y, src, column * cell, row * cell, cell, cell, scale, sheets::KeyOf(s));
        const int below = y + cell * scale + 6;
        Text(out, x, below, Ascii(std::to_string(g + 1)), 2, kNumber);
        Text(out, x, below + TextHeight(2) + 4, CharacterLabel(cells[g]), 2, kLabel);
    }
    return out;
}

std::vector<std::uint8_t> ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    if (!f) throw std::runtime_error("cannot read " + p.string());
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(f), {});
}

void Write(const fs::path& p, const Picture& picture) {
    const std::vector<std::uint8_t> bytes = assets::EncodePng(picture);
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    f.close();
    if (!f) throw std::runtime_error("cannot write " + p.string());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: orbitex-contact-sheets RUN_DIR OUT_DIR\n";
        return 2;
    }
    const fs::path run = argv[1], out = argv[2];
    try {
        fs::create_directories(out);
        for (const sheets::PictureSheet& s : sheets::kPictures) {
            const Picture src = assets::DecodeBmp(ReadAll(run / s.Path));
            if (src.width != s.Width || src.height != s.Height)
                throw std::runtime_error(std::string(s.Path) + " is not of the size the game cuts it at");
            const std::string name = fs::path(s.Path).stem().string();
            Write(out / (name + ".png"), PictureSheet(s, src));
            if (s.Font) Write(out / (name + "-glyphs.png"), GlyphSheet(s, src));
        }
    } catch (const std::exception& e) {
        std::cerr << "orbitex-contact-sheets: " << e.what() << "\n";
        return 1;
    }
    std::cout << "contact sheets in " << out.string() << "\n";
    return 0;
}
