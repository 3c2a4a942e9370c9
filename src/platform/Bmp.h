#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scene/Surface.h"

namespace orbitex {

// Reads an uncompressed 24- or 32-bit Windows BMP into an RGB565 surface.
// Every malformed input gives false and a reason, never a crash.
bool DecodeBmp(const std::vector<uint8_t>& bytes, Surface& out, std::string& error);
bool LoadBmpFile(const std::string& path, Surface& out, std::string& error);

// Writes a surface as a 24-bit BMP (for screenshots).
bool SaveBmpFile(const std::string& path, const Surface& surface, std::string& error);

}  // namespace orbitex
