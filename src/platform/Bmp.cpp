// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Bmp.h"

#include <cstddef>

#include "platform/Files.h"

namespace orbitex {

namespace {

// Assembles a little-endian value byte by byte, so the host's byte order does not matter. Nothing
// here checks the range: the caller must know that `at + 3` lies inside `b`.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}

// At 32 bits a pixel this keeps a row to 65536 bytes and a whole picture to 2^30, which still fits
// 32-bit arithmetic.
constexpr int32_t kMaxSide = 16384;

}  // namespace

// Every check comes before `Resize`, so a refused file leaves `out` as it was. The 54-byte minimum
// covers each fixed header field read below, the last ending at byte 33.
bool DecodeBmp(const std::vector<uint8_t>& bytes, Surface& out, std::string& error) {
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') {
        error = "not a BMP file";
        return false;
    }
    const uint32_t dataOffset = U32(bytes, 10);
    const uint32_t headerSize = U32(bytes, 14);
    if (headerSize < 40 || 14 + size_t(headerSize) > bytes.size()) {
        error = "unsupported or damaged BMP header";
        return false;
    }
    const auto width = static_cast<int32_t>(U32(bytes, 18));
    const auto rawHeight = static_cast<int32_t>(U32(bytes, 22));
    const uint16_t bits = U16(bytes, 28);
    const uint32_t compression = U32(bytes, 30);
    if (bits != 24 && bits != 32) {
        error = "unsupported BMP format (" + std::to_string(bits) + " bits per pixel; 24 or 32 expected)";
        return false;
    }
    if (compression != 0 && !(compression == 3 && bits == 32)) {
        error = "unsupported BMP compression " + std::to_string(compression);
        return false;
    }
    // The lower bound also keeps the most negative 32-bit value away from the negation below,
    // which would overflow.
    if (width <= 0 || width > kMaxSide || rawHeight == 0 || rawHeight < -kMaxSide || rawHeight > kMaxSide) {
        error = "bad BMP size " + std::to_string(width) + " x " + std::to_string(rawHeight);
        return false;
    }
    // Pixels inside the headers would be the headers read as colours.
    if (dataOffset < 14 + size_t(headerSize)) {
        error = "damaged BMP header: the pixels would start at byte " + std::to_string(dataOffset) +
                ", inside the headers";
        return false;
    }
    // A positive height means the file stores its bottom row first, a negative one its top row
    // first.
    const bool bottomUp = rawHeight > 0;
    const int32_t height = bottomUp ? rawHeight : -rawHeight;
    const size_t bytesPerPixel = bits / 8;
    // Rows are padded to a multiple of four bytes: 3 pixels at 24 bits take 9 bytes, stored as 12.
    const size_t stride = (size_t(width) * bytesPerPixel + 3) & ~size_t(3);
    // The offset is tested first so the subtraction cannot wrap. The last row must have its
    // padding too.
    if (dataOffset > bytes.size() || (bytes.size() - dataOffset) / stride < size_t(height)) {
        error = "BMP file is truncated";
        return false;
    }
    out.Resize(width, height);
    for (int32_t row = 0; row < height; ++row) {
        const size_t fileRow = bottomUp ? size_t(height - 1 - row) : size_t(row);
        const uint8_t* p = bytes.data() + dataOffset + fileRow * stride;
        uint16_t* d = out.Pixels.data() + size_t(row) * size_t(width);
        // The file holds blue, green, red; at 32 bits the fourth byte is skipped.
        for (int32_t x = 0; x < width; ++x, p += bytesPerPixel) d[x] = Rgb565(p[2], p[1], p[0]);
    }
    return true;
}

bool LoadBmpFile(const std::string& path, Surface& out, std::string& error) {
    std::vector<uint8_t> bytes;
    return ReadWholeFile(path, bytes, error, kMaxPictureBytes) && DecodeBmp(bytes, out, error);
}

std::vector<uint8_t> EncodeBmp(const Surface& s) {
    const size_t stride = (size_t(s.Width) * 3 + 3) & ~size_t(3);
    std::vector<uint8_t> b;
    b.reserve(54 + stride * size_t(s.Height));
    b.push_back('B');
    b.push_back('M');
    Put32(b, uint32_t(54 + stride * size_t(s.Height)));
    Put32(b, 0);
    Put32(b, 54);
    Put32(b, 40);
    Put32(b, uint32_t(s.Width));
    // The height is written positive, so the loop below must emit the bottom row first.
    Put32(b, uint32_t(s.Height));
    Put16(b, 1);
    Put16(b, 24);
    // These 24 zero bytes complete the 54 bytes of headers, compression 0 (none) among them.
    for (int i = 0; i < 6; ++i) Put32(b, 0);
    for (int32_t row = s.Height - 1; row >= 0; --row) {
        size_t written = 0;
        for (int32_t x = 0; x < s.Width; ++x) {
            const uint16_t p = s.At(x, row);
            // Stretches 0..31 to 0..255, multiplying before the division drops the fraction: 16
            // becomes 131, 31 becomes 255.
            const uint8_t r = uint8_t(((p >> 11) & 31) * 255 / 31);
            const uint8_t g = uint8_t(((p >> 5) & 63) * 255 / 63);
            const uint8_t bl = uint8_t((p & 31) * 255 / 31);
            b.push_back(bl);
            b.push_back(g);
            b.push_back(r);
            written += 3;
        }
        for (; written < stride; ++written) b.push_back(0);
    }
    return b;
}

// The picture is encoded whole in memory before any writing starts.
bool SaveBmpFile(const std::string& path, const Surface& s, std::string& error) {
    if (WriteOutputFile(path, EncodeBmp(s), error)) return true;
    error = path + ": " + error;
    return false;
}

}  // namespace orbitex
