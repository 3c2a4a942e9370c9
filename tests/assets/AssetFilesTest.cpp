// SPDX-License-Identifier: GPL-3.0-or-later
// The generated files, read back as the game will read them.
#include "AssetPictures.h"
#include "platform/EmbeddedWaves.h"
#include "sheets/GlyphCells.h"
#include "sheets/LowscoreRecord.h"
#include "sheets/PictureSheets.h"
#include "sheets/WaveSheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
namespace sheets = orbitex::sheets;
using namespace asset_tests;

namespace {

// True when the w by h rectangle whose top left corner is (x0, y0) holds nothing but the key
// colour; a rectangle without area counts as empty. Picture::At does not check its range, so the
// caller has to make sure that the rectangle lies inside the picture.
bool RectEmpty(const Picture& p, int x0, int y0, int w, int h, std::uint16_t key) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (p.At(x, y) != key) return false;
    return true;
}

// The sheet the game loads from `file`.
const sheets::PictureSheet& SheetOf(std::string_view file) {
    for (const sheets::PictureSheet& s : sheets::kPictures)
        if (file == s.Path) return s;
    // GoogleTest reports the exception as a failure and ends the test, so a path that matches no
    // table entry cannot pass unnoticed.
    throw std::invalid_argument("no sheet " + std::string(file));
}

// A pixel of each picture that must be transparent; -1: the picture has none.
struct KeyPixel {
    // Has to equal the Path of a sheet character for character, because SheetOf looks it up by
    // that.
    std::string_view file;
    // Counted from the top left corner: Load has already turned the bottom-up rows around.
    int x, y;
};

const KeyPixel kKeyPixels[] = {
    {"res/schriftz/font1gruen.bmp", 0, 0}, {"res/schriftz/font1dgruen.bmp", 0, 0}, {"res/schriftz/font1.bmp", 0, 0},
    {"res/schriftz/font2gruen.bmp", 0, 0}, {"res/schriftz/font3.bmp", 0, 0},       {"res/schriftz/font5.bmp", 0, 0},
    {"res/layouts/layout2.bmp", 100, 300}, {"res/layouts/knoepfe2.bmp", 0, 0},     {"res/felder/feld4x8.bmp", 0, 0},
    {"res/felder/feld5x12.bmp", 0, 0},     {"res/felder/feld7x20.bmp", 0, 0},      {"res/felder/feld8x24.bmp", 0, 0},
    {"res/felder/alle3D2.bmp", 0, 0},      {"res/felder/bewert.bmp", 0, 0},        {"res/hgs/hg3.bmp", -1, -1},
    {"res/schriftz/font1grau.bmp", 0, 0},  {"res/schriftz/ziffern.bmp", 0, 0},     {"res/schriftz/zeichen.bmp", 0, 0},
};

TEST(AssetPictures, SizeKeyAndNoAccidentalKeyPixels) {
    // A picture added to the table of sheets fails here until it gets a row in kKeyPixels.
    ASSERT_EQ(std::size(kKeyPixels), std::size_t(sheets::kPictureCount)) << "every picture the game loads";
    for (const KeyPixel& c : kKeyPixels) {
        SCOPED_TRACE(c.file);
        const sheets::PictureSheet& sheet = SheetOf(c.file);
        const std::uint16_t key = sheets::KeyOf(sheet);
        const Picture p = Load(sheet.Path);
        // Load gives back a 0 by 0 picture when it cannot read the file, and this stops the test
        // before a pixel is read from it.
        ASSERT_EQ(p.width, sheet.Width);
        ASSERT_EQ(p.height, sheet.Height);
        int keyPixels = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (p.At(x, y) == key) {
                    // The 16-bit conversion drops the low three bits of red and blue and the low
                    // two of green. So 0x070307 becomes 0x0000 and 0xF803F8 becomes 0xF81F, both
                    // keys, though neither was painted as one. The raw colour tells them from true
                    // black and magenta.
                    ++keyPixels;
                    // Whatever turns transparent in 16 bits must have been meant to.
                    ASSERT_EQ(p.RawAt(x, y), key == kMagenta ? 0xFF00FFu : 0u) << "near-key pixel at " << x << "," << y;
                }
        if (c.x < 0) {
            EXPECT_EQ(keyPixels, 0) << "a background has no holes";
        } else {
            EXPECT_EQ(p.At(c.x, c.y), key);
        }
    }
}

struct FontCase {
    const char* file;
    std::set<int> blank; // glyph numbers whose cells stay empty
};

TEST(AssetFonts, EveryMappedGlyphIsDrawnAndUnusedCellsStayEmpty) {
    // Small map: the space is a blank of its own. Large map: s, u and w are not mapped.
    // The narrow digits draw only the small map's digits, glyphs 38 to 47.
    std::set<int> notDigits;
    // Leaves out 38 to 47, so ziffern.bmp must draw those ten glyphs and keep each other cell
    // blank.
    for (int g = 1; g <= sheets::kSmallGlyphs; ++g)
        if (g < 38 || g > 47) notDigits.insert(g);
    const FontCase cases[] = {
        {"res/schriftz/font1gruen.bmp", {55}},    {"res/schriftz/font1dgruen.bmp", {55}},
        {"res/schriftz/font1.bmp", {55}},         {"res/schriftz/font2gruen.bmp", {74, 76, 78}},
        {"res/schriftz/font5.bmp", {74, 76, 78}}, {"res/schriftz/font3.bmp", {74, 76, 78}},
        {"res/schriftz/font1grau.bmp", {55}},     {"res/schriftz/ziffern.bmp", notDigits},
    };
    for (const FontCase& f : cases) {
        SCOPED_TRACE(f.file);
        const sheets::FontInfo font = sheets::FontOf(SheetOf(f.file).Font);
        const int cell = font.Cell, columns = sheets::kGlyphColumns;
        const int glyphs = font.Large ? sheets::kLargeGlyphs : sheets::kSmallGlyphs;
        const Picture p = Load(f.file);
        ASSERT_EQ(p.width, columns * cell);
        // The glyph count is rounded up to full rows before it is multiplied by the cell size:
        // with 10 columns, 55 glyphs would need (55 + 9) / 10 = 6 rows. A taller picture is
        // allowed, a shorter one would let the loop below read past its end.
        ASSERT_GE(p.height, (glyphs + columns - 1) / columns * cell);
        for (int g = 1; g <= glyphs; ++g) {
            // Glyph numbers start at 1 and run along the rows. With 10 columns, glyph 11 has (11 -
            // 1) % 10 = 0 and (11 - 1) / 10 = 1, the first cell of the second row.
            const int x0 = (g - 1) % columns * cell, y0 = (g - 1) / columns * cell;
            // Checks both directions at once: a glyph listed as blank must be all key, and one not
            // listed must have at least one pixel of ink.
            EXPECT_EQ(RectEmpty(p, x0, y0, cell, cell, kMagenta), f.blank.count(g) == 1) << "glyph " << g;
        }
    }
}

TEST(AssetFonts, SmallGlyphsAreSingleInkPerRow) {
    // Hand-drawn pixels, no anti-aliasing: each row of a glyph has one colour.
    for (const char* file : {"res/schriftz/font1gruen.bmp", "res/schriftz/font1dgruen.bmp", "res/schriftz/font1.bmp",
                             "res/schriftz/font1grau.bmp", "res/schriftz/ziffern.bmp"}) {
        SCOPED_TRACE(file);
        const Picture p = Load(file);
        for (int y = 0; y < p.height; ++y) {
            // Collected over the full width of the picture, so glyphs that stand side by side must
            // share the ink of a row too. The ink may change from one row to the next, and a row
            // without ink gives an empty set, hence at most one.
            std::set<std::uint16_t> inks;
            for (int x = 0; x < p.width; ++x)
                if (p.At(x, y) != kMagenta) inks.insert(p.At(x, y));
            EXPECT_LE(inks.size(), 1u) << "row " << y;
        }
    }
}

TEST(AssetCells, EverySheetCellHoldsABallOrHoleOnTransparentCornersButTheFocus) {
    // One column per state: the empty hole and the colours of the sheet's modes.
    int sheetCount = 0;
    for (const sheets::PictureSheet& sheet : sheets::kPictures) {
        // The 3D picture is laid out in slices instead of square cells; the test after this one
        // measures it.
        if (sheet.Kind != sheets::kCellKind || sheet.Number == sheets::k3DImage) continue;
        ++sheetCount;
        SCOPED_TRACE(sheet.Path);
        const int size = sheets::kCellSheets[sheet.Number].Cell, states = sheets::kCellSheets[sheet.Number].Columns;
        const Picture p = Load(sheet.Path);
        ASSERT_EQ(p.width, size * states);
        ASSERT_EQ(p.height, size * sheets::kCellMarkings);
        for (int piece = 0; piece < sheets::kCellMarkings; ++piece)
            for (int state = 0; state < states; ++state) {
                const int x0 = state * size, y0 = piece * size;
                // The middle of a cell must be drawn for the empty hole as well as for the balls,
                // in each marking.
                EXPECT_NE(p.At(x0 + size / 2, y0 + size / 2), kBlack) << "piece " << piece + 1 << " state " << state + 1;
                // The keys' focus is the one marking that reaches out into the corners.
                const bool focus = piece + 1 == sheets::kCellMarkings;
                // Compares two truths: the corner is drawn exactly when the marking is the last
                // one, so a focus that misses the corners fails just as a ball that spills into
                // them does.
                EXPECT_EQ(p.At(x0, y0) != kBlack, focus) << "piece " << piece + 1;
                EXPECT_EQ(p.At(x0 + size - 1, y0 + size - 1) != kBlack, focus) << "piece " << piece + 1;
            }
    }
    // Without this count the test would pass even if the filter above let no sheet through.
    EXPECT_EQ(sheetCount, 4);
}

TEST(AssetCells, ThreeDSlicesShrinkWithDepth) {
    const Picture p = Load("res/felder/alle3D2.bmp");
    const int row = sheets::k3DRow;
    ASSERT_EQ(p.height, sheets::k3DStates * row);
    for (int piece = 0; piece < sheets::k3DBlocks; ++piece)
        for (int state = 0; state < sheets::k3DStates; ++state) {
            // A start value meant to lie above the first slice's count, so that slice 1 has
            // nothing to be narrower than.
            int previous = 1000;
            for (int slice = 1; slice <= 5; ++slice) {
                // The span is relative to the left edge of its block, with Start inside and End
                // just outside; slices are numbered from 1.
                const sheets::SliceSpan s = sheets::kSlices[slice];
                const int left = piece * sheets::k3DBlock + s.Start, right = piece * sheets::k3DBlock + s.End;
                const int cy = state * row + row / 2;
                // Pixels lie in one row-by-row array, so an x beyond the width would silently read
                // from the next row.
                ASSERT_LE(right, p.width) << "slice " << slice << " lies inside the picture";
                int drawn = 0;
                for (int x = left; x < right; ++x) drawn += p.At(x, cy) != kBlack;
                EXPECT_GT(drawn, 0);
                // Slice 5 has to lie inside the picture and show something, but its width is not
                // compared with that of slice 4.
                if (slice < 5) {
                    EXPECT_LT(drawn, previous) << "piece " << piece + 1 << " state " << state + 1 << " slice " << slice;
                    previous = drawn;
                }
            }
        }
}

TEST(AssetLayout, PanelsWhereTextSitsAndHolesWhereTheBoardShows) {
    const Picture p = Load("res/layouts/layout2.bmp");
    struct Point {
        int x, y;
        bool solid;
        const char* what;
    };
    // One probe pixel for each place, in picture coordinates; solid means that it is not the black
    // key.
    const Point points[] = {
        {60, 90, true, "mode menu"},        {700, 100, true, "lowscore summary"},
        {400, 150, true, "attempt row"},     {400, 43, true, "button row"},
        {400, 540, true, "title line"},      {400, 558, true, "credit line"},
        {47, 520, true, "page buttons"},     {753, 570, true, "sound and tips"},
        {400, 300, true, "dialog frame"},    {400, 189, false, "rating balls under the top strip"},
        {400, 495, false, "palette"},        {240, 485, false, "palette, left end"},
        {560, 505, false, "palette, right end"}, {100, 300, false, "board"},
    };
    for (const Point& pt : points) EXPECT_EQ(p.At(pt.x, pt.y) != kBlack, pt.solid) << pt.what;
}

TEST(AssetLayout, ButtonsHaveSixLooksInThreeStates) {
    const Picture p = Load("res/layouts/knoepfe2.bmp");
    const int w = sheets::kButtonWidth, h = sheets::kButtonHeight, states = sheets::kButtonStates;
    // The loops below follow the constants, so these two lines pin the numbers themselves.
    ASSERT_EQ(sheets::kButtonLooks, 6);
    ASSERT_EQ(states, 3);
    for (int look = 0; look < sheets::kButtonLooks; ++look) {
        std::set<std::uint16_t> faces;
        for (int state = 0; state < states; ++state) {
            // The pictures are stacked look by look, with the states together: the third state of
            // the second look starts at (1 * 3 + 2) * h = 5 * h.
            const int y0 = (look * states + state) * h;
            EXPECT_NE(p.At(w / 2, y0 + h / 2), kBlack);
            EXPECT_EQ(p.At(0, y0), kBlack) << "rounded corner";
            faces.insert(p.At(w / 2, y0 + h / 4));
        }
        // Equal colours fall together in the set, so its size reaches the number of states only
        // when no two faces match at the sampled point.
        EXPECT_EQ(faces.size(), std::size_t(states)) << "normal, hovered and pressed differ, look " << look + 1;
    }
}

TEST(AssetWaves, EmbeddedWavesHaveTheirRatesSizesAndQuietEnds) {
    // The two tables are walked with one index, so they need the same length and, as the names
    // checked below show, the same order.
    ASSERT_EQ(std::size(orbitex::kEmbeddedWaves), std::size_t(sheets::kWaveCount));
    for (int i = 0; i < sheets::kWaveCount; ++i) {
        const sheets::WaveSheet& c = sheets::kWaves[i];
        const orbitex::EmbeddedWave& w = orbitex::kEmbeddedWaves[i];
        SCOPED_TRACE(c.Name);
        EXPECT_STREQ(w.name, c.Name);
        const Bytes b(w.data, w.data + w.size);
        // The header takes 44 bytes: 12 for RIFF, 24 for the format chunk and 8 for the head of
        // the data chunk. The reads below rely on it being there.
        ASSERT_EQ(b.size(), 44 + c.DataBytes);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        // A RIFF size leaves out its own eight bytes of name and length, so 44 - 8 = 36 bytes of
        // header remain.
        EXPECT_EQ(Le(b, 4, 4), 36 + c.DataBytes);
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Le(b, 20, 2), 1u) << "PCM";
        EXPECT_EQ(Le(b, 22, 2), 1u) << "mono";
        EXPECT_EQ(Le(b, 24, 4), std::uint32_t(c.Rate));
        // Bytes per second: one channel of two-byte samples, so a rate of 22050 would give 44100.
        EXPECT_EQ(Le(b, 28, 4), std::uint32_t(c.Rate) * 2);
        EXPECT_EQ(Le(b, 34, 2), 16u);
        EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
        EXPECT_EQ(Le(b, 40, 4), c.DataBytes);
        // Each sample goes through int16_t to regain its sign and then to int, where the absolute
        // value of -32768 still fits.
        int peak = 0;
        for (std::size_t at = 44; at + 1 < b.size(); at += 2)
            peak = std::max(peak, std::abs(int(std::int16_t(Le(b, at, 2)))));
        EXPECT_GT(peak, 3000) << "audible";
        // 32767 * 10^(-1/20) is about 29204.
        EXPECT_LE(peak, 29204) << "at most -1 dBFS";
        // Faded in and out: no click at either end.
        EXPECT_LT(std::abs(int(std::int16_t(Le(b, 44, 2)))), 100);
        EXPECT_LT(std::abs(int(std::int16_t(Le(b, b.size() - 2, 2)))), 100);
    }
}

// Runs the generator into dir/run, with the waves beside it; with lowscores, a
// players' file is put there first.
void Generate(const fs::path& dir, const Bytes* lowscores = nullptr) {
    // The folder must exist first, since opening a file stream does not create one.
    fs::create_directories(dir / "run");
    if (lowscores) {
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the generator starts.
        std::ofstream(dir / "run" / "groar.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(lowscores->data()), std::streamsize(lowscores->size()));
    }
    // The paths are quoted because the command goes through the shell, which would split them at
    // spaces.
    const std::string cmd = std::string("\"") + ORBITEX_ASSETS_EXE + "\" --out \"" + (dir / "run").string() +
                            "\" --embedded \"" + (dir / "EmbeddedWaves.cpp").string() + "\" --waves-dir \"" +
                            (dir / "waves").string() + "\" --font \"" ORBITEX_DEJAVU_BOLD "\"";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

TEST(AssetLowscores, StartingFileHasItsLayoutAndBeatableScores) {
    // A fresh one: the run folder's file may already hold players' games.
    const ScratchDir dir;
    Generate(dir.Path());
    const Bytes f = ReadAll(dir.Path() / "run" / "groar.dat");
    // The byte layout the game has always read, pinned here on its own.
    constexpr int kRecord = 16, kRows = 33, kPlaces = 7, kSlotsPerRow = 8;
    // 33 rows of 8 records of 16 bytes would be 4224; the file ends after the seventh place of the
    // last row, without its hole, which leaves 4208.
    ASSERT_EQ(f.size(), 4208u);
    ASSERT_EQ(f.size(), sheets::kLowscoreFileSize);
    // Each entry serves four rows in a run: rows 1 to 4 have 8 attempts, row 5 starts with 12, and
    // row 32 takes the last entry, (32 - 1) / 4 = 7.
    const int attempts[8] = {8, 12, 16, 20, 24, 8, 16, 24};
    for (int row = 1; row <= kRows; ++row) {
        int previous = 0;
        for (int place = 1; place <= kSlotsPerRow; ++place) {
            const std::size_t at = std::size_t(((row - 1) * kSlotsPerRow + place - 1) * kRecord);
            // Reached at row 33, place 8, whose offset (32 * 8 + 7) * 16 = 4208 is the size of the
            // file.
            if (at >= f.size()) break;
            SCOPED_TRACE("row " + std::to_string(row) + " place " + std::to_string(place));
            if (place > kPlaces) {
                for (int i = 0; i < kRecord; ++i) EXPECT_EQ(f[at + std::size_t(i)], 0) << "hole";
                continue;
            }
            // A record is a length byte, eleven bytes for the name and a four-byte little-endian
            // score at offset 12.
            const int length = f[at];
            ASSERT_LE(length, 8);
            for (int i = length; i < 11; ++i) EXPECT_EQ(f[at + 1 + std::size_t(i)], 0) << "padding";
            // For row 33 just the length limit and the padding are checked; its index into
            // attempts would be 8, one past the end.
            if (row == kRows) continue;
            ASSERT_GE(length, 1);
            ASSERT_LE(length, 7);
            for (int i = 0; i < length; ++i) EXPECT_TRUE(f[at + 1 + std::size_t(i)] >= 'A' && f[at + 1 + std::size_t(i)] <= 'Z');
            const int score = int(std::int32_t(Le(f, at + 12, 4)));
            // Equal neighbours are allowed, and previous starts again at 0 in each row.
            EXPECT_GE(score, previous) << "ascending";
            EXPECT_GE(score, 2);
            previous = score;
            if (place == kPlaces) {
                // A win on all but the last attempt enters the table.
                const int a = attempts[(row - 1) / 4];
                // In rows 1 to 4, with 8 attempts, the seventh place must therefore hold 8 or 9.
                EXPECT_GE(score, a);
                EXPECT_LE(score, a + 1);
            }
        }
    }
}

TEST(AssetGenerator, TwoRunsGiveIdenticalBytesAndKeepExistingLowscores) {
    const ScratchDir first, second;
    const fs::path& a = first.Path();
    const fs::path& b = second.Path();
    Generate(a);
    Generate(b);
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(a)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), a);
        ++files;
        // ReadAll gives no bytes for a file it cannot open, so one that the second run did not
        // write shows up as a difference.
        EXPECT_EQ(ReadAll(entry.path()), ReadAll(b / rel)) << rel;
    }
    // Guards the loop above, which would also pass on a folder where files are missing from both
    // runs.
    EXPECT_EQ(files, sheets::kPictureCount + 1 + 1 + sheets::kWaveCount)
        << "pictures, lowscores, embedded waves, wave files";
    // The waves written for listening are the ones compiled into the game.
    for (const orbitex::EmbeddedWave& w : orbitex::kEmbeddedWaves)
        EXPECT_EQ(ReadAll(a / "waves" / w.name), Bytes(w.data, w.data + w.size)) << w.name;
    // A rebuild over a folder with players' lowscores leaves them alone.
    const Bytes players(sheets::kLowscoreFileSize, 7);
    // Comes last because it writes into b again, after the comparison. A file filled with 7s
    // differs from a starting table, whose padding is 0, so overwriting it would show.
    Generate(b, &players);
    EXPECT_EQ(ReadAll(b / "run" / "groar.dat"), players);
}

} // namespace
