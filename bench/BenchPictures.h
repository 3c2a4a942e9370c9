// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's pictures for the benchmarks: the generated ones from the
// run folder, or stand-ins of the same sizes when they are not built. Either is
// prepared for the run copy, as the start-up prepares the game's.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Bmp.h"
#include "scene/ObjectUpdate.h"
#include "scene/Surface.h"
#include "sheets/GlyphCells.h"
#include "sheets/PictureSheets.h"

namespace orbitex::bench {

inline constexpr size_t kPictureCount = std::size(sheets::kPictures);

// The file name without its folders, for labels.
inline std::string ShortName(size_t i) {
    const std::string path = sheets::kPictures[i].Path;
    return path.substr(path.find_last_of('/') + 1);
}

// Loads picture i; a stand-in has a keyed border and a pattern inside, so that
// the copies take both paths.
inline Surface LoadBenchPicture(size_t i, bool* real = nullptr) {
    const sheets::PictureSheet& p = sheets::kPictures[i];
    Surface s;
    std::string error;
    const uint16_t key = sheets::KeyOf(p);
    const bool ok = LoadBmpFile(std::string(ORBITEX_RUN_DIR) + "/" + p.Path, s, error);
    if (!ok) {
        s.Resize(p.Width, p.Height);
        for (int32_t y = 0; y < s.Height; ++y)
            for (int32_t x = 0; x < s.Width; ++x)
                s.Pixels[size_t(y) * size_t(s.Width) + size_t(x)] =
                    (x % 16 < 3 || y % 16 < 3) ? key : uint16_t(0x4208 + (x * 7 + y * 13) % 0x7000);
    }
    s.ColourKey = key;
    s.Prepare();
    if (real) *real = ok;
    return s;
}

// Index of the picture whose file name is `name`.
inline size_t PictureNamed(const std::string& name) {
    for (size_t i = 0; i < kPictureCount; ++i)
        if (ShortName(i) == name) return i;
    return 0;
}

// The rectangles the game cuts from picture i: glyph cells of a font, SourceBox
// for the rest, each once.
inline std::vector<Rect> SpritesOf(size_t i) {
    const sheets::PictureSheet& p = sheets::kPictures[i];
    std::vector<Rect> rects;
    if (p.Font != 0) {
        const sheets::FontInfo info = sheets::FontOf(p.Font);
        for (int32_t y = 0; y + info.Cell <= p.Height; y += info.Cell)
            for (int32_t x = 0; x + info.Cell <= p.Width; x += info.Cell) rects.push_back({x, y, x + info.Cell, y + info.Cell});
        return rects;
    }
    for (int16_t state = 0; state <= 13; ++state)
        for (int16_t piece = 0; piece <= 7; ++piece)
            for (int16_t slice = 0; slice <= 6; ++slice) {
                const Rect r = SourceBox(p.Kind, p.Number, state, piece, slice);
                if (r.Right <= r.Left || r.Bottom <= r.Top) continue;
                if (r.Left < 0 || r.Top < 0 || r.Right > p.Width || r.Bottom > p.Height) continue;
                bool seen = false;
                for (const Rect& q : rects) seen = seen || q == r;
                if (!seen) rects.push_back(r);
            }
    return rects;
}

}  // namespace orbitex::bench
