// SPDX-License-Identifier: GPL-3.0-or-later
// The icons the build installs: every size a valid PNG (each chunk's CRC,
// the image data inflated by zlib and unfiltered here, whatever filter each
// row took), deflated to fewer bytes than its raw pixels, and pixel for pixel the
// icon of that size as the uncompressed BMP encoder writes it, and as the
// window's own icon is.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Icon.h"
#include "IconFiles.h"
#include "sheets/Icons.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The installed icon of `size`, as the build laid it out for installing.
std::filesystem::path IconFile(int size) {
    const std::string name = std::to_string(size) + "x" + std::to_string(size);
    return std::filesystem::path(ORBITEX_INSTALL_DATA) / "icons/hicolor" / name / "apps/orbitex.png";
}

Bytes ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t Big32(const Bytes& b, std::size_t at) {
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

struct Decoded {
    std::string why;  // empty when it decoded
    std::uint32_t width = 0, height = 0;
    std::size_t idatBytes = 0;
    Bytes rgba;  // top row first
};

// An 8-bit RGBA PNG, not interlaced, in IDAT chunks.
Decoded DecodePng(const Bytes& b) {
    Decoded d;
    const Bytes signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 8 || Bytes(b.begin(), b.begin() + 8) != signature) return d.why = "no PNG signature", d;
    Bytes z;
    bool ended = false;
    for (std::size_t at = 8; !ended;) {
        if (at + 12 > b.size()) return d.why = "a chunk runs past the end", d;
        const std::uint32_t length = Big32(b, at);
        if (at + 12 + length > b.size()) return d.why = "a chunk runs past the end", d;
        const std::string type(b.begin() + std::ptrdiff_t(at + 4), b.begin() + std::ptrdiff_t(at + 8));
        const uLong crc = crc32(0, b.data() + at + 4, uInt(length + 4));
        if (crc != Big32(b, at + 8 + length)) return d.why = "bad CRC on " + type, d;
        const std::uint8_t* body = b.data() + at + 8;
        if (type == "IHDR") {
            d.width = Big32(b, at + 8);
            d.height = Big32(b, at + 12);
            if (length != 13 || body[8] != 8 || body[9] != 6 || body[10] != 0 || body[11] != 0 || body[12] != 0)
                return d.why = "not an 8-bit RGBA, deflated, non-interlaced PNG", d;
        } else if (type == "IDAT") {
            z.insert(z.end(), body, body + length);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    d.idatBytes = z.size();
    const std::size_t rowBytes = std::size_t(d.width) * 4;
    Bytes raw(std::size_t(d.height) * (rowBytes + 1));
    uLongf rawSize = uLongf(raw.size());
    if (uncompress(raw.data(), &rawSize, z.data(), uLong(z.size())) != Z_OK || rawSize != raw.size())
        return d.why = "the image data does not inflate to its rows", d;
    d.rgba.resize(std::size_t(d.height) * rowBytes);
    for (std::size_t y = 0; y < d.height; ++y) {
        const std::uint8_t filter = raw[y * (rowBytes + 1)];
        const std::uint8_t* in = &raw[y * (rowBytes + 1) + 1];
        std::uint8_t* out = &d.rgba[y * rowBytes];
        const std::uint8_t* up = y > 0 ? &d.rgba[(y - 1) * rowBytes] : nullptr;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            const int a = i >= 4 ? out[i - 4] : 0, u = up ? up[i] : 0, c = up && i >= 4 ? up[i - 4] : 0;
            int predicted = 0;
            switch (filter) {
            case 0: break;
            case 1: predicted = a; break;
            case 2: predicted = u; break;
            case 3: predicted = (a + u) / 2; break;
            case 4: {
                const int p = a + u - c, pa = std::abs(p - a), pb = std::abs(p - u), pc = std::abs(p - c);
                predicted = pa <= pb && pa <= pc ? a : pb <= pc ? u : c;
                break;
            }
            default: return d.why = "row " + std::to_string(y) + " has filter " + std::to_string(filter), d;
            }
            out[i] = std::uint8_t(in[i] + predicted);
        }
    }
    return d;
}

// The pixels of a 32-bit BMP with its rows bottom to top, as RGBA top row first.
Bytes BmpRgba(const Bytes& b, int size) {
    const std::uint32_t offset = b[10] | b[11] << 8 | b[12] << 16 | std::uint32_t(b[13]) << 24;
    Bytes rgba;
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) {
            const std::uint8_t* p = &b[offset + (std::size_t(y) * std::size_t(size) + std::size_t(x)) * 4];
            rgba.insert(rgba.end(), {p[2], p[1], p[0], p[3]});
        }
    return rgba;
}

TEST(IconFiles, EverySizeIsACompressedPngOfTheIconsOwnPixels) {
    for (const int size : orbitex::sheets::kIconSizes) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const Bytes file = ReadAll(IconFile(size));
        ASSERT_FALSE(file.empty()) << name;
        const assets::Canvas icon = assets::Icon(size);
        EXPECT_EQ(file, assets::EncodePngRgba(icon)) << name << ": the installed icon is not the one drawn";
        const Decoded png = DecodePng(file);
        ASSERT_TRUE(png.why.empty()) << name << ": " << png.why;
        EXPECT_EQ(png.width, std::uint32_t(size));
        EXPECT_EQ(png.height, std::uint32_t(size));
        EXPECT_EQ(png.rgba, BmpRgba(assets::EncodeBmpRgba(icon), size)) << name << ": pixels differ";
        // Deflated: fewer bytes than the raw pixels (stored blocks took all of
        // them and more), and the large sizes, mostly smooth shading, a fifth at most.
        EXPECT_LT(png.idatBytes * (size >= 128 ? 5 : 1), png.rgba.size())
            << name << ": " << png.idatBytes << " bytes of image data";
    }
}

TEST(IconFiles, TheWindowIconIsTheDesktopsIconOfItsSize) {
    const int size = orbitex::sheets::kWindowIconSize;
    const Decoded png = DecodePng(ReadAll(IconFile(size)));
    ASSERT_TRUE(png.why.empty()) << png.why;
    const Bytes bmp = ReadAll(std::filesystem::path(ORBITEX_RUN_DIR) / orbitex::sheets::kWindowIcon);
    ASSERT_GT(bmp.size(), 138u);
    EXPECT_EQ(png.rgba, BmpRgba(bmp, size));
}

TEST(IconFiles, TheDecoderHereCatchesADamagedIcon) {
    Bytes file = assets::EncodePngRgba(assets::Icon(16));
    ASSERT_TRUE(DecodePng(file).why.empty());
    file[file.size() / 2] ^= 0x10;  // inside the image data
    EXPECT_FALSE(DecodePng(file).why.empty());
}

}  // namespace
