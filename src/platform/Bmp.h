// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scene/Surface.h"
#include "sheets/PictureSheets.h"

namespace orbitex {

// The largest picture file the game can use: its largest sheet at 32 bits a
// pixel, with room for the longest headers, colour masks and an embedded
// colour profile. A larger file cannot be one of its pictures.
constexpr size_t kMaxPictureBytes = [] {
    size_t largest = 0;
    for (const sheets::PictureSheet& p : sheets::kPictures)
        largest = std::max(largest, size_t(p.Width) * size_t(p.Height) * 4);
    return largest + 64 * 1024;
}();

// Reads an uncompressed 24- or 32-bit Windows BMP into an RGB565 surface.
// Every malformed input gives false and a reason, never a crash.
bool DecodeBmp(const std::vector<uint8_t>& bytes, Surface& out, std::string& error);

// Reads the regular file at `path`, of at most kMaxPictureBytes, and decodes it.
bool LoadBmpFile(const std::string& path, Surface& out, std::string& error);

// A surface as a 24-bit BMP (for screenshots).
std::vector<uint8_t> EncodeBmp(const Surface& surface);
// Writes it as a file the player asked for (WriteOutputFile: a new file or a
// regular file of their own, never through a link). False with `error`
// naming the file and the reason.
bool SaveBmpFile(const std::string& path, const Surface& surface, std::string& error);

}  // namespace orbitex
