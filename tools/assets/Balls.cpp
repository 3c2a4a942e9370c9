// Glossy balls, empty holes and their markings for the 2D cell sheets, the
// perspective slices of the 3D sheet, and the metal rating balls.
#include "Assets.h"
#include "Paint.h"
#include "sheets/PictureSheets.h"

#include <cmath>
#include <iterator>
#include <numbers>

namespace assets {

namespace sheets = orbitex::sheets;

namespace {

enum class Symbol { Disc, TriangleUp, Plus, Square, Cross, Diamond, Ring, Star, Bar, TriangleDown, Equals };

struct BallStyle {
    int hex;
    Symbol symbol;
};

// Hues spread round the wheel first, then the light, the earthy and the dark one;
// the symbols keep them apart for players who cannot tell the hues.
constexpr BallStyle kStyles[kHighestColour + 1] = {
    {0, Symbol::Disc},           {0, Symbol::Disc},
    {0xD42A2A, Symbol::Disc},    // 2 red
    {0xF2D22A, Symbol::TriangleUp}, // 3 yellow
    {0x2EB04A, Symbol::Plus},    // 4 green
    {0x2A5CE6, Symbol::Square},  // 5 blue
    {0xF2861E, Symbol::Cross},   // 6 orange
    {0x9040D4, Symbol::Diamond}, // 7 violet
    {0x2CCADC, Symbol::Ring},    // 8 cyan
    {0xE8E8EC, Symbol::Star},    // 9 white
    {0xF27CBC, Symbol::Bar},     // 10 pink
    {0x8E5A2E, Symbol::TriangleDown}, // 11 brown
    {0x56565E, Symbol::Equals},  // 12 charcoal
};

bool InSymbol(Symbol s, float u, float v) {
    const float au = std::fabs(u), av = std::fabs(v);
    switch (s) {
    case Symbol::Disc: return u * u + v * v < 0.5f;
    case Symbol::Ring: {
        const float r = std::sqrt(u * u + v * v);
        return r > 0.55f && r < 1.0f;
    }
    case Symbol::Plus: return (au < 0.3f && av < 1.0f) || (av < 0.3f && au < 1.0f);
    case Symbol::Cross: {
        const float a = (u + v) * 0.7071f, b = (u - v) * 0.7071f;
        return (std::fabs(a) < 0.28f && std::fabs(b) < 1.1f) || (std::fabs(b) < 0.28f && std::fabs(a) < 1.1f);
    }
    case Symbol::TriangleUp: return v > -0.95f && v < 0.8f && au < (v + 0.95f) * 0.62f;
    case Symbol::TriangleDown: return v < 0.95f && v > -0.8f && au < (0.95f - v) * 0.62f;
    case Symbol::Square: return au < 0.72f && av < 0.72f;
    case Symbol::Diamond: return au + av < 1.0f;
    case Symbol::Star: {
        const float r = std::sqrt(u * u + v * v);
        const float pi = std::numbers::pi_v<float>;
        const float sector = 2 * pi / 5;
        float a = std::atan2(u, -v) + 2 * pi;
        a = std::fmod(a, sector) - sector / 2;
        const float t = std::fabs(a) / (sector / 2);
        return r < 0.45f + 0.65f * (1 - t);
    }
    case Symbol::Bar: return av < 0.32f && au < 0.95f;
    case Symbol::Equals: return (std::fabs(v + 0.42f) < 0.22f || std::fabs(v - 0.42f) < 0.22f) && au < 0.9f;
    }
    return false;
}

float Luma(Colour c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// Lambert plus a tight highlight, lit from the upper left, as seen from the front.
struct Light {
    float diffuse, specular, nz;
};
Light LightAt(float dx, float dy) {
    const float d2 = dx * dx + dy * dy;
    const float nz = std::sqrt(std::max(0.0f, 1 - d2));
    const float lx = -0.45f, ly = -0.6f, lz = 0.66f; // roughly unit length
    const float diffuse = std::max(0.0f, dx * lx + dy * ly + nz * lz);
    // Half vector between the light and the eye (0, 0, 1).
    float hx = lx, hy = ly, hz = lz + 1;
    const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    hx /= hl;
    hy /= hl;
    hz /= hl;
    const float specular = std::pow(std::max(0.0f, dx * hx + dy * hy + nz * hz), 48.0f);
    return Light{diffuse, specular, nz};
}

// A coloured ball of radius r at (cx, cy); k darkens it with depth.
Ink BallInk(float px, float py, float cx, float cy, float r, int number, float k) {
    const float dx = (px - cx) / r, dy = (py - cy) / r;
    if (dx * dx + dy * dy > 1) return {};
    const BallStyle& st = kStyles[number];
    const Colour base = Rgb(st.hex);
    const Light l = LightAt(dx, dy);
    // Light bounced back from below keeps the shadow side from going flat.
    const float bounce = std::pow(1 - l.nz, 2.0f) * std::max(0.0f, dy) * 0.35f;
    Colour body = Scale(base, 0.16f + 0.9f * l.diffuse + bounce);
    const float sym = 0.46f;
    if (InSymbol(st.symbol, dx / sym, dy / sym)) {
        const Colour mark = Luma(base) > 0.5f ? Scale(base, 0.28f) : Mix(base, Rgb(0xFFFFFF), 0.78f);
        body = Scale(mark, 0.5f + 0.6f * l.diffuse);
    }
    body = Mix(body, Rgb(0xFFFFFF), l.specular * 0.85f);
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

// Marking around a ball: 1 a plain dark rim, 2 a soft glow (current attempt,
// palette), 3 a bright ring (under the pointer, picked).
Ink MarkInk(float px, float py, float cx, float cy, float r, int piece, float k, float room) {
    const float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
    if (d < r - 0.5f || d > room) return {};
    const float rimIn = r + 0.2f, rimOut = r + 2.4f;
    if (piece == 1) {
        if (d > rimOut) return {};
        const float shade = 0.5f + 0.5f * Clamp01(((cy - py) / d + 1) / 2);
        return Ink{Scale(Rgb(0x4A5464), k * shade), Clamp01(rimOut - d)};
    }
    const Colour ringCol = piece == 2 ? Rgb(0x38B4D8) : Rgb(0xFFE680);
    const float ringOut = piece == 2 ? r + 2.2f : r + 3.0f;
    if (d <= ringOut && d >= rimIn - 0.6f) return Ink{Scale(ringCol, k), Clamp01(ringOut + 0.5f - d)};
    // Glow fading outwards from the ring.
    // The picture is keyed on black, so the glow is opaque and fades in colour
    // towards the dark board instead of in coverage.
    const float glow = 1 - Clamp01((d - ringOut) / (room - ringOut));
    if (glow < 0.15f) return {};
    const float strength = piece == 2 ? 0.5f : 0.75f;
    return Ink{Scale(ringCol, k * (0.1f + strength * glow * glow)), 1};
}

void PaintCell(Canvas& c, int x0, int y0, int w, int h, float cx, float cy, float r, float room, int state, int piece,
               float k) {
    Shade(c, x0, y0, w, h, [&](float px, float py) {
        const Ink ball = state == 1 ? HoleInk(px, py, cx, cy, r * 0.92f, k) : BallInk(px, py, cx, cy, r, state, k);
        if (ball.alpha > 0) return ball;
        return MarkInk(px, py, cx, cy, state == 1 ? r * 0.92f : r, piece, k, room);
    });
}

// Every state a sheet holds has a ball style.
static_assert([] {
    for (const sheets::CellSheetInfo& s : sheets::kCellSheets)
        if (s.columns > kHighestColour) return false;
    return sheets::k3DStates <= kHighestColour;
}());

} // namespace

Colour BallColour(int number) { return Rgb(kStyles[number].hex); }

Canvas CellSheet(int size, int highestColour) {
    Canvas c(size * highestColour, size * sheets::kCellMarkings);
    for (int piece = 1; piece <= sheets::kCellMarkings; ++piece)
        for (int state = 1; state <= highestColour; ++state) {
            const int x0 = (state - 1) * size, y0 = (piece - 1) * size;
            const float centre = float(size) / 2;
            PaintCell(c, x0, y0, size, size, float(x0) + centre, float(y0) + centre, float(size) * 0.37f,
                      centre - 0.3f, state, piece, 1.0f);
        }
    return c;
}

Canvas Cells3D() {
    // Further back means smaller and darker, like balls seen in perspective.
    struct Depth {
        float scale, light;
    };
    constexpr int kSliceCount = int(std::size(sheets::kSlices)) - 1;
    constexpr Depth kDepths[kSliceCount + 1] = {{}, {1.0f, 1.0f}, {0.9f, 0.84f}, {0.8f, 0.7f}, {0.7f, 0.58f}, {0.62f, 0.5f}};
    constexpr int row = sheets::k3DRow;
    Canvas c(sheets::k3DWidth, row * sheets::k3DStates);
    for (int piece = 1; piece <= sheets::k3DBlocks; ++piece)
        for (int slice = 1; slice <= kSliceCount; ++slice) {
            // The deepest slice of a block overlaps the next block's front slice;
            // only after the last block is there room for a picture of its own.
            if (slice == kSliceCount && piece != sheets::k3DBlocks) continue;
            const sheets::SliceSpan& s = sheets::kSlices[slice];
            const int width = s.end - s.start;
            for (int state = 1; state <= sheets::k3DStates; ++state) {
                const int x0 = (piece - 1) * sheets::k3DBlock + s.start, y0 = (state - 1) * row;
                const float r = 19.0f * kDepths[slice].scale;
                PaintCell(c, x0, y0, width, row, float(x0) + float(width) / 2, float(y0) + float(row) / 2, r,
                          std::min(float(width) / 2, r + 6.5f) - 0.3f, state, piece, kDepths[slice].light);
            }
        }
    return c;
}

Canvas RatingBalls() {
    constexpr int size = sheets::kRatingBall;
    Canvas c(sheets::kRatingMetals * size, sheets::kRatingPieces * size);
    constexpr int kMetals[sheets::kRatingMetals] = {0xC07838, 0xC4CAD4, 0xF0C040}; // bronze, silver, gold
    for (int piece = 1; piece <= sheets::kRatingPieces; ++piece)
        for (int state = 1; state <= sheets::kRatingMetals; ++state) {
            const int x0 = (state - 1) * size, y0 = (piece - 1) * size;
            const float cx = float(x0) + float(size / 2), cy = float(y0) + float(size / 2);
            const Colour metal = Rgb(kMetals[state - 1]);
            const float r = 8.2f;
            Shade(c, x0, y0, size, size, [&](float px, float py) {
                const float dx = (px - cx) / r, dy = (py - cy) / r;
                const float d = std::sqrt(dx * dx + dy * dy);
                if (d <= 1) {
                    // The count is drawn over the middle: keep it a dark, sunken plate.
                    if (d < 0.56f) {
                        const float lip = Smooth(0.44f, 0.56f, d);
                        const Colour plate = Scale(metal, 0.14f + 0.1f * Clamp01(dy + 0.5f));
                        return Ink{Mix(plate, Scale(metal, 0.45f), lip), 1.0f};
                    }
                    const Light l = LightAt(dx, dy);
                    // Metal: strong contrast between lit and unlit sides, hard highlight.
                    Colour body = Scale(metal, 0.25f + 1.0f * l.diffuse);
                    body = Mix(body, Rgb(0xFFFFF0), std::pow(l.specular, 0.6f) * 0.8f);
                    if (piece == 2) body = Mix(body, Rgb(0xFFFFFF), 0.18f);
                    return Ink{body, 1.0f};
                }
                if (piece == 2 && d * r < 9.9f) {
                    const float glow = 1 - Clamp01((d * r - r) / 1.7f);
                    return Ink{Rgb(0x9CF0FF), 0.35f + 0.65f * glow};
                }
                return Ink{};
            });
        }
    return c;
}

} // namespace assets
