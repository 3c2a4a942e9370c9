// SPDX-License-Identifier: GPL-3.0-or-later
#include "IconFiles.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <stdexcept>

namespace assets {

namespace {

// Turns a Canvas into the bytes of a PNG or a BMP, built in memory and returned to the caller.
// Both encoders fetch pixels through PixelAt, so they agree on rounding and on what a transparent
// pixel holds. The PNG path filters row by row, deflates all rows as one stream and wraps the
// result in checksummed chunks; the BMP path writes a fixed header and then the plain pixels. The
// only state kept between calls is the CRC table.
std::uint8_t Byte(float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

struct Rgba {
    std::uint8_t r, g, b, a;
};

// A fully transparent pixel is stored as zeros, so equal coverage gives equal bytes.
Rgba PixelAt(const Canvas& c, int x, int y) {
    // The test is on the rounded byte, so a faint coverage such as 0.001 (0.255 of 255) also
    // becomes 0 and loses its colour.
    const std::uint8_t a = Byte(c.Alpha(x, y));
    if (a == 0) return {0, 0, 0, 0};
    const Colour col = c.ColourAt(x, y);
    return {Byte(col.r), Byte(col.g), Byte(col.b), a};
}

// Each entry is the remainder of one byte after eight shifts, lowest bit first. For n = 128, seven
// shifts leave 1 and the eighth gives 0xEDB88320.
std::array<std::uint32_t, 256> CrcTable() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = CrcTable();
    // PNG's checksum starts from all ones and is inverted at the end; empty input gives 0.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(std::uint8_t(v >> (8 * i)));
}

// Lowest byte first, as BMP wants it; `bytes` may be at most 4, the width of `v`.
void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

void PutChunk(std::vector<std::uint8_t>& png, const char (&type)[5], const std::vector<std::uint8_t>& body) {
    PutBig32(png, std::uint32_t(body.size()));
    // Taken after the length is written: the checksum covers type and body but not the length,
    // which itself counts the body alone.
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), body.begin(), body.end());
    PutBig32(png, Crc32(png.data() + start, png.size() - start));
}

} // namespace

std::vector<std::uint8_t> EncodePngRgba(const Canvas& c) {
    constexpr std::size_t kPixel = 4;
    const std::size_t rowBytes = std::size_t(c.Width()) * kPixel;
    // The row above the first counts as zeros, which is what a PNG decoder assumes too.
    std::vector<std::uint8_t> previous(rowBytes, 0), row(rowBytes);
    std::vector<std::uint8_t> raw;
    raw.reserve(std::size_t(c.Height()) * (rowBytes + 1));
    std::array<std::vector<std::uint8_t>, 5> filtered;
    for (auto& f : filtered) f.resize(rowBytes);
    for (int y = 0; y < c.Height(); ++y) {
        for (int x = 0; x < c.Width(); ++x) {
            const Rgba p = PixelAt(c, x, y);
            const std::size_t at = std::size_t(x) * kPixel;
            row[at] = p.r;
            row[at + 1] = p.g;
            row[at + 2] = p.b;
            row[at + 3] = p.a;
        }
        // Each row with the filter whose bytes lie nearest zero, as PNG
        // writers commonly choose: none, sub, up, average, Paeth.
        std::size_t best = 0;
        // Negative means no filter tried yet. Later ties lose, so the lowest filter number wins
        // and the output stays repeatable.
        long bestCost = -1;
        for (std::size_t type = 0; type < filtered.size(); ++type) {
            long cost = 0;
            for (std::size_t i = 0; i < rowBytes; ++i) {
                // The same channel one pixel back, taken from the unfiltered row, since a decoder
                // has restored that byte by then.
                const int left = i >= kPixel ? row[i - kPixel] : 0;
                const int up = previous[i];
                const int upLeft = i >= kPixel ? previous[i - kPixel] : 0;
                int predicted = 0;
                switch (type) {
                case 1: predicted = left; break;
                case 2: predicted = up; break;
                case 3: predicted = (left + up) / 2; break;
                case 4: {
                    // With left 100, up 110 and upLeft 105 the estimate is 105, so upLeft is
                    // chosen. Ties must go left, up, upLeft, or decoders would restore other
                    // bytes.
                    const int estimate = left + up - upLeft;
                    const int toLeft = std::abs(estimate - left), toUp = std::abs(estimate - up),
                              toUpLeft = std::abs(estimate - upLeft);
                    predicted = toLeft <= toUp && toLeft <= toUpLeft ? left : toUp <= toUpLeft ? up : upLeft;
                    break;
                }
                default: break;
                }
                // The difference wraps modulo 256: 3 - 5 is stored as 254 and costs 2.
                const auto value = std::uint8_t(row[i] - predicted);
                filtered[type][i] = value;
                cost += value < 128 ? value : 256 - value;
            }
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                best = type;
            }
        }
        raw.push_back(std::uint8_t(best));
        raw.insert(raw.end(), filtered[best].begin(), filtered[best].end());
        // Keeps the unfiltered row for the next round; the old buffer is overwritten in full
        // there.
        previous.swap(row);
    }
    // Deflated by zlib at its best level: the same bytes on every build with
    // the same zlib.
    uLongf size = compressBound(uLong(raw.size()));
    std::vector<std::uint8_t> z(size);
    // `size` goes in as the buffer's capacity and comes back as the length used, hence the trim
    // afterwards.
    if (compress2(z.data(), &size, raw.data(), uLong(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib could not compress an icon");
    z.resize(size);

    std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PutBig32(header, std::uint32_t(c.Width()));
    PutBig32(header, std::uint32_t(c.Height()));
    header.insert(header.end(), {8, 6, 0, 0, 0}); // 8 bits, RGBA, deflate, filter set 0, not interlaced
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", z);
    PutChunk(png, "IEND", {});
    return png;
}

std::vector<std::uint8_t> EncodeBmpRgba(const Canvas& c) {
    constexpr std::uint32_t kFileHeader = 14, kInfoHeader = 108; // BITMAPV4HEADER
    // A 32 × 32 canvas has 4096 pixel bytes and makes a file of 4218. Four-byte pixels need no row
    // padding.
    const std::uint32_t pixelBytes = std::uint32_t(c.Width()) * std::uint32_t(c.Height()) * 4;
    std::vector<std::uint8_t> b;
    b.reserve(kFileHeader + kInfoHeader + pixelBytes);
    b.push_back('B');
    b.push_back('M');
    PutLittle(b, kFileHeader + kInfoHeader + pixelBytes, 4);
    PutLittle(b, 0, 4);
    PutLittle(b, kFileHeader + kInfoHeader, 4);
    PutLittle(b, kInfoHeader, 4);
    PutLittle(b, std::uint32_t(c.Width()), 4);
    PutLittle(b, std::uint32_t(c.Height()), 4); // positive: rows bottom to top
    PutLittle(b, 1, 2);                         // planes
    PutLittle(b, 32, 2);                        // bits a pixel
    PutLittle(b, 3, 4);                         // BI_BITFIELDS: the masks below say where each channel is
    PutLittle(b, pixelBytes, 4);
    PutLittle(b, 2835, 4); // 72 dpi
    PutLittle(b, 2835, 4);
    PutLittle(b, 0, 4); // no palette
    PutLittle(b, 0, 4);
    PutLittle(b, 0x00FF0000, 4); // red
    PutLittle(b, 0x0000FF00, 4); // green
    PutLittle(b, 0x000000FF, 4); // blue
    PutLittle(b, 0xFF000000, 4); // alpha
    PutLittle(b, 0x73524742, 4); // 'sRGB'
    b.insert(b.end(), 36 + 12, 0); // end points and gamma, unused for sRGB
    for (int y = c.Height() - 1; y >= 0; --y)
        for (int x = 0; x < c.Width(); ++x) {
            const Rgba p = PixelAt(c, x, y);
            // Blue comes first because its mask is the lowest byte of a little-endian pixel.
            b.insert(b.end(), {p.b, p.g, p.r, p.a});
        }
    return b;
}

} // namespace assets
