// SPDX-License-Identifier: GPL-3.0-or-later
// The balls' colours, symbols and proportions; the colour-blind tests read them
// too, to know where each ball and its symbol lie in the cell sheets.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace assets {

enum class Symbol { Disc, TriangleUp, Plus, Square, Cross, Diamond, Ring, Star, Bar, TriangleDown, Equals };

struct BallStyle {
    int hex;
    Symbol symbol;
};

// Colour number 2..12 (1 is the empty hole). The colours are spread so that
// they stay apart under red-green and blue-yellow blindness as far as eleven
// colours can; where two still meet (red and brown, blue and violet for a
// red-blind eye) their symbols differ in kind, never by a mere turn.
inline constexpr int kBallColours = 12;
inline constexpr BallStyle kBallStyles[kBallColours + 1] = {
    {0, Symbol::Disc},
    {0, Symbol::Disc},
    {0xCC270E, Symbol::Disc},         // 2 red
    {0xF4EC23, Symbol::TriangleUp},   // 3 yellow
    {0x62B15F, Symbol::Plus},         // 4 green
    {0x346BF5, Symbol::Square},       // 5 blue
    {0xDF9511, Symbol::Diamond},      // 6 orange
    {0x7218A0, Symbol::Cross},        // 7 violet
    {0x12D2F7, Symbol::Ring},         // 8 cyan
    {0xDCEEE6, Symbol::Star},         // 9 white
    {0xE944A6, Symbol::Bar},          // 10 pink
    {0x843C30, Symbol::TriangleDown}, // 11 brown
    {0x495665, Symbol::Equals},       // 12 charcoal
};

// A 2D ball's radius as a share of its cell, and a 3D ball's radius in pixels
// before the slice shrinks it.
inline constexpr float kBallRadius = 0.37f;
inline constexpr float k3DBallRadius = 19.0f;
// The symbol's unit, as a share of the ball's radius: shapes below reach to
// about one unit from the middle.
inline constexpr float kSymbolSize = 0.55f;

// Further back means smaller and darker, like balls seen in perspective; by slice 1..5.
struct SliceDepth {
    float scale, light;
};
inline constexpr SliceDepth kSliceDepths[6] = {{}, {1.0f, 1.0f}, {0.9f, 0.92f}, {0.8f, 0.84f}, {0.7f, 0.76f}, {0.62f, 0.7f}};

// Rating balls, 20 pixels: a metal ball with a dark window in its middle where
// the count stands. Each metal has a window of its own, so the three tell
// apart without their colours: bronze a round one, silver a square one, gold
// a round one with eight rays cut into the metal around it, like a sun.
enum RatingMetal { kBronzeMetal = 1, kSilverMetal = 2, kGoldMetal = 3 };
inline constexpr float kRatingBallRadius = 8.2f;
// The window's middle lies half a pixel right of and below the ball's, where
// the count's glyphs are centred (odd pixel counts on an even box).
inline constexpr float kRatingWindowDx = 0.0f, kRatingWindowDy = 0.5f;
inline constexpr float kRoundWindow = 5.4f;   // radius
inline constexpr float kSquareWindow = 4.6f;  // half side
inline constexpr float kSunRays = 8, kSunRayHalfWidth = 0.9f;

// Distance of (u, v), pixels from the window's middle, to the window's edge:
// negative inside.
inline float RatingWindowDistance(int metal, float u, float v) {
    if (metal == kSilverMetal) {
        const float r = 0.6f; // corners just rounded
        const float qx = std::fabs(u) - (kSquareWindow - r), qy = std::fabs(v) - (kSquareWindow - r);
        const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
    }
    return std::sqrt(u * u + v * v) - kRoundWindow;
}

// Whether (u, v) lies on one of the gold ball's rays: notches cut from its
// window through the metal to the rim, so that its outline is toothed.
inline bool OnSunRay(int metal, float u, float v) {
    if (metal != kGoldMetal) return false;
    const float d = std::sqrt(u * u + v * v);
    if (d < kRoundWindow) return false;
    const float pi = std::numbers::pi_v<float>;
    const float step = 2 * pi / kSunRays;
    // The rays stand between the axes, clear of the count's corners' view.
    float a = std::fmod(std::atan2(v, u) + 2 * pi + step / 2, step) - step / 2;
    return std::fabs(a) * d < kSunRayHalfWidth;
}

// (u, v): offset from the ball's middle in symbol units, v downwards.
inline bool InSymbol(Symbol s, float u, float v) {
    const float au = std::fabs(u), av = std::fabs(v);
    switch (s) {
    case Symbol::Disc: return u * u + v * v < 0.62f;
    case Symbol::Ring: {
        const float r = std::sqrt(u * u + v * v);
        return r > 0.5f && r < 1.0f;
    }
    case Symbol::Plus: return (au < 0.3f && av < 0.95f) || (av < 0.3f && au < 0.95f);
    case Symbol::Cross: {
        const float a = (u + v) * 0.7071f, b = (u - v) * 0.7071f;
        return (std::fabs(a) < 0.28f && std::fabs(b) < 0.95f) || (std::fabs(b) < 0.28f && std::fabs(a) < 0.95f);
    }
    case Symbol::TriangleUp: return v > -0.9f && v < 0.75f && au < (v + 0.9f) * 0.64f;
    case Symbol::TriangleDown: return v < 0.9f && v > -0.75f && au < (0.9f - v) * 0.64f;
    case Symbol::Square: return au < 0.7f && av < 0.7f;
    case Symbol::Diamond: return au + av < 1.0f;
    case Symbol::Star: {
        const float r = std::sqrt(u * u + v * v);
        const float pi = std::numbers::pi_v<float>;
        const float sector = 2 * pi / 5;
        float a = std::atan2(u, -v) + 2 * pi;
        a = std::fmod(a, sector) - sector / 2;
        const float t = std::fabs(a) / (sector / 2);
        return r < 0.45f + 0.6f * (1 - t);
    }
    case Symbol::Bar: return av < 0.3f && au < 0.95f;
    case Symbol::Equals: return (std::fabs(v + 0.45f) < 0.22f || std::fabs(v - 0.45f) < 0.22f) && au < 0.9f;
    }
    return false;
}

} // namespace assets
