// SPDX-License-Identifier: GPL-3.0-or-later
// The contact sheets: one readable PNG per picture the game loads, and one of
// glyph cells per font, each large enough to hold what it shows.
#include "AssetPictures.h"
#include "sheets/GlyphCells.h"
#include "sheets/PictureSheets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace sheets = orbitex::sheets;
using namespace asset_tests;

namespace {

// Bit by bit, not by the table the writer uses.
std::uint32_t Crc32(const Bytes& b, std::size_t at, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = at; i < at + size; ++i) {
        crc ^= b[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

std::uint32_t Be32(const Bytes& b, std::size_t at) {
    return (std::uint32_t(b.at(at)) << 24) | (std::uint32_t(b.at(at + 1)) << 16) | (std::uint32_t(b.at(at + 2)) << 8) |
           b.at(at + 3);
}

struct Png {
    bool ok = false;
    std::string why;
    std::uint32_t width = 0, height = 0;
    Bytes pixels; // the rows as filtered: a filter byte, then R G B per pixel
};

// Reads the PNGs the sheets are written as: RGB, 8 bits, image data in stored
// deflate blocks. Every chunk's CRC and the stream's Adler-32 are checked.
Png ReadPng(const Bytes& b) {
    Png p;
    const Bytes signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 8 || Bytes(b.begin(), b.begin() + 8) != signature) return p.why = "no PNG signature", p;
    Bytes z;
    bool end = false;
    for (std::size_t at = 8; at < b.size() && !end;) {
        if (at + 12 > b.size()) return p.why = "a chunk cut short", p;
        const std::uint32_t size = Be32(b, at);
        const std::string type(b.begin() + std::ptrdiff_t(at + 4), b.begin() + std::ptrdiff_t(at + 8));
        if (at + 12 + size > b.size()) return p.why = type + " cut short", p;
        if (Crc32(b, at + 4, 4 + size) != Be32(b, at + 8 + size)) return p.why = type + ": wrong CRC", p;
        const std::size_t body = at + 8;
        if (type == "IHDR") {
            p.width = Be32(b, body);
            p.height = Be32(b, body + 4);
            if (b[body + 8] != 8 || b[body + 9] != 2 || b[body + 12] != 0) return p.why = "not 8-bit RGB", p;
        } else if (type == "IDAT") {
            z.insert(z.end(), b.begin() + std::ptrdiff_t(body), b.begin() + std::ptrdiff_t(body + size));
        } else if (type == "IEND") {
            end = true;
        }
        at = body + size + 4;
    }
    if (!end) return p.why = "no IEND", p;
    if (z.size() < 6 || (z[0] * 256 + z[1]) % 31 != 0 || (z[0] & 0x0F) != 8) return p.why = "no zlib header", p;
    bool last = false;
    std::size_t at = 2;
    while (!last) {
        if (at + 5 > z.size()) return p.why = "deflate stream cut short", p;
        last = z[at] & 1;
        if ((z[at] >> 1) != 0) return p.why = "a block that is not stored", p;
        const std::size_t n = z[at + 1] | (z[at + 2] << 8), check = z[at + 3] | (z[at + 4] << 8);
        if ((n ^ check) != 0xFFFF) return p.why = "a stored block's length and its complement disagree", p;
        if (at + 5 + n > z.size()) return p.why = "a stored block cut short", p;
        p.pixels.insert(p.pixels.end(), z.begin() + std::ptrdiff_t(at + 5), z.begin() + std::ptrdiff_t(at + 5 + n));
        at += 5 + n;
    }
    std::uint32_t a = 1, s = 0;
    for (std::uint8_t v : p.pixels) {
        a = (a + v) % 65521;
        s = (s + a) % 65521;
    }
    if (at + 4 != z.size() || Be32(z, at) != ((s << 16) | a)) return p.why = "wrong Adler-32", p;
    if (p.pixels.size() != std::size_t(p.height) * (1 + std::size_t(p.width) * 3)) return p.why = "wrong data size", p;
    p.ok = true;
    return p;
}

TEST(ContactSheets, EveryPictureAndEveryFontsGlyphsOnAReadableSheet) {
    const ScratchDir dir;
    const std::string cmd =
        std::string("\"") + ORBITEX_CONTACT_SHEETS_EXE + "\" \"" ORBITEX_RUN_DIR "\" \"" + dir.Path().string() + "\" >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    int files = 0;
    for (const sheets::PictureSheet& s : sheets::kPictures) {
        const std::string name = fs::path(s.Path).stem().string();
        std::vector<std::string> expected{name + ".png"};
        if (s.Font) expected.push_back(name + "-glyphs.png");
        for (const std::string& file : expected) {
            SCOPED_TRACE(file);
            ++files;
            const Png png = ReadPng(ReadAll(dir.Path() / file));
            ASSERT_TRUE(png.ok) << png.why;
            // Every row starts with filter type 0 (none).
            for (std::uint32_t y = 0; y < png.height; ++y)
                EXPECT_EQ(png.pixels[std::size_t(y) * (1 + std::size_t(png.width) * 3)], 0) << "row " << y;
            if (file == name + ".png") {
                // The picture, enlarged where it is small enough, with a title above.
                EXPECT_GT(png.width, std::uint32_t(s.Width)) << "too narrow for the picture";
                EXPECT_GT(png.height, std::uint32_t(s.Height)) << "too low for the picture";
            } else {
                // Ten cells a row, each shown at least twice as large.
                const int cell = sheets::FontOf(s.Font).Cell;
                EXPECT_GE(png.width, std::uint32_t(sheets::kGlyphColumns * cell * 2));
                EXPECT_GE(png.height, std::uint32_t(s.Height * 2));
            }
        }
    }
    int found = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path())) ++found;
    EXPECT_EQ(found, files) << "nothing else in the folder";
}

TEST(ContactSheets, AMissingPictureIsAnErrorNotAnEmptySheet) {
    const ScratchDir dir;
    const std::string cmd = std::string("\"") + ORBITEX_CONTACT_SHEETS_EXE + "\" \"" + (dir.Path() / "no-run").string() +
                            "\" \"" + (dir.Path() / "sheets").string() + "\" 2>/dev/null";
    EXPECT_NE(std::system(cmd.c_str()), 0);
}

} // namespace
