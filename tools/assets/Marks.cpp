// SPDX-License-Identifier: GPL-3.0-or-later
// The marks font: 9-pixel pictures that stand among the small letters of the
// game's review. Small balls of every colour, each with its colour's symbol in
// five by five pixels (drawn by hand: at this size a shape has to be placed
// pixel by pixel to stay a shape), the rating metals, the signs of the review
// and the dots its chart is drawn with.
#include "Assets.h"
#include "BallLook.h"
#include "sheets/GlyphCells.h"
#include "sheets/PictureSheets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <string_view>

namespace assets {

namespace sheets = orbitex::sheets;

namespace {

constexpr int kCell = sheets::kMarkCell;
// The ground the marks stand on: the screens of the panel and the plain
// ground of the pages. Soft edges are blended into it, since a font's pixels
// are either drawn whole or not at all.
const Colour kGround = Rgb(0x0C131D);

using Pattern = std::array<std::string_view, 5>;

// The symbols of the balls (BallLook.h), five by five, '#' is ink.
Pattern SymbolPattern(Symbol s) {
    switch (s) {
    case Symbol::Disc: return {".###.", "#####", "#####", "#####", ".###."};
    case Symbol::TriangleUp: return {"..#..", "..#..", ".###.", ".###.", "#####"};
    case Symbol::Plus: return {"..#..", "..#..", "#####", "..#..", "..#.."};
    case Symbol::Square: return {"#####", "#...#", "#...#", "#...#", "#####"};
    case Symbol::Cross: return {"#...#", ".#.#.", "..#..", ".#.#.", "#...#"};
    case Symbol::Diamond: return {"..#..", ".###.", "#####", ".###.", "..#.."};
    case Symbol::Ring: return {".###.", "#...#", "#...#", "#...#", ".###."};
    case Symbol::Star: return {"#.#.#", ".###.", "#####", ".###.", "#.#.#"};
    case Symbol::Bar: return {".....", ".....", "#####", ".....", "....."};
    case Symbol::TriangleDown: return {"#####", ".###.", ".###.", "..#..", "..#.."};
    case Symbol::Equals: return {".....", "#####", ".....", "#####", "....."};
    }
    return {};
}

float Lightness(Colour c) {
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    const float y = 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
    return y > 0.008856f ? 116 * std::cbrt(y) - 16 : 903.3f * y;
}

// How much of pixel (x, y) of a cell lies inside the disc of radius r round
// the cell's middle, 4 x 4 samples.
float DiscCover(int x, int y, float r) {
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            const float dx = float(x) + (float(sx) + 0.5f) / 4 - 4.5f, dy = float(y) + (float(sy) + 0.5f) / 4 - 4.5f;
            inside += dx * dx + dy * dy <= r * r ? 1 : 0;
        }
    return float(inside) / 16;
}

void Put(Canvas& c, int x0, int y0, int x, int y, Colour col, float cover = 1) {
    if (cover < 0.3f) return;
    c.Set(x0 + x, y0 + y, Mix(kGround, col, std::min(1.0f, cover * 1.15f)));
}

// A shaded disc of `base`, lighter to the upper left.
void Disc(Canvas& c, int x0, int y0, float r, Colour base) {
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            const float cover = DiscCover(x, y, r);
            if (cover <= 0) continue;
            const float dx = (float(x) - 4) / r, dy = (float(y) - 4) / r;
            const float light = std::clamp(1.05f - 0.35f * (dx + dy) - 0.25f * (dx * dx + dy * dy), 0.45f, 1.3f);
            Put(c, x0, y0, x, y, Scale(base, light), cover);
        }
}

void Ball(Canvas& c, int x0, int y0, int number) {
    if (number == 1) {
        // The empty hole: a dark socket with a lighter rim.
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                const float outer = DiscCover(x, y, 4.4f), inner = DiscCover(x, y, 3.2f);
                if (outer <= 0) continue;
                Put(c, x0, y0, x, y, inner > 0.5f ? Rgb(0x05080C) : Rgb(0x4A5668), outer);
            }
        return;
    }
    const BallStyle& st = kBallStyles[number];
    const Colour base = Rgb(st.hex);
    Disc(c, x0, y0, 4.5f, base);
    const bool lightBall = Lightness(base) > 62;
    const Colour ink = lightBall ? Rgb(0x06080C) : Rgb(0xFFFFFF);
    const Pattern p = SymbolPattern(st.symbol);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            if (p[std::size_t(y)][std::size_t(x)] == '#') c.Set(x0 + 2 + x, y0 + 2 + y, ink);
}

// The metals: a gold disc, a silver square and a bronze diamond, so that they
// tell apart without their colours, as the board's rating balls do.
void Metal(Canvas& c, int x0, int y0, int metal) {
    const Colour colours[4] = {{}, Rgb(0xC07A3A), Rgb(0xC8D0DA), Rgb(0xF2C230)};
    const Colour base = colours[metal];
    for (int y = 1; y < 8; ++y)
        for (int x = 1; x < 8; ++x) {
            const int dx = std::abs(x - 4), dy = std::abs(y - 4);
            bool in = false;
            if (metal == kGoldMetal) in = DiscCover(x, y, 3.6f) > 0.4f;
            if (metal == kSilverMetal) in = dx <= 3 && dy <= 3;
            if (metal == kBronzeMetal) in = dx + dy <= 3;
            if (!in) continue;
            const float light = std::clamp(1.15f - 0.1f * float((x - 4) + (y - 4)), 0.6f, 1.4f);
            c.Set(x0 + x, y0 + y, Scale(base, light));
        }
}

// Pixel art on the cell, '#' in `ink`, `rows` from the cell's top, shifted right by `left`.
void Draw(Canvas& c, int x0, int y0, std::initializer_list<std::string_view> rows, Colour ink, int left = 0, int top = 0) {
    int y = top;
    for (const std::string_view row : rows) {
        for (int x = 0; x < int(row.size()); ++x)
            if (row[std::size_t(x)] == '#') c.Set(x0 + left + x, y0 + y, ink);
        ++y;
    }
}

const Colour kPlayer = Rgb(0x9CFF9C);  // the small font's green
const Colour kCoach = Rgb(0xF2C230);   // gold

} // namespace

Canvas Marks() {
    Canvas c(sheets::kGlyphColumns * kCell, sheets::kMarkRows * kCell);
    const auto at = [](int glyph, int& x0, int& y0) {
        x0 = (glyph - 1) % sheets::kGlyphColumns * kCell;
        y0 = (glyph - 1) / sheets::kGlyphColumns * kCell;
    };
    int x0 = 0, y0 = 0;
    for (int number = 1; number <= kHighestColour; ++number) {
        at(number, x0, y0);
        Ball(c, x0, y0, number);
    }
    at(sheets::kMarkGold, x0, y0);
    Metal(c, x0, y0, kGoldMetal);
    at(sheets::kMarkSilver, x0, y0);
    Metal(c, x0, y0, kSilverMetal);
    at(sheets::kMarkBronze, x0, y0);
    Metal(c, x0, y0, kBronzeMetal);
    // Could not win: a red disc with an exclamation mark.
    at(sheets::kMarkCouldNotWin, x0, y0);
    Disc(c, x0, y0, 4.5f, Rgb(0xE03028));
    Draw(c, x0, y0, {"#", "#", "#", "#", ".", "#"}, Rgb(0xFFFFFF), 4, 1);
    // About: two waves where a small letter stands (columns 1..5, rows 0..6).
    at(sheets::kMarkAbout, x0, y0);
    Draw(c, x0, y0, {".....", ".#...", "#.#.#", "...#.", ".#...", "#.#.#", "...#."}, Rgb(0xE6ECF2), 1);
    // The chart: the player's points and line in the small font's green, the
    // coach's in gold; a point is a filled square, the coach's a diamond, a
    // lower bound an arrow pointing up (at least this many).
    at(sheets::kMarkPlayerPoint, x0, y0);
    Draw(c, x0, y0, {"#####", "#####", "#####", "#####", "#####"}, Rgb(0x0A140C), 2, 2);
    Draw(c, x0, y0, {"###", "###", "###"}, kPlayer, 3, 3);
    at(sheets::kMarkCoachPoint, x0, y0);
    Draw(c, x0, y0, {"..#..", ".#.#.", "#...#", ".#.#.", "..#.."}, kCoach, 2, 2);
    at(sheets::kMarkPlayerTrace, x0, y0);
    Draw(c, x0, y0, {"##", "##"}, Scale(kPlayer, 0.8f), 4, 4);
    at(sheets::kMarkCoachTrace, x0, y0);
    Draw(c, x0, y0, {"#"}, kCoach, 4, 4);
    at(sheets::kMarkBoundPoint, x0, y0);
    Draw(c, x0, y0, {"..#..", ".###.", "#####", "..#..", "..#.."}, kPlayer, 2, 2);
    at(sheets::kMarkAtLeast, x0, y0);
    Draw(c, x0, y0, {".....", "#....", ".##..", "...##", ".##..", "#....", "#####"}, Rgb(0xE6ECF2), 1);
    at(sheets::kMarkAxis, x0, y0);
    Draw(c, x0, y0, {"#"}, Rgb(0x4A5668), 4, 4);
    return c;
}

} // namespace assets
