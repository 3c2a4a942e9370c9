// SPDX-License-Identifier: GPL-3.0-or-later
#include "Icon.h"

#include "IconFiles.h"
#include "sheets/Icons.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <string>

namespace assets {

namespace {

namespace fs = std::filesystem;

// Shapes in a unit square, so every size is drawn from the same geometry.
constexpr float kPi = 3.14159265f;
constexpr float kTilt = -0.42f;                  // the orbit's slant, radians
constexpr float kOrbitA = 0.41f, kOrbitB = 0.13f; // its half axes
constexpr float kPlanetR = 0.245f;
constexpr float kMoonR = 0.085f;

struct Moon {
    float angle; // where on the orbit, radians; sin > 0 is the near side
    Colour colour;
};
// Gold, silver and bronze, as the rating balls count an attempt.
const Moon kMoons[] = {{0.5f * kPi, Rgb(0xF2C230)}, {1.08f * kPi, Rgb(0xD4D8E0)}, {1.9f * kPi, Rgb(0xC8783C)}};

struct Sample {
    bool hit = false;
    Colour colour;
};

// A lit sphere seen from the front: light from the upper left, a highlight,
// a darker rim.
Colour SphereShade(float dx, float dy, Colour base) {
    const float dz = std::sqrt(std::max(0.0f, 1 - dx * dx - dy * dy));
    const float lx = -0.45f, ly = -0.6f, lz = 0.66f;
    const float diffuse = std::max(0.0f, dx * lx + dy * ly + dz * lz);
    // Reflection of the light about the normal, against the view (0, 0, 1).
    const float rz = 2 * diffuse * dz - lz;
    const float specular = std::pow(std::max(0.0f, rz), 24.0f);
    Colour c = Scale(base, 0.28f + 0.82f * diffuse);
    return Mix(c, Rgb(0xFFFFFF), std::min(1.0f, 0.75f * specular));
}

bool InRoundedSquare(float u, float v, float lo, float hi, float radius) {
    const float cx = std::clamp(u, lo + radius, hi - radius), cy = std::clamp(v, lo + radius, hi - radius);
    return (u - cx) * (u - cx) + (v - cy) * (v - cy) <= radius * radius;
}

// The point in the orbit's own frame: x along its long axis, y > 0 towards the viewer.
void OrbitFrame(float u, float v, float& x, float& y) {
    const float du = u - 0.5f, dv = v - 0.5f;
    x = du * std::cos(kTilt) + dv * std::sin(kTilt);
    y = -du * std::sin(kTilt) + dv * std::cos(kTilt);
}

// Near the ellipse, by its implicit function over the length of its gradient.
bool OnOrbit(float x, float y, float halfWidth) {
    const float f = x * x / (kOrbitA * kOrbitA) + y * y / (kOrbitB * kOrbitB) - 1;
    const float gx = 2 * x / (kOrbitA * kOrbitA), gy = 2 * y / (kOrbitB * kOrbitB);
    return std::fabs(f) / std::max(1e-6f, std::sqrt(gx * gx + gy * gy)) <= halfWidth;
}

void MoonCentre(const Moon& m, float& u, float& v) {
    const float x = kOrbitA * std::cos(m.angle), y = kOrbitB * std::sin(m.angle);
    u = 0.5f + x * std::cos(kTilt) - y * std::sin(kTilt);
    v = 0.5f + x * std::sin(kTilt) + y * std::cos(kTilt);
}

bool OnMoon(const Moon& m, float u, float v, float r, Sample& s) {
    float mu, mv;
    MoonCentre(m, mu, mv);
    const float dx = (u - mu) / r, dy = (v - mv) / r;
    if (dx * dx + dy * dy > 1) return false;
    s = {true, SphereShade(dx, dy, m.colour)};
    return true;
}

// The topmost thing at one point, back to front: tile, far half of the
// orbit and far moons, planet, near half and near moons.
Sample At(float u, float v, float pixel) {
    Sample s;
    if (!InRoundedSquare(u, v, 0.03f, 0.97f, 0.2f)) return s;
    const Colour top = Rgb(0x22566C), bottom = Rgb(0x0A1A26);
    s = {true, Mix(top, bottom, std::clamp((v - 0.03f) / 0.94f, 0.0f, 1.0f))};
    // A lighter bevel along the tile's edge, so it stands out on dark panels.
    if (!InRoundedSquare(u, v, 0.03f + pixel, 0.97f - pixel, 0.2f - pixel))
        s.colour = Mix(s.colour, Rgb(0x7FB4C8), 0.55f);

    // Small sizes keep the orbit and the moons at least a pixel wide.
    const float halfWidth = std::max(0.016f, 0.55f * pixel);
    const float moonR = std::max(kMoonR, 1.4f * pixel);
    const Colour ring = Rgb(0xE6C666);
    float x, y;
    OrbitFrame(u, v, x, y);
    if (y < 0 && OnOrbit(x, y, halfWidth)) s = {true, Scale(ring, 0.62f)};
    for (const Moon& m : kMoons)
        if (std::sin(m.angle) < 0) OnMoon(m, u, v, moonR, s);

    const float dx = (u - 0.5f) / kPlanetR, dy = (v - 0.5f) / kPlanetR;
    if (dx * dx + dy * dy <= 1) s = {true, SphereShade(dx, dy, Rgb(0xD8343C))};

    if (y >= 0 && OnOrbit(x, y, halfWidth)) s = {true, ring};
    for (const Moon& m : kMoons)
        if (std::sin(m.angle) >= 0) OnMoon(m, u, v, moonR, s);
    return s;
}

void WriteFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    f.close();
    if (!f) throw std::runtime_error("cannot write " + path.string());
}

} // namespace

Canvas Icon(int size) {
    Canvas c(size, size);
    constexpr int n = 8; // samples a side in each pixel
    const float pixel = 1.0f / float(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0;
            int hits = 0;
            for (int sy = 0; sy < n; ++sy)
                for (int sx = 0; sx < n; ++sx) {
                    const float u = (float(x) + (float(sx) + 0.5f) / n) * pixel;
                    const float v = (float(y) + (float(sy) + 0.5f) / n) * pixel;
                    const Sample s = At(u, v, pixel);
                    if (!s.hit) continue;
                    r += s.colour.r;
                    g += s.colour.g;
                    b += s.colour.b;
                    ++hits;
                }
            if (hits > 0) c.Set(x, y, Colour{r / hits, g / hits, b / hits}, float(hits) / (n * n));
        }
    return c;
}

void WriteIcons(const fs::path& dir, const fs::path& windowIcon) {
    for (const int size : orbitex::sheets::kIconSizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        WriteFile(dir / "icons" / "hicolor" / folder / "apps" / "orbitex.png", EncodePngRgba(Icon(size)));
    }
    WriteFile(windowIcon, EncodeBmpRgba(Icon(orbitex::sheets::kWindowIconSize)));
}

} // namespace assets
