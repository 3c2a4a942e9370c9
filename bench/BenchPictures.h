#pragma once
// The game's fifteen pictures for the benchmarks: the generated ones from the
// run folder, or grey stand-ins of the same sizes when they are not built.

#include <array>
#include <cstdint>
#include <string>

#include "platform/Bmp.h"
#include "scene/Surface.h"

namespace orbitex::bench {

struct BenchPicture {
    const char* path;
    int32_t width, height;
    bool font;  // fonts are keyed magenta, scene pictures black
};

inline constexpr std::array<BenchPicture, 15> kBenchPictures = {{
    {"res/schriftz/font1gruen.bmp", 70, 42, true},   {"res/schriftz/font1dgruen.bmp", 70, 42, true},
    {"res/schriftz/font1.bmp", 70, 42, true},        {"res/schriftz/font2gruen.bmp", 150, 120, true},
    {"res/schriftz/font3.bmp", 300, 240, true},      {"res/schriftz/font5.bmp", 150, 120, true},
    {"res/layouts/layout2.bmp", 800, 600, false},    {"res/layouts/knoepfe2.bmp", 64, 864, false},
    {"res/felder/feld4x8.bmp", 384, 144, false},     {"res/felder/feld5x12.bmp", 380, 114, false},
    {"res/felder/feld7x20.bmp", 363, 99, false},     {"res/felder/feld8x24.bmp", 360, 90, false},
    {"res/felder/alle3D2.bmp", 551, 528, false},     {"res/felder/bewert.bmp", 60, 40, false},
    {"res/hgs/hg3.bmp", 800, 518, false},
}};

// Loads picture i; a stand-in has a keyed border and a pattern inside, so that
// the copies take both paths.
inline Surface LoadBenchPicture(size_t i, bool* real = nullptr) {
    const BenchPicture& p = kBenchPictures[i];
    Surface s;
    std::string error;
    const uint16_t key = p.font ? Rgb565(0xFF, 0x00, 0xFF) : 0;
    const bool ok = LoadBmpFile(std::string(ORBITEX_RUN_DIR) + "/" + p.path, s, error);
    if (!ok) {
        s.Resize(p.width, p.height);
        for (int32_t y = 0; y < s.Height; ++y)
            for (int32_t x = 0; x < s.Width; ++x)
                s.Pixels[size_t(y) * size_t(s.Width) + size_t(x)] =
                    (x % 16 < 3 || y % 16 < 3) ? key : uint16_t(0x4208 + (x * 7 + y * 13) % 0x7000);
    }
    s.ColourKey = key;
    if (real) *real = ok;
    return s;
}

}  // namespace orbitex::bench
