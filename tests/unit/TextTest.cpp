// SPDX-License-Identifier: GPL-3.0-or-later
// Glyph maps, the glyph queue and glyph drawing.

#include <gtest/gtest.h>

#include "text/GlyphMaps.h"
#include "TestSupport.h"

namespace orbitex {
namespace {

TEST(GlyphMaps, MapEveryListedCharacterAndBlankTheRest) {
    const struct {
        unsigned char c;
        int16_t small, large;
    } cases[] = {
        {'A', 1, 1},     {'Z', 26, 26},   {0xC4, 27, 37},  {0xD6, 28, 38}, {0xDC, 29, 39}, {'.', 30, 42},
        {',', 31, 80},   {';', 32, 44},   {':', 33, 43},   {'-', 34, 51},  {'_', 35, 52},  {'!', 36, 41},
        {'?', 37, 40},   {'1', 38, 28},   {'9', 46, 36},   {'0', 47, 27},  {'+', 48, 0},   {'/', 49, 49},
        {'\\', 50, 48},  {'[', 51, 0},    {']', 52, 0},    {'=', 53, 45},  {'*', 54, 46},  {' ', 55, 0},
        {'<', 56, 55},   {'>', 57, 56},   {'b', 58, 57},   {'c', 59, 58},  {'d', 60, 59},  {'e', 0, 60},
        {'r', 0, 73},    {'s', 0, 0},     {'t', 0, 75},    {'u', 0, 0},    {'v', 0, 77},   {'a', 0, 0},
        {'@', 0, 79},    {0x80, 0, 50},   {'&', 0, 47},    {'(', 0, 53},   {')', 0, 54},   {0xE4, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SmallGlyph(c.c), c.small) << "character " << int(c.c);
        EXPECT_EQ(LargeGlyph(c.c), c.large) << "character " << int(c.c);
    }
}

class GlyphQueueTest : public ::testing::Test {
protected:
    HeadlessMachine machine{"/nonexistent"};
    std::unique_ptr<Game> game = std::make_unique<Game>(machine);
    GlyphQueue& q = game->glyphs;

    void SetUp() override { ClearGlyphQueue(game->glyphs); }
};

TEST_F(GlyphQueueTest, FirstCharacterStandsOneAdvanceRightOfX) {
    QueueText(game->glyphs, 100, 7, "NEU", 1, 0);
    ASSERT_EQ(q.Count, 3);
    const int16_t xs[] = {108, 116, 124};
    const int16_t glyphs[] = {14, 5, 21};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(q.Entries[i + 1].X, xs[i]);
        EXPECT_EQ(q.Entries[i + 1].Glyph, glyphs[i]);
        EXPECT_EQ(q.Entries[i + 1].Y, 7);
    }
    QueueText(game->glyphs, 0, 0, "A\x80" " B", 3, 0);  // advance 40; a space is a blank in the large map
    EXPECT_EQ(q.Count, 7);
    EXPECT_EQ(q.Entries[5].Glyph, 50);
    EXPECT_EQ(q.Entries[6].Glyph, 0);
    EXPECT_EQ(q.Entries[7].X, 160);
    QueueText(game->glyphs, 0, 0, "", 1, 0);
    EXPECT_EQ(q.Count, 7);
    ASSERT_EQ(q.Log.CallCount, 2);
    EXPECT_EQ(q.Log.TextOf(q.Log.Calls[0]), "NEU");
}

TEST_F(GlyphQueueTest, AFullQueueOverwritesItsLastEntry) {
    for (int i = 0; i < kGlyphCapacity - 2; ++i) QueueText(game->glyphs, 0, 0, "A", 1, 0);
    QueueText(game->glyphs, 0, 0, "XYZ", 1, 0);
    EXPECT_EQ(q.Count, kGlyphCapacity);
    EXPECT_EQ(q.Entries[kGlyphCapacity - 1].Glyph, 24);  // X
    EXPECT_EQ(q.Entries[kGlyphCapacity].Glyph, 26);      // Z over Y
    ClearGlyphQueue(game->glyphs);
    EXPECT_EQ(q.Count, 0);
    EXPECT_EQ(q.Entries[kGlyphCapacity].Glyph, -1);
}

class GlyphDrawTest : public GlyphQueueTest {
protected:
    static constexpr uint16_t kInk = Rgb565(0, 128, 0);
    static constexpr uint16_t kUnder = Rgb565(64, 64, 64);

    // Every cell of every font: ink with a magenta pixel at its top-left.
    void SetUp() override {
        GlyphQueueTest::SetUp();
        game->backBuffer.Resize(800, 600);
        game->backBuffer.Fill(kUnder);
        for (int font : {1, 2, 3, 4, 6, 7}) {
            const FontInfo info = FontOf(font);
            Surface& s = game->fonts.Picture[font];
            s.Resize(info.Cell * 10, info.Cell * 8);
            s.Fill(kInk);
            s.ColourKey = 0xF81F;
            for (int y = 0; y < s.Height; y += info.Cell)
                for (int x = 0; x < s.Width; x += info.Cell) s.Pixels[y * s.Width + x] = 0xF81F;
        }
    }
    uint16_t At(int x, int y) const { return game->backBuffer.At(x, y); }
};

TEST_F(GlyphDrawTest, PlainFontsCopyAndLargeFontsBlendWithAlpha) {
    QueueText(game->glyphs, 0, 10, "A", 1, 128);   // alpha is ignored by the small fonts
    QueueText(game->glyphs, 0, 30, "A", 2, 128);
    QueueText(game->glyphs, 100, 30, "A", 2, 0);
    QueueText(game->glyphs, 0, 60, "A", 5, 0);     // font 5 has no picture
    EXPECT_EQ(q.Count, 4);
    DrawGlyphs(game->glyphs, game->fonts, game->backBuffer);
    EXPECT_EQ(At(8, 10), kUnder);  // the keyed corner
    EXPECT_EQ(At(9, 10), kInk);
    EXPECT_EQ(At(14, 16), kInk);
    EXPECT_EQ(At(15, 16), kUnder);  // 7-pixel cell ends
    const uint16_t brightened = Rgb565(64, 64 + 64, 64);  // green 32 * 128 / 255 = 16 added to 16
    EXPECT_EQ(At(16, 31), brightened);
    EXPECT_EQ(At(116, 31), kInk);
    EXPECT_EQ(At(16, 61), kUnder);
}

TEST_F(GlyphDrawTest, GlyphsNotWhollyOnScreenAreLeftOut) {
    QueueText(game->glyphs, -10, 0, "AB", 6, 0);    // A at -2 is cut off, B at 6 shows
    QueueText(game->glyphs, 770, 590, "A", 2, 0);   // crosses the bottom edge
    QueueText(game->glyphs, 100, -3, "A", 7, 0);
    DrawGlyphs(game->glyphs, game->fonts, game->backBuffer);
    EXPECT_EQ(At(0, 3), kUnder);
    EXPECT_EQ(At(7, 3), kInk);
    EXPECT_EQ(At(790, 595), kUnder);
    EXPECT_EQ(At(110, 1), kUnder);
}

// Each cell of the picture in a colour of its own, so a glyph drawn from the
// wrong cell (a wrong map entry, rows of the wrong length, a cell of the wrong
// size) shows the wrong colour.
TEST_F(GlyphDrawTest, EachCharacterIsCutFromItsOwnCell) {
    auto cellColour = [](int cell) { return static_cast<uint16_t>(0x1000 + cell * 37); };
    for (int font : {1, 3}) {
        const FontInfo info = FontOf(font);
        Surface& s = game->fonts.Picture[font];
        for (int y = 0; y < s.Height; ++y)
            for (int x = 0; x < s.Width; ++x) s.Pixels[y * s.Width + x] = cellColour(y / info.Cell * 10 + x / info.Cell);
    }
    QueueText(game->glyphs, 0, 10, "AZ1\xDC?", kFontGreen);
    QueueText(game->glyphs, 0, 100, "AZ1\xDC?", kFontLargeGold);
    DrawGlyphs(game->glyphs, game->fonts, game->backBuffer);
    const struct {
        int font, y;
        int cells[5];  // the cells of A, Z, 1, Ü and ?
    } cases[] = {{kFontGreen, 10, {0, 25, 37, 28, 36}}, {kFontLargeGold, 100, {0, 25, 27, 38, 39}}};
    for (const auto& c : cases) {
        const FontInfo info = FontOf(c.font);
        for (int k = 0; k < 5; ++k) {
            const int x = (k + 1) * info.Advance + info.Cell / 2;
            EXPECT_EQ(At(x, c.y + info.Cell / 2), cellColour(c.cells[k])) << "font " << c.font << " character " << k;
        }
    }
}

}  // namespace
}  // namespace orbitex
