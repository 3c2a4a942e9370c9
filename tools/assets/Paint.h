// SPDX-License-Identifier: GPL-3.0-or-later
// Small painting toolkit: every shape is a function of a point, sampled 4 × 4
// per pixel so edges come out smooth without any outside library.
#pragma once

#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace assets {

struct Ink {
    Colour colour;
    float alpha = 0; // 0 = this point is not painted
};

// Paints f over the rectangle [x0, x0 + w) × [y0, y0 + h); f gets pixel-space
// coordinates of sub-sample points.
template <class F>
void Shade(Canvas& c, int x0, int y0, int w, int h, F f) {
    constexpr int n = 4;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    const Ink ink = f(float(x) + (float(sx) + 0.5f) / n, float(y) + (float(sy) + 0.5f) / n);
                    r += ink.colour.r * ink.alpha;
                    g += ink.colour.g * ink.alpha;
                    b += ink.colour.b * ink.alpha;
                    a += ink.alpha;
                }
            if (a <= 0) continue;
            c.Over(x, y, Colour{r / a, g / a, b / a}, a / (n * n));
        }
}

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Smooth(float e0, float e1, float v) {
    const float t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Distance from (px, py) to a rounded rectangle's edge: negative inside.
inline float RoundRectDistance(float px, float py, float x0, float y0, float x1, float y1, float radius) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    const float qx = std::fabs(px - cx) - hx, qy = std::fabs(py - cy) - hy;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

} // namespace assets
