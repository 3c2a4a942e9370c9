// SPDX-License-Identifier: GPL-3.0-or-later
// The balls as a colour-blind player sees them, measured on the generated cell
// sheets: every pair of colours must differ clearly, and every symbol must
// stand out from its ball, at every cell size, in every marking. The rating
// balls likewise: every pair of metals, and each metal's own marking.
//
// Simulation: Machado, Oliveira and Fernandes (2009), "A Physiologically-based
// Model for Simulation of Color Vision Deficiency", the matrices for severity
// 1.0 (protanopia, deuteranopia, tritanopia), applied to linear sRGB. The
// authors warn that their tritan model is the least certain of the three.
// Colours are compared in CIELAB (D65) after the simulation, out-of-gamut
// results clamped to the sRGB cube.
#include "AssetPictures.h"
#include "BallLook.h"
#include "sheets/PictureSheets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

namespace sheets = orbitex::sheets;
using namespace asset_tests;

namespace {

// The thresholds, in CIE 1976 units, for a ball drawn at full light. The 3D
// board draws deeper balls darker on purpose, which shrinks every difference
// in proportion; there the thresholds shrink with the slice's light.
//
// Pairs: the mean ΔE*ab between the two balls taken pixel by pixel over the
// whole ball, which counts a difference of colour and a difference of symbol
// alike. 20 is about what two small patches need to be told apart at a glance
// rather than side by side (a just noticeable difference is 2.3).
constexpr double kPairMeanDeltaE = 20;
// Symbols: the lightness difference ΔL* between each pixel wholly inside the
// symbol and the mean of the ball pixels around it (wholly outside the symbol,
// within 2.5 pixels), so a highlight or a shadow next to any part of the
// symbol counts. Lightness, not hue, carries small detail, and it is what all
// three deficiencies leave of a colour.
constexpr double kSymbolDeltaL = 30;
constexpr double kSurroundRadius = 2.5;

struct Vision {
    const char* name;
    std::array<double, 9> m; // rows: the red, green and blue seen
};
constexpr Vision kVisions[] = {
    {"normal vision", {1, 0, 0, 0, 1, 0, 0, 0, 1}},
    {"protanopia",
     {0.152286, 1.052583, -0.204868, 0.114503, 0.786281, 0.099216, -0.003882, -0.048116, 1.051998}},
    {"deuteranopia",
     {0.367322, 0.860646, -0.227968, 0.280085, 0.672501, 0.047413, -0.011820, 0.042940, 0.968881}},
    {"tritanopia",
     {1.255528, -0.076749, -0.178779, -0.078411, 0.930809, 0.147602, 0.004733, 0.691367, 0.303900}},
};

struct Lab {
    double L = 0, a = 0, b = 0;
};

double Linear(int byte) {
    const double v = byte / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double LabF(double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; }

// An sRGB colour as seen with `v`.
Lab SeenRgb(int hex, const Vision& v) {
    const double in[3] = {Linear((hex >> 16) & 0xFF), Linear((hex >> 8) & 0xFF), Linear(hex & 0xFF)};
    double c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = std::clamp(v.m[std::size_t(i * 3)] * in[0] + v.m[std::size_t(i * 3 + 1)] * in[1] + v.m[std::size_t(i * 3 + 2)] * in[2], 0.0, 1.0);
    const double x = 0.4124564 * c[0] + 0.3575761 * c[1] + 0.1804375 * c[2];
    const double y = 0.2126729 * c[0] + 0.7151522 * c[1] + 0.0721750 * c[2];
    const double z = 0.0193339 * c[0] + 0.1191920 * c[1] + 0.9503041 * c[2];
    const double fx = LabF(x / 0.95047), fy = LabF(y), fz = LabF(z / 1.08883);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

// The colour the screen shows for a 16-bit pixel, as seen with `v`.
Lab Seen(std::uint16_t px, const Vision& v) {
    const int r5 = px >> 11, g6 = (px >> 5) & 63, b5 = px & 31;
    return SeenRgb((((r5 << 3) | (r5 >> 2)) << 16) | (((g6 << 2) | (g6 >> 4)) << 8) | ((b5 << 3) | (b5 >> 2)), v);
}

double DeltaE(const Lab& p, const Lab& q) {
    return std::sqrt((p.L - q.L) * (p.L - q.L) + (p.a - q.a) * (p.a - q.a) + (p.b - q.b) * (p.b - q.b));
}

// One ball as drawn in a sheet: where it lies, and which of its pixels are
// symbol and which plain ball, judged on a 4 × 4 grid in each pixel as the
// generator paints.
struct BallPlace {
    std::string what;
    const char* file;
    double cx, cy, r;
    double light; // 1, or less for a deeper 3D slice
};

enum class PixelIs { Outside, Symbol, Body, Mixed };

PixelIs Classify(const BallPlace& b, int symbolColour, int x, int y) {
    const assets::Symbol s = assets::kBallStyles[symbolColour].symbol;
    int inSymbol = 0, inBall = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            const double dx = (x + (sx + 0.5) / 4 - b.cx) / b.r, dy = (y + (sy + 0.5) / 4 - b.cy) / b.r;
            if (dx * dx + dy * dy > 1) continue;
            ++inBall;
            inSymbol += assets::InSymbol(s, float(dx / assets::kSymbolSize), float(dy / assets::kSymbolSize));
        }
    if (inBall == 0) return PixelIs::Outside;
    if (inBall < 16) return PixelIs::Mixed;
    return inSymbol == 16 ? PixelIs::Symbol : inSymbol == 0 ? PixelIs::Body : PixelIs::Mixed;
}

// A sheet's balls, by colour `state` and marking `mark`.
struct Sheet {
    int highestColour;
    BallPlace (*place)(int cellOrSlice, int state, int mark);
    int cellOrSlice;
};

BallPlace FlatBall(int cell, int state, int mark) {
    const char* files[] = {"", "res/felder/feld4x8.bmp", "res/felder/feld5x12.bmp", "res/felder/feld7x20.bmp", "res/felder/feld8x24.bmp"};
    int image = 0;
    for (int i = 1; i <= 4; ++i)
        if (sheets::kCellSheets[i].Cell == cell) image = i;
    const double half = cell / 2.0;
    return {std::to_string(cell) + "-pixel cell", files[image], (state - 1) * cell + half, (mark - 1) * cell + half,
            cell * double(assets::kBallRadius), 1.0};
}

BallPlace DeepBall(int slice, int state, int mark) {
    const sheets::SliceSpan s = sheets::kSlices[slice];
    const double x0 = (mark - 1) * sheets::k3DBlock + s.Start;
    return {"3D slice " + std::to_string(slice), "res/felder/alle3D2.bmp", x0 + (s.End - s.Start) / 2.0,
            (state - 1) * sheets::k3DRow + sheets::k3DRow / 2.0,
            double(assets::k3DBallRadius) * double(assets::kSliceDepths[slice].scale),
            double(assets::kSliceDepths[slice].light)};
}

// Every size a ball is drawn at: the four flat sheets with the colours of
// their modes, and the four 3D slices the game uses.
std::vector<Sheet> AllSheets() {
    std::vector<Sheet> all;
    for (int i = 1; i <= 4; ++i)
        all.push_back({sheets::kCellSheets[i].Columns, FlatBall, sheets::kCellSheets[i].Cell});
    for (int slice = 1; slice <= 4; ++slice) all.push_back({sheets::k3DStates, DeepBall, slice});
    return all;
}

BallPlace PlaceOf(const Sheet& s, int state, int mark) {
    return s.place(s.cellOrSlice, state, mark);
}

std::string ColourName(int c) {
    static const char* names[] = {"", "hole", "red", "yellow", "green", "blue", "orange", "violet",
                                  "cyan", "white", "pink", "brown", "charcoal"};
    return names[c];
}

// The weakest case of each size, printed with the test's output.
struct Weakest {
    double value = 1e9;
    std::string what;
    void Take(double v, const std::string& w) {
        if (v < value) {
            value = v;
            what = w;
        }
    }
};

TEST(ColourBlind, TheSimulationConfusesTheColoursEachDeficiencyConfuses) {
    // Flat colours, ΔE*ab by vision as worked out apart from this code from the
    // published matrices: each deficiency draws its own pair together (blue
    // and violet were the balls' weakest pair before, under red-blindness),
    // and white stays white.
    struct Case {
        int a, b;
        double normal, protan, deutan, tritan;
    };
    const Case cases[] = {
        {0x2A5CE6, 0x9040D4, 28.2, 5.7, 19.1, 40.9},   // blue, violet
        {0xD42A2A, 0x2EB04A, 120.9, 36.3, 15.0, 126.5}, // red, green
        {0xF2861E, 0xF27CBC, 81.8, 87.2, 75.7, 15.1},   // orange, pink
    };
    for (const Case& c : cases) {
        const double expected[] = {c.normal, c.protan, c.deutan, c.tritan};
        for (std::size_t v = 0; v < std::size(kVisions); ++v)
            EXPECT_NEAR(DeltaE(SeenRgb(c.a, kVisions[v]), SeenRgb(c.b, kVisions[v])), expected[v], 0.3)
                << std::hex << c.a << " and " << c.b << ", " << kVisions[v].name;
    }
    for (const Vision& v : kVisions) {
        const Lab white = SeenRgb(0xFFFFFF, v);
        EXPECT_NEAR(white.L, 100, 0.1) << v.name;
        EXPECT_NEAR(white.a, 0, 0.5) << v.name;
        EXPECT_NEAR(white.b, 0, 0.5) << v.name;
    }
}

TEST(ColourBlind, EveryPairOfBallsDiffersClearlyInEveryVision) {
    for (const Sheet& s : AllSheets()) {
        Weakest worst;
        const Picture& p = Load(PlaceOf(s, 2, 1).file);
        ASSERT_GT(p.width, 0);
        for (const Vision& v : kVisions)
            for (int a = 2; a <= s.highestColour; ++a)
                for (int b = a + 1; b <= s.highestColour; ++b) {
                    const BallPlace pa = PlaceOf(s, a, 1), pb = PlaceOf(s, b, 1);
                    // Both balls are drawn the same way in boxes of one size,
                    // so pixel (x, y) of one lies where (x, y) of the other does.
                    const int ox = int(std::lround(pb.cx - pa.cx)), oy = int(std::lround(pb.cy - pa.cy));
                    double sum = 0;
                    int n = 0;
                    for (int y = int(pa.cy - pa.r) - 1; y <= int(pa.cy + pa.r) + 1; ++y)
                        for (int x = int(pa.cx - pa.r) - 1; x <= int(pa.cx + pa.r) + 1; ++x) {
                            const double dx = x + 0.5 - pa.cx, dy = y + 0.5 - pa.cy;
                            if (dx * dx + dy * dy > (pa.r - 0.5) * (pa.r - 0.5)) continue;
                            sum += DeltaE(Seen(p.At(x, y), v), Seen(p.At(x + ox, y + oy), v));
                            ++n;
                        }
                    ASSERT_GT(n, 0);
                    const double mean = sum / n;
                    const std::string what = pa.what + ", " + v.name + ": " + ColourName(a) + " and " + ColourName(b);
                    worst.Take(mean, what);
                    EXPECT_GE(mean, kPairMeanDeltaE * pa.light) << what << ": mean ΔE*ab " << mean;
                }
        std::cout << "[ measure  ] closest pair: " << worst.what << ", mean ΔE*ab " << worst.value << " (at least "
                  << kPairMeanDeltaE * PlaceOf(s, 2, 1).light << ")\n";
    }
}

TEST(ColourBlind, EverySymbolStandsOutFromItsBallInEveryMarking) {
    for (const Sheet& s : AllSheets()) {
        Weakest worst;
        const Picture& p = Load(PlaceOf(s, 2, 1).file);
        ASSERT_GT(p.width, 0);
        for (int mark = 1; mark <= sheets::kCellMarkings; ++mark)
            for (int c = 2; c <= s.highestColour; ++c) {
                const BallPlace b = PlaceOf(s, c, mark);
                struct Px {
                    int x, y;
                };
                std::vector<Px> symbol, body;
                for (int y = int(b.cy - b.r) - 1; y <= int(b.cy + b.r) + 1; ++y)
                    for (int x = int(b.cx - b.r) - 1; x <= int(b.cx + b.r) + 1; ++x) {
                        const PixelIs is = Classify(b, c, x, y);
                        if (is == PixelIs::Symbol) symbol.push_back({x, y});
                        if (is == PixelIs::Body) body.push_back({x, y});
                    }
                const std::string where = b.what + ", marking " + std::to_string(mark) + ", " + ColourName(c);
                // A symbol too thin to hold a whole pixel is no symbol at this size.
                ASSERT_GE(symbol.size(), 8u) << where;
                for (const Vision& v : kVisions) {
                    double least = 1e9;
                    for (const Px& q : symbol) {
                        double sum = 0;
                        int n = 0;
                        for (const Px& o : body)
                            if ((o.x - q.x) * (o.x - q.x) + (o.y - q.y) * (o.y - q.y) <= kSurroundRadius * kSurroundRadius) {
                                sum += Seen(p.At(o.x, o.y), v).L;
                                ++n;
                            }
                        // Inside a broad symbol a pixel has no plain ball near it; its
                        // edge pixels carry the contrast.
                        if (n == 0) continue;
                        least = std::min(least, std::fabs(Seen(p.At(q.x, q.y), v).L - sum / n));
                    }
                    ASSERT_LT(least, 1e9) << where << ": no plain ball pixel near the symbol";
                    const std::string what = where + ", " + v.name;
                    worst.Take(least, what);
                    EXPECT_GE(least, kSymbolDeltaL * b.light) << what << ": ΔL* " << least;
                }
            }
        std::cout << "[ measure  ] faintest symbol: " << worst.what << ", ΔL* " << worst.value << " (at least "
                  << kSymbolDeltaL * PlaceOf(s, 2, 1).light << ")\n";
    }
}

// The rating balls: a ball of each metal, at its place in the sheet, and
// which of its pixels are its marking (the dark window the count stands in,
// and the gold ball's rays) and which plain metal.
struct MetalPlace {
    double cx, cy;
};
MetalPlace RatingBallAt(int metal, int piece) {
    return {(metal - 1) * sheets::kRatingBall + sheets::kRatingBall / 2.0,
            (piece - 1) * sheets::kRatingBall + sheets::kRatingBall / 2.0};
}

const char* MetalName(int metal) {
    static const char* names[] = {"", "bronze", "silver", "gold"};
    return names[metal];
}

PixelIs ClassifyMetal(int metal, const MetalPlace& b, int x, int y) {
    const double r = assets::kRatingBallRadius;
    int inMark = 0, inBall = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            const double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
            const double dx = px - b.cx, dy = py - b.cy;
            if (dx * dx + dy * dy > r * r) continue;
            ++inBall;
            const float u = float(dx - assets::kRatingWindowDx), v = float(dy - assets::kRatingWindowDy);
            inMark += assets::RatingWindowDistance(metal, u, v) < 0 || assets::OnSunRay(metal, u, v);
        }
    if (inBall == 0) return PixelIs::Outside;
    if (inBall < 16) return PixelIs::Mixed;
    return inMark == 16 ? PixelIs::Symbol : inMark == 0 ? PixelIs::Body : PixelIs::Mixed;
}

TEST(ColourBlind, TheThreeMetalsDifferClearlyInEveryVision) {
    // As the colour balls: pixel by pixel over the whole ball, colour and
    // marking alike, for the plain balls and those of the current attempt.
    const Picture& p = Load("res/felder/bewert.bmp");
    ASSERT_GT(p.width, 0);
    Weakest worst;
    for (int piece = 1; piece <= sheets::kRatingPieces; ++piece)
        for (const Vision& v : kVisions)
            for (int a = 1; a <= sheets::kRatingMetals; ++a)
                for (int b = a + 1; b <= sheets::kRatingMetals; ++b) {
                    const MetalPlace pa = RatingBallAt(a, piece), pb = RatingBallAt(b, piece);
                    const int ox = int(std::lround(pb.cx - pa.cx));
                    const double r = assets::kRatingBallRadius;
                    double sum = 0;
                    int n = 0;
                    for (int y = int(pa.cy - r) - 1; y <= int(pa.cy + r) + 1; ++y)
                        for (int x = int(pa.cx - r) - 1; x <= int(pa.cx + r) + 1; ++x) {
                            const double dx = x + 0.5 - pa.cx, dy = y + 0.5 - pa.cy;
                            if (dx * dx + dy * dy > (r - 0.5) * (r - 0.5)) continue;
                            sum += DeltaE(Seen(p.At(x, y), v), Seen(p.At(x + ox, y), v));
                            ++n;
                        }
                    ASSERT_GT(n, 0);
                    const double mean = sum / n;
                    const std::string what = std::string(v.name) + ", piece " + std::to_string(piece) + ": " +
                                             MetalName(a) + " and " + MetalName(b);
                    worst.Take(mean, what);
                    EXPECT_GE(mean, kPairMeanDeltaE) << what << ": mean ΔE*ab " << mean;
                }
    std::cout << "[ measure  ] closest metals: " << worst.what << ", mean ΔE*ab " << worst.value << " (at least "
              << kPairMeanDeltaE << ")\n";
}

TEST(ColourBlind, EachMetalsMarkingStandsOutFromItsMetalInEveryVision) {
    // As the colour balls' symbols: every marking pixel against the plain metal
    // around it, in lightness, which every vision keeps.
    const Picture& p = Load("res/felder/bewert.bmp");
    ASSERT_GT(p.width, 0);
    Weakest worst;
    for (int piece = 1; piece <= sheets::kRatingPieces; ++piece)
        for (int metal = 1; metal <= sheets::kRatingMetals; ++metal) {
            const MetalPlace b = RatingBallAt(metal, piece);
            struct Px {
                int x, y;
            };
            std::vector<Px> mark, body;
            const int r = int(assets::kRatingBallRadius) + 1;
            for (int y = int(b.cy) - r; y <= int(b.cy) + r; ++y)
                for (int x = int(b.cx) - r; x <= int(b.cx) + r; ++x) {
                    const PixelIs is = ClassifyMetal(metal, b, x, y);
                    if (is == PixelIs::Symbol) mark.push_back({x, y});
                    if (is == PixelIs::Body) body.push_back({x, y});
                }
            const std::string where = std::string(MetalName(metal)) + ", piece " + std::to_string(piece);
            ASSERT_GE(mark.size(), 8u) << where;
            for (const Vision& v : kVisions) {
                double least = 1e9;
                for (const Px& q : mark) {
                    double sum = 0;
                    int n = 0;
                    for (const Px& o : body)
                        if ((o.x - q.x) * (o.x - q.x) + (o.y - q.y) * (o.y - q.y) <= kSurroundRadius * kSurroundRadius) {
                            sum += Seen(p.At(o.x, o.y), v).L;
                            ++n;
                        }
                    if (n == 0) continue;
                    least = std::min(least, std::fabs(Seen(p.At(q.x, q.y), v).L - sum / n));
                }
                ASSERT_LT(least, 1e9) << where << ": no plain metal near the marking";
                worst.Take(least, where + ", " + v.name);
                EXPECT_GE(least, kSymbolDeltaL) << where << ", " << v.name << ": ΔL* " << least;
            }
        }
    std::cout << "[ measure  ] faintest marking: " << worst.what << ", ΔL* " << worst.value << " (at least "
              << kSymbolDeltaL << ")\n";
}

TEST(ColourBlind, TheMetalsTellApartByTheirMarkingsAlone) {
    // More than colour: with every colour taken away, the markings of any two
    // metals still differ over a good part of the ball, counted in pixels'
    // worth of area that is marking on one and plain metal on the other.
    constexpr double kLeastDifferentArea = 15;
    const double r = assets::kRatingBallRadius;
    auto markedShare = [&](int metal, double x, double y) {
        int marked = 0, inBall = 0;
        for (int sy = 0; sy < 4; ++sy)
            for (int sx = 0; sx < 4; ++sx) {
                const double dx = x + (sx + 0.5) / 4, dy = y + (sy + 0.5) / 4;
                if (dx * dx + dy * dy > r * r) continue;
                ++inBall;
                const float u = float(dx - assets::kRatingWindowDx), v = float(dy - assets::kRatingWindowDy);
                marked += assets::RatingWindowDistance(metal, u, v) < 0 || assets::OnSunRay(metal, u, v);
            }
        return inBall == 0 ? 0.0 : marked / 16.0;
    };
    for (int a = 1; a <= sheets::kRatingMetals; ++a)
        for (int b = a + 1; b <= sheets::kRatingMetals; ++b) {
            double differ = 0;
            for (int y = -10; y < 10; ++y)
                for (int x = -10; x < 10; ++x) differ += std::fabs(markedShare(a, x, y) - markedShare(b, x, y));
            std::cout << "[ measure  ] " << MetalName(a) << " and " << MetalName(b) << ": " << differ
                      << " pixels of marking on one that are plain metal on the other\n";
            EXPECT_GE(differ, kLeastDifferentArea) << MetalName(a) << " and " << MetalName(b);
        }
}

} // namespace
