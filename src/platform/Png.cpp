// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Png.h"

#include <algorithm>
#include <cstddef>

#include "platform/Files.h"

namespace orbitex {

namespace {

// Turns a surface of 16-bit pixels (5 bits red, 6 green, 5 blue) into a PNG in memory and saves
// it. EncodePng builds three layers in order: raw scanlines, a zlib stream around them, and the
// PNG chunks around that. The zlib layer ends with an Adler-32 of the raw bytes, while each chunk
// ends with a CRC-32, computed from this table built at compile time.
struct Crc32Table {
    uint32_t entry[256];
    constexpr Crc32Table() : entry() {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            // Works from the low bit up: 128 is shifted to 1 in seven steps, and the eighth makes
            // entry[128] 0xEDB88320.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entry[n] = c;
        }
    }
};
constexpr Crc32Table kCrc32;

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = kCrc32.entry[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

uint32_t Adler32(const std::vector<uint8_t>& data) {
    uint32_t a = 1, b = 0;
    for (const uint8_t byte : data) {
        // Reducing at every byte keeps both sums below 65536, so they fit the two halves of the
        // result.
        a = (a + byte) % 65521u;
        b = (b + a) % 65521u;
    }
    return b << 16 | a;
}

void PutBig32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}

void PutChunk(std::vector<uint8_t>& png, const char type[4], const std::vector<uint8_t>& body) {
    PutBig32(png, uint32_t(body.size()));
    // Taken after the length, because the CRC covers the type and body only.
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), body.begin(), body.end());
    PutBig32(png, Crc32(png.data() + start, png.size() - start));
}

}  // namespace

std::vector<uint8_t> EncodePng(const Surface& s) {
    // Raw scanlines, each with filter type 0 (none).
    std::vector<uint8_t> raw;
    raw.reserve(size_t(s.Height) * (size_t(s.Width) * 3 + 1));
    for (int32_t y = 0; y < s.Height; ++y) {
        raw.push_back(0);
        for (int32_t x = 0; x < s.Width; ++x) {
            const uint16_t p = s.At(x, y);
            const uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
            // Shifting alone would turn the full 31 into 248; the repeated top bits make it 255,
            // and 0 stays 0.
            raw.push_back(uint8_t(r << 3 | r >> 2));
            raw.push_back(uint8_t(g << 2 | g >> 4));
            raw.push_back(uint8_t(b << 3 | b >> 2));
        }
    }
    // zlib stream of stored deflate blocks of at most 65535 bytes.
    std::vector<uint8_t> z{0x78, 0x01};
    size_t at = 0;
    // The body runs once even for an empty `raw`, since the stream needs a final block. 70000
    // bytes give blocks of 65535 and 4465, the second marked last.
    do {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        // The length goes low byte first, unlike PNG's own numbers, and is followed by its
        // complement: 65535 is FF FF 00 00.
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + n));
        at += n;
    } while (at < raw.size());
    PutBig32(z, Adler32(raw));

    std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBig32(header, uint32_t(s.Width));
    PutBig32(header, uint32_t(s.Height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, filter 0, no interlace
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", z);
    PutChunk(png, "IEND", {});
    return png;
}

bool SavePngFile(const std::string& path, const Surface& surface, std::string& error) {
    if (WriteOutputFile(path, EncodePng(surface), error)) return true;
    error = path + ": " + error;
    return false;
}

}  // namespace orbitex
