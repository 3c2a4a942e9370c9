// The generated files, read back as the game will read them.
#include "platform/EmbeddedWaves.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

std::uint32_t Le(const Bytes& b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b.at(at + std::size_t(i));
    return v;
}

// A 24-bit bottom-up BMP decoded to 16-bit pixels, as the game converts it.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint16_t> px;
    std::vector<std::uint32_t> raw; // the 24-bit colour, to tell a true key pixel from a near one
    std::uint16_t At(int x, int y) const { return px[std::size_t(y) * width + x]; }
    std::uint32_t RawAt(int x, int y) const { return raw[std::size_t(y) * width + x]; }
};

constexpr std::uint16_t kBlack = 0x0000, kMagenta = 0xF81F;

Picture Load(const std::string& name) {
    const Bytes b = ReadAll(fs::path(ORBITEX_RUN_DIR) / name);
    Picture p;
    EXPECT_GE(b.size(), 54u) << name;
    if (b.size() < 54) return p;
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(Le(b, 14, 4), 40u) << name << ": BITMAPINFOHEADER";
    EXPECT_EQ(Le(b, 28, 2), 24u) << name << ": 24 bits";
    EXPECT_EQ(Le(b, 30, 4), 0u) << name << ": uncompressed";
    p.width = int(Le(b, 18, 4));
    p.height = int(Le(b, 22, 4)); // positive: bottom-up
    const std::size_t stride = (std::size_t(p.width) * 3 + 3) & ~std::size_t(3);
    EXPECT_EQ(b.size(), Le(b, 10, 4) + stride * std::size_t(p.height)) << name;
    if (b.size() < Le(b, 10, 4) + stride * std::size_t(p.height)) return Picture{};
    p.px.resize(std::size_t(p.width) * p.height);
    p.raw.resize(p.px.size());
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::size_t i = Le(b, 10, 4) + std::size_t(p.height - 1 - y) * stride + std::size_t(x) * 3;
            const std::uint8_t bl = b[i], g = b[i + 1], r = b[i + 2];
            p.px[std::size_t(y) * p.width + x] = std::uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (bl >> 3));
            p.raw[std::size_t(y) * p.width + x] = (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | bl;
        }
    return p;
}

bool RectEmpty(const Picture& p, int x0, int y0, int w, int h, std::uint16_t key) {
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (p.At(x, y) != key) return false;
    return true;
}

struct PictureCase {
    const char* file;
    int width, height;
    std::uint16_t key;
    int keyX, keyY; // a pixel that must be transparent; -1: the picture has none
};

const PictureCase kPictures[] = {
    {"res/schriftz/font1gruen.bmp", 70, 42, kMagenta, 0, 0},
    {"res/schriftz/font1dgruen.bmp", 70, 42, kMagenta, 0, 0},
    {"res/schriftz/font1.bmp", 70, 42, kMagenta, 0, 0},
    {"res/schriftz/font2gruen.bmp", 150, 120, kMagenta, 0, 0},
    {"res/schriftz/font3.bmp", 300, 240, kMagenta, 0, 0},
    {"res/schriftz/font5.bmp", 150, 120, kMagenta, 0, 0},
    {"res/layouts/layout2.bmp", 800, 600, kBlack, 100, 300},
    {"res/layouts/knoepfe2.bmp", 64, 864, kBlack, 0, 0},
    {"res/felder/feld4x8.bmp", 384, 144, kBlack, 0, 0},
    {"res/felder/feld5x12.bmp", 380, 114, kBlack, 0, 0},
    {"res/felder/feld7x20.bmp", 363, 99, kBlack, 0, 0},
    {"res/felder/feld8x24.bmp", 360, 90, kBlack, 0, 0},
    {"res/felder/alle3D2.bmp", 551, 528, kBlack, 0, 0},
    {"res/felder/bewert.bmp", 60, 40, kBlack, 0, 0},
    {"res/hgs/hg3.bmp", 800, 518, kBlack, -1, -1},
};

TEST(AssetPictures, SizeKeyAndNoAccidentalKeyPixels) {
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.file);
        const Picture p = Load(c.file);
        ASSERT_EQ(p.width, c.width);
        ASSERT_EQ(p.height, c.height);
        int keyPixels = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (p.At(x, y) == c.key) {
                    ++keyPixels;
                    // Whatever turns transparent in 16 bits must have been meant to.
                    ASSERT_EQ(p.RawAt(x, y), c.key == kMagenta ? 0xFF00FFu : 0u) << "near-key pixel at " << x << "," << y;
                }
        if (c.keyX < 0) {
            EXPECT_EQ(keyPixels, 0) << "a background has no holes";
        } else {
            EXPECT_EQ(p.At(c.keyX, c.keyY), c.key);
        }
    }
}

struct FontCase {
    const char* file;
    int cell;
    int glyphs;
    std::set<int> blank; // glyph numbers whose cells stay empty
};

TEST(AssetFonts, EveryMappedGlyphIsDrawnAndUnusedCellsStayEmpty) {
    // Small map: the space is a blank of its own. Large map: s, u and w are not mapped.
    const FontCase cases[] = {
        {"res/schriftz/font1gruen.bmp", 7, 60, {55}},    {"res/schriftz/font1dgruen.bmp", 7, 60, {55}},
        {"res/schriftz/font1.bmp", 7, 60, {55}},         {"res/schriftz/font2gruen.bmp", 15, 80, {74, 76, 78}},
        {"res/schriftz/font5.bmp", 15, 80, {74, 76, 78}}, {"res/schriftz/font3.bmp", 30, 80, {74, 76, 78}},
    };
    for (const FontCase& f : cases) {
        SCOPED_TRACE(f.file);
        const Picture p = Load(f.file);
        ASSERT_EQ(p.width, 10 * f.cell);
        ASSERT_GE(p.height, (f.glyphs + 9) / 10 * f.cell);
        for (int g = 1; g <= f.glyphs; ++g) {
            const int x0 = (g - 1) % 10 * f.cell, y0 = (g - 1) / 10 * f.cell;
            EXPECT_EQ(RectEmpty(p, x0, y0, f.cell, f.cell, kMagenta), f.blank.count(g) == 1) << "glyph " << g;
        }
    }
}

TEST(AssetFonts, SmallGlyphsAreSingleInkPerRow) {
    // Hand-drawn pixels, no anti-aliasing: each row of a glyph has one colour.
    for (const char* file : {"res/schriftz/font1gruen.bmp", "res/schriftz/font1dgruen.bmp", "res/schriftz/font1.bmp"}) {
        SCOPED_TRACE(file);
        const Picture p = Load(file);
        for (int y = 0; y < p.height; ++y) {
            std::set<std::uint16_t> inks;
            for (int x = 0; x < p.width; ++x)
                if (p.At(x, y) != kMagenta) inks.insert(p.At(x, y));
            EXPECT_LE(inks.size(), 1u) << "row " << y;
        }
    }
}

TEST(AssetCells, EverySheetCellHoldsABallOrHoleOnTransparentCorners) {
    struct Sheet {
        const char* file;
        int size, states;
    };
    // One column per state: the empty hole and the colours of the sheet's modes.
    const Sheet sheets[] = {{"res/felder/feld4x8.bmp", 48, 8},
                            {"res/felder/feld5x12.bmp", 38, 10},
                            {"res/felder/feld7x20.bmp", 33, 11},
                            {"res/felder/feld8x24.bmp", 30, 12}};
    for (const Sheet& s : sheets) {
        SCOPED_TRACE(s.file);
        const Picture p = Load(s.file);
        ASSERT_EQ(p.width, s.size * s.states);
        ASSERT_EQ(p.height, s.size * 3);
        for (int piece = 0; piece < 3; ++piece)
            for (int state = 0; state < s.states; ++state) {
                const int x0 = state * s.size, y0 = piece * s.size;
                EXPECT_NE(p.At(x0 + s.size / 2, y0 + s.size / 2), kBlack) << "piece " << piece + 1 << " state " << state + 1;
                EXPECT_EQ(p.At(x0, y0), kBlack);
                EXPECT_EQ(p.At(x0 + s.size - 1, y0 + s.size - 1), kBlack);
            }
    }
}

TEST(AssetCells, ThreeDSlicesShrinkWithDepth) {
    const Picture p = Load("res/felder/alle3D2.bmp");
    ASSERT_EQ(p.height, 11 * 48);
    // Start and width of slices 1..5 within a 172-pixel block.
    const int start[5] = {0, 48, 94, 137, 172}, width[5] = {48, 46, 43, 35, 35};
    for (int piece = 0; piece < 3; ++piece)
        for (int state = 0; state < 11; ++state) {
            int previous = 1000;
            for (int slice = 0; slice < 5; ++slice) {
                const int left = piece * 172 + start[slice], cy = state * 48 + 24;
                ASSERT_LE(left + width[slice], p.width) << "slice " << slice + 1 << " lies inside the picture";
                int drawn = 0;
                for (int x = left; x < left + width[slice]; ++x) drawn += p.At(x, cy) != kBlack;
                EXPECT_GT(drawn, 0);
                if (slice < 4) {
                    EXPECT_LT(drawn, previous) << "piece " << piece + 1 << " state " << state + 1 << " slice " << slice + 1;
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
    for (int look = 0; look < 6; ++look) {
        std::set<std::uint16_t> faces;
        for (int state = 0; state < 3; ++state) {
            const int y0 = look * 144 + state * 48;
            EXPECT_NE(p.At(32, y0 + 24), kBlack);
            EXPECT_EQ(p.At(0, y0), kBlack) << "rounded corner";
            faces.insert(p.At(32, y0 + 12));
        }
        EXPECT_EQ(faces.size(), 3u) << "normal, hovered and pressed differ, look " << look + 1;
    }
}

TEST(AssetWaves, EmbeddedWavesHaveTheirRatesSizesAndQuietEnds) {
    struct WaveCase {
        const char* name;
        std::uint32_t rate, dataBytes;
    };
    const WaveCase cases[] = {{"ballweg.wav", 11025, 37888},
                              {"erschein1.wav", 22050, 37888},
                              {"maser3.WAV", 44100, 24758},
                              {"tusch.wav", 11025, 32768},
                              {"weiter.wav", 11025, 36196}};
    for (int i = 0; i < 5; ++i) {
        const WaveCase& c = cases[i];
        const orbitex::EmbeddedWave& w = orbitex::kEmbeddedWaves[i];
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(w.name, c.name);
        const Bytes b(w.data, w.data + w.size);
        ASSERT_EQ(b.size(), 44 + c.dataBytes);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        EXPECT_EQ(Le(b, 4, 4), 36 + c.dataBytes);
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Le(b, 20, 2), 1u) << "PCM";
        EXPECT_EQ(Le(b, 22, 2), 1u) << "mono";
        EXPECT_EQ(Le(b, 24, 4), c.rate);
        EXPECT_EQ(Le(b, 28, 4), c.rate * 2);
        EXPECT_EQ(Le(b, 34, 2), 16u);
        EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
        EXPECT_EQ(Le(b, 40, 4), c.dataBytes);
        int peak = 0;
        for (std::size_t at = 44; at + 1 < b.size(); at += 2)
            peak = std::max(peak, std::abs(int(std::int16_t(Le(b, at, 2)))));
        EXPECT_GT(peak, 3000) << "audible";
        EXPECT_LE(peak, 29204) << "at most -1 dBFS";
        // Faded in and out: no click at either end.
        EXPECT_LT(std::abs(int(std::int16_t(Le(b, 44, 2)))), 100);
        EXPECT_LT(std::abs(int(std::int16_t(Le(b, b.size() - 2, 2)))), 100);
    }
}

// Runs the generator into a folder of the temporary directory; with lowscores,
// a players' file is put there first.
fs::path Generate(const std::string& name, const Bytes* lowscores = nullptr, bool fresh = true) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("orbitex_assets_" + name);
    if (fresh) fs::remove_all(dir);
    fs::create_directories(dir / "run");
    if (lowscores) {
        std::ofstream(dir / "run" / "groar.dat", std::ios::binary)
            .write(reinterpret_cast<const char*>(lowscores->data()), std::streamsize(lowscores->size()));
    }
    const std::string cmd = std::string("\"") + ORBITEX_ASSETS_EXE + "\" --out \"" + (dir / "run").string() +
                            "\" --embedded \"" + (dir / "EmbeddedWaves.cpp").string() + "\" --waves-dir \"" +
                            (dir / "waves").string() + "\" --font \"" ORBITEX_DEJAVU_BOLD "\"";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return dir;
}

// Records per row in the file: seven places and one never written.
constexpr int kRecord = 16;

TEST(AssetLowscores, StartingFileHasItsLayoutAndBeatableScores) {
    // A fresh one: the run folder's file may already hold players' games.
    const Bytes f = ReadAll(Generate("lowscores") / "run" / "groar.dat");
    ASSERT_EQ(f.size(), 4208u);
    const int attempts[8] = {8, 12, 16, 20, 24, 8, 16, 24};
    for (int row = 1; row <= 33; ++row) {
        int previous = 0;
        for (int place = 1; place <= 8; ++place) {
            const std::size_t at = std::size_t(((row - 1) * 8 + place - 1) * kRecord);
            if (at >= f.size()) break;
            SCOPED_TRACE("row " + std::to_string(row) + " place " + std::to_string(place));
            if (place == 8) {
                for (int i = 0; i < kRecord; ++i) EXPECT_EQ(f[at + std::size_t(i)], 0) << "hole";
                continue;
            }
            const int length = f[at];
            ASSERT_LE(length, 8);
            for (int i = length; i < 11; ++i) EXPECT_EQ(f[at + 1 + std::size_t(i)], 0) << "padding";
            if (row == 33) continue;
            ASSERT_GE(length, 1);
            ASSERT_LE(length, 7);
            for (int i = 0; i < length; ++i) EXPECT_TRUE(f[at + 1 + std::size_t(i)] >= 'A' && f[at + 1 + std::size_t(i)] <= 'Z');
            const int score = int(std::int32_t(Le(f, at + 12, 4)));
            EXPECT_GE(score, previous) << "ascending";
            EXPECT_GE(score, 2);
            previous = score;
            if (place == 7) {
                // A win on all but the last attempt enters the table.
                const int a = attempts[(row - 1) / 4];
                EXPECT_GE(score, a);
                EXPECT_LE(score, a + 1);
            }
        }
    }
}

TEST(AssetGenerator, TwoRunsGiveIdenticalBytesAndKeepExistingLowscores) {
    const fs::path a = Generate("a"), b = Generate("b");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(a)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), a);
        ++files;
        EXPECT_EQ(ReadAll(entry.path()), ReadAll(b / rel)) << rel;
    }
    EXPECT_EQ(files, 15 + 1 + 1 + 5) << "pictures, lowscores, embedded waves, wave files";
    // The waves written for listening are the ones compiled into the game.
    for (const orbitex::EmbeddedWave& w : orbitex::kEmbeddedWaves)
        EXPECT_EQ(ReadAll(a / "waves" / w.name), Bytes(w.data, w.data + w.size)) << w.name;
    // A rebuild over a folder with players' lowscores leaves them alone.
    const Bytes players(4208, 7);
    Generate("b", &players, false);
    EXPECT_EQ(ReadAll(b / "run" / "groar.dat"), players);
}

} // namespace
