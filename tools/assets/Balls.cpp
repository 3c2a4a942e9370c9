// SPDX-License-Identifier: GPL-3.0-or-later
// Glossy balls, empty holes and their markings for the 2D cell sheets, the
// perspective slices of the 3D sheet, and the metal rating balls.
#include "Assets.h"
#include "BallLook.h"
#include "Paint.h"
#include "sheets/PictureSheets.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace assets {

namespace sheets = orbitex::sheets;

namespace {

static_assert(kBallColours == kHighestColour);

// CIE lightness of an sRGB colour, 0..100: what decides between a light and a
// dark symbol, and what a colour-blind eye still sees of a colour.
float Lightness(Colour c) {
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    const float y = 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
    return y > 0.008856f ? 116 * std::cbrt(y) - 16 : 903.3f * y;
}

// Lambert lit from the upper left, as seen from the front, and a tight
// highlight. The highlight sits further out than the light alone would put it,
// so it never lands on the symbol in the middle.
struct Light {
    float diffuse, specular, nz;
};
Light LightAt(float dx, float dy) {
    const float d2 = dx * dx + dy * dy;
    const float nz = std::sqrt(std::max(0.0f, 1 - d2));
    // From the upper left but mostly from the front, so the middle of the ball,
    // where the symbol is, stays evenly lit.
    const float lx = -0.36f, ly = -0.46f, lz = 0.81f; // roughly unit length
    // Wrapped round the ball a little, so the shadow side stays light enough
    // for a dark symbol to show on it.
    const float diffuse = std::max(0.0f, (dx * lx + dy * ly + nz * lz + 0.35f) / 1.35f);
    // The surface normal at the highlight's middle, 0.8 radii up and left.
    const float hx = -0.52f, hy = -0.6f, hz = 0.608f;
    const float specular = std::pow(std::max(0.0f, dx * hx + dy * hy + nz * hz), 70.0f);
    return Light{diffuse, specular, nz};
}

// A coloured ball of radius r at (cx, cy); k darkens it with depth. Lit (the
// marking under the pointer) lifts it a little.
Ink BallInk(float px, float py, float cx, float cy, float r, int number, float k, bool lit) {
    const float dx = (px - cx) / r, dy = (py - cy) / r;
    if (dx * dx + dy * dy > 1) return {};
    const BallStyle& st = kBallStyles[number];
    const Colour base = Rgb(st.hex);
    const Light l = LightAt(dx, dy);
    // Light bounced back from below keeps the shadow side from going flat.
    const float bounce = std::pow(1 - l.nz, 2.0f) * std::max(0.0f, dy) * 0.35f;
    Colour body = Scale(base, 0.22f + 0.86f * l.diffuse + bounce);
    float gloss = 0.85f;
    if (InSymbol(st.symbol, dx / kSymbolSize, dy / kSymbolSize)) {
        // Printed on the ball: light on the dark colours, dark on the light
        // ones, and barely shaded, so it keeps its contrast on the shadow side.
        const bool lightBall = Lightness(base) > 62;
        const Colour ink = lightBall ? Mix(Rgb(0x06080C), base, 0.08f) : Mix(Rgb(0xFFFFFF), base, 0.1f);
        body = Scale(ink, lightBall ? 1.0f : 0.8f + 0.25f * l.diffuse);
        gloss = 0.3f;
    } else if (lit) {
        body = Mix(body, Rgb(0xFFF4D0), 0.07f);
    }
    body = Mix(body, Rgb(0xFFFFFF), l.specular * gloss);
    return Ink{Scale(body, k), 1};
}

// The empty hole: a socket sunk into the board, lit from the opposite side.
Ink HoleInk(float px, float py, float cx, float cy, float r, float k) {
    const float dx = (px - cx) / r, dy = (py - cy) / r;
    const float d2 = dx * dx + dy * dy;
    if (d2 > 1) return {};
    const Light l = LightAt(-dx, -dy);
    Colour c = Scale(Rgb(0x1E2836), 0.55f + 0.8f * l.diffuse);
    // A faint lip where the socket meets the surface.
    const float lip = Smooth(0.78f, 0.98f, std::sqrt(d2));
    c = Mix(c, Rgb(0x5A6878), lip * 0.5f * Clamp01(0.5f - dy * 0.5f));
    return Ink{Scale(c, k), 1};
}

// The keys' focus: four white corner brackets with a dark edge, out in the
// corners of the cell where no ring reaches, so it reads as a shape (not a
// colour) beside the red ring it keeps, and on any ball and any board.
Ink FocusInk(float px, float py, float cx, float cy, float r, float k, float room) {
    const float ax = std::abs(px - cx), ay = std::abs(py - cy);
    const float edge = std::max(room, r + 4.0f);  // how far out the brackets stand
    const float arm = std::max(3.0f, edge * 0.45f);
    const float width = edge >= 18 ? 2.6f : 2.0f;
    // Distance outside the L of one corner: its two arms meet at (edge, edge).
    const auto outside = [&](float a, float b) {
        if (a > edge || b > edge) return 99.0f;
        const float alongA = edge - a, alongB = edge - b;  // how far in from the corner
        float d = 99.0f;
        if (alongA <= width && alongB <= arm) d = 0;  // the upright arm
        if (alongB <= width && alongA <= arm) d = 0;  // the level arm
        if (d == 0) return 0.0f;
        // Near the L: its dark edge.
        const float toUp = std::max(alongA - width, std::max(0.0f, alongB - arm));
        const float toLevel = std::max(alongB - width, std::max(0.0f, alongA - arm));
        return std::min(toUp, toLevel);
    };
    const float d = outside(ax, ay);
    if (d == 0) {
        const float top = Clamp01(((cy - py) / std::max(1.0f, std::hypot(px - cx, py - cy)) + 1) / 2);
        // Not darkened with depth: the focus must read as well at the back.
        return Ink{Mix(Rgb(0xE8EEF8), Rgb(0xFFFFFF), top), 1};
    }
    if (d <= 1.2f) return Ink{Scale(Rgb(0x0C0E16), k), 1};
    return {};
}

// Marking around a ball: 1 a plain dark rim; 2 a red ring (the current attempt,
// the palette), kept off the ball by a dark gap so a red ball still shows its
// own edge; 3 a bright ring with a wide glow (under the pointer, picked); 4 the
// red ring with the keys' focus brackets around it.
Ink MarkInk(float px, float py, float cx, float cy, float r, int piece, float k, float room) {
    if (piece == 4) {
        const Ink focus = FocusInk(px, py, cx, cy, r, k, room);
        if (focus.alpha > 0) return focus;
        piece = 2;
    }
    const float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
    if (d < r - 0.5f || d > room) return {};
    if (piece == 1) {
        const float rimOut = r + 2.4f;
        if (d > rimOut) return {};
        const float shade = 0.5f + 0.5f * Clamp01(((cy - py) / d + 1) / 2);
        return Ink{Scale(Rgb(0x4A5464), k * shade), Clamp01(rimOut - d)};
    }
    const bool framed = piece == 2;
    const Colour ringCol = framed ? Rgb(0xFF3A34) : Rgb(0xFFEC9A);
    const float gap = framed ? 1.0f : 0.6f;
    const float ringIn = r + gap, ringOut = std::min(r + gap + (framed ? 1.8f : 2.2f), room - 0.4f);
    if (d < ringIn) return Ink{Scale(Rgb(0x0C0E16), k), 1};
    // Lighter along its top edge, like the balls.
    const float top = Clamp01(((cy - py) / d + 1) / 2);
    if (d <= ringOut) {
        const Colour lit = Mix(ringCol, Rgb(0xFFFFFF), (framed ? 0.25f : 0.35f) * top);
        return Ink{Scale(lit, k * (0.8f + 0.2f * top)), 1};
    }
    // Glow fading outwards from the ring. The picture is keyed on black, so
    // the glow is opaque and fades in colour towards the dark board instead of
    // in coverage.
    const float glow = 1 - Clamp01((d - ringOut) / std::max(room - ringOut, 0.5f));
    if (glow < 0.15f) return {};
    const float strength = framed ? 0.45f : 0.75f;
    return Ink{Scale(ringCol, k * (0.08f + strength * glow * glow)), 1};
}

void PaintCell(Canvas& c, int x0, int y0, int w, int h, float cx, float cy, float r, float room, int state, int piece,
               float k) {
    Shade(c, x0, y0, w, h, [&](float px, float py) {
        const Ink ball =
            state == 1 ? HoleInk(px, py, cx, cy, r * 0.92f, k) : BallInk(px, py, cx, cy, r, state, k, piece == 3);
        if (ball.alpha > 0) return ball;
        return MarkInk(px, py, cx, cy, state == 1 ? r * 0.92f : r, piece, k, room);
    });
}

// Every state a sheet holds has a ball style.
static_assert([] {
    for (const sheets::CellSheetInfo& s : sheets::kCellSheets)
        if (s.Columns > kBallColours) return false;
    return sheets::k3DStates <= kBallColours;
}());

} // namespace

Colour BallColour(int number) { return Rgb(kBallStyles[number].hex); }

Canvas CellSheet(int size, int highestColour) {
    Canvas c(size * highestColour, size * sheets::kCellMarkings);
    for (int piece = 1; piece <= sheets::kCellMarkings; ++piece)
        for (int state = 1; state <= highestColour; ++state) {
            const int x0 = (state - 1) * size, y0 = (piece - 1) * size;
            const float centre = float(size) / 2;
            PaintCell(c, x0, y0, size, size, float(x0) + centre, float(y0) + centre, float(size) * kBallRadius,
                      centre - 0.3f, state, piece, 1.0f);
        }
    return c;
}

Canvas Cells3D() {
    constexpr int kSliceCount = int(std::size(sheets::kSlices)) - 1;
    static_assert(std::size(kSliceDepths) == std::size(sheets::kSlices));
    constexpr int row = sheets::k3DRow;
    Canvas c(sheets::k3DWidth, row * sheets::k3DStates);
    for (int piece = 1; piece <= sheets::k3DBlocks; ++piece)
        for (int slice = 1; slice <= kSliceCount; ++slice) {
            // The deepest slice of a block overlaps the next block's front slice;
            // only after the last block is there room for a picture of its own.
            if (slice == kSliceCount && piece != sheets::k3DBlocks) continue;
            const sheets::SliceSpan& s = sheets::kSlices[slice];
            const int width = s.End - s.Start;
            for (int state = 1; state <= sheets::k3DStates; ++state) {
                const int x0 = (piece - 1) * sheets::k3DBlock + s.Start, y0 = (state - 1) * row;
                const float r = k3DBallRadius * kSliceDepths[slice].scale;
                PaintCell(c, x0, y0, width, row, float(x0) + float(width) / 2, float(y0) + float(row) / 2, r,
                          std::min(float(width) / 2, r + 6.5f) - 0.3f, state, piece, kSliceDepths[slice].light);
            }
        }
    return c;
}

Canvas RatingBalls() {
    constexpr int size = sheets::kRatingBall;
    Canvas c(sheets::kRatingMetals * size, sheets::kRatingPieces * size);
    // Bronze darker than gold and silver, so that it keeps apart from gold in
    // lightness where a colour-blind eye sees the two hues as one.
    constexpr int kMetals[sheets::kRatingMetals] = {0xB0622C, 0xC4CAD4, 0xF0C040}; // bronze, silver, gold
    for (int piece = 1; piece <= sheets::kRatingPieces; ++piece)
        for (int state = 1; state <= sheets::kRatingMetals; ++state) {
            const int x0 = (state - 1) * size, y0 = (piece - 1) * size;
            const float cx = float(x0) + float(size / 2), cy = float(y0) + float(size / 2);
            const Colour metal = Rgb(kMetals[state - 1]);
            const float r = kRatingBallRadius;
            Shade(c, x0, y0, size, size, [&](float px, float py) {
                const float dx = (px - cx) / r, dy = (py - cy) / r;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float u = px - cx - kRatingWindowDx, v = py - cy - kRatingWindowDy;
                if (d <= 1 && !OnSunRay(state, u, v)) {
                    // The count is drawn over the window: keep it a dark, sunken plate.
                    const float edge = RatingWindowDistance(state, u, v);
                    // A crisp edge: the window's outline is the metal's marking.
                    if (edge < 0) return Ink{Scale(metal, 0.1f + 0.08f * Clamp01(dy + 0.5f)), 1.0f};
                    const Light l = LightAt(dx, dy);
                    // Metal: lit and unlit sides, a hard highlight, but never so
                    // dark that the window's outline would fade into it.
                    Colour body = Scale(metal, 0.68f + 0.6f * l.diffuse);
                    body = Mix(body, Rgb(0xFFFFF0), std::pow(l.specular, 0.6f) * 0.8f);
                    if (piece == 2) body = Mix(body, Rgb(0xFFFFFF), 0.18f);
                    return Ink{body, 1.0f};
                }
                // The current attempt's balls: the cells' red ring, with the
                // same dark gap that keeps it off the bronze.
                if (piece == 2 && d * r < 9.9f) {
                    if (d * r < r + 0.6f) return Ink{Rgb(0x0C0E16), 1.0f};
                    const float top = Clamp01(((cy - py) / (d * r) + 1) / 2);
                    return Ink{Mix(Rgb(0xFF3A34), Rgb(0xFFFFFF), 0.25f * top), 1.0f};
                }
                return Ink{};
            });
        }
    return c;
}

} // namespace assets
