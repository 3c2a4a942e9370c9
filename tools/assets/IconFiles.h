// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures with coverage, encoded as the desktop and SDL take them: straight
// (not premultiplied) alpha, 8 bits a channel.
#pragma once

#include "Canvas.h"

#include <cstdint>
#include <vector>

namespace assets {

// An 8-bit RGBA PNG, each row filtered as suits it best and the whole
// deflated by zlib: exact pixels in a tenth of the bytes.
std::vector<std::uint8_t> EncodePngRgba(const Canvas& c);

// A 32-bit BMP with a BITMAPV4HEADER and an alpha mask, which SDL_LoadBMP
// reads with its alpha.
std::vector<std::uint8_t> EncodeBmpRgba(const Canvas& c);

} // namespace assets
