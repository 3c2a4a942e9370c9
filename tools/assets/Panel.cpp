// SPDX-License-Identifier: GPL-3.0-or-later
// The panel strips, the exit dialog's frame, the buttons and the background.
#include "Assets.h"
#include "Paint.h"
#include "sheets/PictureSheets.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace assets {

namespace sheets = orbitex::sheets;

namespace {

// Repeatable grain in -1..1: the same pixel always gets the same value.
float Grain(int x, int y) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xFFFF) / 32767.5f - 1.0f;
}

const Colour kPlateTop = Rgb(0x26304A);
const Colour kPlateBottom = Rgb(0x151B2A);
const Colour kScreen = Rgb(0x0A1018);
const Colour kBevelLight = Rgb(0x6A7C9A);
const Colour kBevelDark = Rgb(0x080C14);

// Brushed dark-blue metal, graded from top to bottom of its own band.
Colour PlateAt(float x, float y, float top, float bottom) {
    const float t = Clamp01((y - top) / (bottom - top));
    const Colour c = Mix(kPlateTop, kPlateBottom, t);
    // Horizontal brushing: grain that varies slowly along x, quickly along y.
    const float brush = Grain(int(x) / 7, int(y)) * 0.035f + Grain(int(x) / 23, int(y)) * 0.025f;
    return Scale(c, 1.0f + brush);
}

// A rounded, sunken screen: dark glass, shadow on the upper left edge, light on
// the lower right, faint scan lines.
Ink ScreenInk(float px, float py, float x0, float y0, float x1, float y1) {
    const float d = RoundRectDistance(px, py, x0, y0, x1, y1, 6);
    if (d > 0) return {};
    Colour c = Mix(kScreen, Rgb(0x101A26), Clamp01((py - y0) / (y1 - y0)));
    if (int(py) % 2 == 0) c = Scale(c, 1.12f);
    if (d > -2.0f) {
        // Edge: which way does it face?
        const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        const float fx = (px - cx) / (x1 - x0), fy = (py - cy) / (y1 - y0);
        c = (fx + fy) < 0 ? kBevelDark : Mix(kPlateTop, kBevelLight, 0.6f);
    }
    return Ink{c, 1};
}

struct Rect {
    float x0, y0, x1, y1;
};

// Shades exactly the rectangle the game cuts as this layout piece.
template <class F>
void ShadePiece(Canvas& c, int piece, F f) {
    const sheets::PieceBox& b = sheets::kLayoutPieces[piece];
    Shade(c, b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top, f);
}

constexpr int kTopStrip = 1, kBottomStrip = 2, kDialogFrame = 5;
constexpr int kPageGround = sheets::kPageGroundPiece;

// A plate band with a light top edge and a dark bottom edge.
Ink PlateInk(float px, float py, float top, float bottom, bool lightTop, bool darkBottom) {
    if (py < top || py >= bottom) return {};
    Colour c = PlateAt(px, py, top, bottom);
    if (lightTop && py < top + 2) c = kBevelLight;
    if (darkBottom && py >= bottom - 2) c = py >= bottom - 1 ? kBevelDark : Mix(kBevelLight, kPlateBottom, 0.3f);
    return Ink{c, 1};
}

constexpr int kTextTopStrip = sheets::kTextTopStripPiece, kTextBottomStrip = sheets::kTextBottomStripPiece;

// The ground of the pages of text, on the screen at (x, y), without the
// strips' shadow: one more of the panel's sunken screens, so that a page reads
// like the menus do. A page's heading box opens into it, so both are painted
// from this one formula and meet without a seam.
constexpr float kGroundScreenTop = 187, kGroundScreenBottom = 517;
Colour GroundAt(float x, float y) {
    const float t = Clamp01((y - kGroundScreenTop) / (kGroundScreenBottom - kGroundScreenTop));
    Colour col = Mix(kScreen, Rgb(0x101A26), t);
    // A faint glow from the middle, darker towards the sides, as a lit screen.
    const float dx = (x - 400) / 420;
    col = Scale(col, 1.08f - 0.16f * Clamp01(dx * dx));
    if (int(y) % 2 != 0) col = Scale(col, 1.12f);
    return col;
}

// The top strip: one plate stopping three rows short of the strip's lower edge,
// so the rating balls just below it stay clear, with screens where the menus,
// the lowscore summary, and the attempt row or status texts are written. On a
// page of text (`open`) the middle screen is wider and open at the bottom:
// the page's ground runs up into it, and lines written there cross no frame.
void TopStrip(Canvas& c, int piece, bool open) {
    constexpr Rect kScreens[] = {
        {16, 26, 200, 156},  // mode and repetition menus
        {608, 22, 795, 146}, // lowscore summary
        {230, 92, 570, 182}, // attempt row, status texts, page headings
        {200, 13, 600, 73},  // groove for the five buttons
    };
    const sheets::PieceBox& strip = sheets::kLayoutPieces[piece];
    const float offset = float(strip.Top);  // sheet rows above the screen's
    const float plateBottom = float(strip.Bottom - strip.Top - 3);
    const float tl = sheets::kTextBoxLeft, tr = sheets::kTextBoxRight, tt = sheets::kTextBoxTop;
    ShadePiece(c, piece, [&](float px, float sheetY) {
        const float py = sheetY - offset;
        if (open && px >= tl && px < tr && py >= tt) {
            // The open box: rounded at the top, its frame down both sides to
            // where the plate ends, the ground inside.
            const float d = RoundRectDistance(px, py, tl, tt, tr, tt + 400, 6);
            if (d > 0) return PlateInk(px, py, 0, plateBottom, true, true);
            if (d > -2.0f && py < plateBottom) {
                const bool dark = px < (tl + tr) / 2 ? true : py < tt + 2;
                return Ink{dark ? kBevelDark : Mix(kPlateTop, kBevelLight, 0.6f), 1};
            }
            return Ink{GroundAt(px, py), 1};
        }
        for (const Rect& r : kScreens) {
            if (open && r.y0 == 92) continue;
            const Ink s = ScreenInk(px, py, r.x0, r.y0, r.x1, r.y1);
            if (s.alpha > 0) return s;
        }
        return PlateInk(px, py, 0, plateBottom, true, true);
    });
}

// The bottom strip: side plates for the page buttons, and across the middle
// only a lower band for the title, so the palette above it stays in view. On
// a page of text the side plates begin a little lower, clear of its last line.
void BottomStrip(Canvas& c, int piece, float plateTop) {
    const sheets::PieceBox& strip = sheets::kLayoutPieces[piece];
    // On the screen the strip always stands from 480 to 600.
    const float offset = float(strip.Top) - float(sheets::kStripPlateTop);
    const float kTop = plateTop, kBottom = 600;
    constexpr float kBand = 517, kLeft = 208, kRight = 592;
    ShadePiece(c, piece, [&](float px, float sheetY) {
        const float py = sheetY - offset;
        const bool side = px < kLeft || px >= kRight;
        float top = side ? kTop : kBand;
        // Round the inner corners where the side plates meet the band.
        const float rr = 14;
        auto corner = [&](float cx) {
            const float dx = px - cx, dy = py - (kBand - rr);
            return std::sqrt(dx * dx + dy * dy);
        };
        if (!side && py < kBand && py >= kBand - rr) {
            if (px < kLeft + rr && corner(kLeft + rr) > rr) top = kTop;
            if (px >= kRight - rr && corner(kRight - rr) > rr) top = kTop;
        }
        if (py < top) return Ink{};
        const Ink s = ScreenInk(px, py, 282, 527, 518, 569);
        if (s.alpha > 0) return s;
        Colour col = PlateAt(px, py, float(sheets::kStripPlateTop), kBottom);
        // Bevel along every upper edge, dark line along the inner side edges.
        if (py < top + 2) col = kBevelLight;
        if (side && py < kBand && (std::fabs(px - kLeft) < 1.5f || std::fabs(px - kRight) < 1.5f))
            col = px < 400 ? kBevelDark : kBevelLight;
        return Ink{col, 1};
    });
}

// The exit dialog: a raised frame with a sunken field for the question.
void DialogFrame(Canvas& c) {
    const sheets::PieceBox& box = sheets::kLayoutPieces[kDialogFrame];
    const Rect f{float(box.Left), float(box.Top), float(box.Right), float(box.Bottom)};
    const float cx = (f.x0 + f.x1) / 2, cy = (f.y0 + f.y1) / 2;
    ShadePiece(c, kDialogFrame, [&](float px, float py) {
        const float d = RoundRectDistance(px, py, f.x0, f.y0, f.x1, f.y1, 12);
        if (d > 0) return Ink{};
        const Ink s = ScreenInk(px, py, 250, 222, 550, 292);
        if (s.alpha > 0) return s;
        Colour col = PlateAt(px, py, f.y0, f.y1);
        if (d > -4) {
            const float lit = Clamp01(0.5f - ((px - cx) / (f.x1 - f.x0) + (py - cy) / (f.y1 - f.y0)));
            col = Mix(kBevelDark, Mix(kBevelLight, Rgb(0xA8B8D0), 0.4f), lit);
            if (d > -1) col = kBevelDark;
        }
        // A thin accent line under the question field's title area.
        if (py >= 201 && py < 203 && px > 262 && px < 538) col = Rgb(0x2E8A50);
        return Ink{col, 1};
    });
}

// The plain ground of a page of text: it covers the board between the strips,
// from the top strip's lower edge to the title band. The top strip casts a
// soft shadow onto it, except below the heading box, which opens into it; the
// strips frame its other sides.
void PageGround(Canvas& c) {
    const sheets::PieceBox& box = sheets::kLayoutPieces[kPageGround];
    const float offset = float(box.Top) - kGroundScreenTop;
    const float tl = sheets::kTextBoxLeft, tr = sheets::kTextBoxRight;
    ShadePiece(c, kPageGround, [&](float px, float sheetY) {
        const float py = sheetY - offset;
        // How far the strip is: straight up, or under the open box to the
        // nearer of its two lower corners.
        float away = py - kGroundScreenTop;
        if (px > tl && px < tr) {
            const float dx = std::min(px - tl, tr - px), dy = py - kGroundScreenTop;
            away = std::sqrt(dx * dx + dy * dy);
        }
        const float shade = Clamp01(away / 6.0f);
        return Ink{Mix(kBevelDark, GroundAt(px, py), 0.35f + 0.65f * shade), 1};
    });
}

} // namespace

Canvas Layout() {
    // The picture reaches just as far as its pieces.
    int width = 0, height = 0;
    for (const sheets::PieceBox& b : sheets::kLayoutPieces) {
        width = std::max(width, int(b.Right));
        height = std::max(height, int(b.Bottom));
    }
    Canvas c(width, height);
    TopStrip(c, kTopStrip, false);
    BottomStrip(c, kBottomStrip, float(sheets::kStripPlateTop));
    DialogFrame(c);
    PageGround(c);
    TopStrip(c, kTextTopStrip, true);
    BottomStrip(c, kTextBottomStrip, float(sheets::kTextPlateTop));
    return c;
}

Canvas Buttons() {
    // Face tints of the six looks: start/exit, end/enter, new name, coach,
    // page buttons (and the dialog's), sound.
    constexpr int kTints[sheets::kButtonLooks] = {0x7A2C2C, 0x2C4C84, 0x6E5C20, 0x2E6A30, 0x1E6064, 0x54307A};
    constexpr int w = sheets::kButtonWidth, h = sheets::kButtonHeight, states = sheets::kButtonStates;
    Canvas c(w, sheets::kButtonRows * h);
    auto paint = [&](int look, int state, int y0) {
        const bool pressed = state == 3, hovered = state == 2, inactive = state == sheets::kButtonInactiveState;
        // An inactive face keeps a trace of its look's tint, greyed and dark,
        // flat and without a shadow: it sits in the panel rather than on it.
        const Colour tint = inactive ? Mix(Rgb(0x2A2E38), Rgb(kTints[look]), 0.25f) : Rgb(kTints[look]);
        // Room left round the face for the drop shadow.
        const Rect b{2, float(y0) + 3, float(w - 2), float(y0 + h - 3)};
        Shade(c, 0, y0, w, h, [&](float px, float py) {
            const float d = RoundRectDistance(px, py, b.x0, b.y0, b.x1, b.y1, 8);
            if (d > 0) {
                // Drop shadow below and right, gone when pressed down.
                const float ds = RoundRectDistance(px - 1.5f, py - 2, b.x0, b.y0, b.x1, b.y1, 8);
                if (!pressed && !inactive && ds < 0) return Ink{Rgb(0x06080E), 1};
                return Ink{};
            }
            const float t = Clamp01((py - b.y0) / (b.y1 - b.y0));
            float level = hovered ? 0.75f : pressed ? 0.42f : inactive ? 0.9f : 0.55f;
            // Convex face, lighter above; pressed it is concave; inactive, flat.
            level *= pressed ? 0.8f + 0.4f * t : inactive ? 1.0f - 0.1f * t : 1.25f - 0.5f * t;
            Colour col = Scale(tint, level);
            if (d > -3.0f) {
                const float lx = (px - float(w / 2)) / (b.x1 - b.x0), ly = (py - float(y0) - float(h / 2)) / (b.y1 - b.y0);
                const bool upperLeft = lx + ly < 0;
                const bool lit = pressed ? !upperLeft : upperLeft;
                col = lit ? Mix(tint, Rgb(0xFFFFFF), hovered ? 0.55f : inactive ? 0.12f : 0.38f)
                          : Scale(tint, inactive ? 0.6f : 0.25f);
                if (d > -1.0f) col = hovered ? Mix(tint, Rgb(0xC8FFD0), 0.6f) : Rgb(0x05070C);
            }
            return Ink{col, 1};
        });
    };
    for (int look = 0; look < sheets::kButtonLooks; ++look) {
        for (int state = 1; state <= states; ++state) paint(look, state, (look * states + state - 1) * h);
        paint(look, sheets::kButtonInactiveState, (sheets::kButtonLooks * states + look) * h);
    }
    return c;
}

Canvas Background() {
    Canvas c(sheets::kBackgroundWidth, sheets::kBackgroundHeight);
    Shade(c, 0, 0, c.Width(), c.Height(), [&](float px, float py) {
        // Deep blue, a little lighter behind the board, darker towards the edges.
        const float dx = (px - 400) / 460, dy = (py - 330) / 300;
        const float light = 1.0f - 0.45f * Clamp01(dx * dx + dy * dy);
        Colour col = Scale(Rgb(0x182236), light);
        // A fine lattice of dimples, barely there.
        const float gx = std::fmod(px, 24.0f) - 12, gy = std::fmod(py, 24.0f) - 12;
        if (gx * gx + gy * gy < 2.2f) col = Scale(col, 1.22f);
        col = Scale(col, 1.0f + Grain(int(px), int(py)) * 0.03f);
        return Ink{col, 1};
    });
    return c;
}

} // namespace assets
