// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/Surface.h"

namespace orbitex {

// Encodes a surface as an 8-bit RGB PNG with stored (uncompressed) deflate
// blocks: exact pixels, no compression library needed. Each 5- or 6-bit
// channel is widened by repeating its top bits, as display hardware does.
std::vector<uint8_t> EncodePng(const Surface& surface);
// Writes it as SaveBmpFile writes a BMP.
bool SavePngFile(const std::string& path, const Surface& surface, std::string& error);

}  // namespace orbitex
