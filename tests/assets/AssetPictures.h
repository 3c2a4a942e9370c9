// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the generated files back as the game will read them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace asset_tests {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

inline std::uint32_t Le(const Bytes& b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = (v << 8) | b.at(at + std::size_t(i));
    return v;
}

// A 24-bit bottom-up BMP decoded to 16-bit pixels, as the game converts it.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint16_t> px;
    std::vector<std::uint32_t> raw; // the 24-bit colour, to tell a true key pixel from a near one
    std::uint16_t At(int x, int y) const { return px[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    std::uint32_t RawAt(int x, int y) const { return raw[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

constexpr std::uint16_t kBlack = 0x0000, kMagenta = 0xF81F;

// `name` relative to the build's run folder.
inline Picture Load(const std::string& name) {
    const Bytes b = ReadAll(fs::path(ORBITEX_RUN_DIR) / name);
    Picture p;
    EXPECT_GE(b.size(), 54u) << name;
    if (b.size() < 54) return p;
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(Le(b, 14, 4), 40u) << name << ": BITMAPINFOHEADER";
    EXPECT_EQ(Le(b, 28, 2), 24u) << name << ": 24 bits";
    EXPECT_EQ(Le(b, 30, 4), 0u) << name << ": uncompressed";
    p.width = int(Le(b, 18, 4));
    p.height = int(Le(b, 22, 4)); // positive: bottom-up
    const std::size_t stride = (std::size_t(p.width) * 3 + 3) & ~std::size_t(3);
    EXPECT_EQ(b.size(), Le(b, 10, 4) + stride * std::size_t(p.height)) << name;
    if (b.size() < Le(b, 10, 4) + stride * std::size_t(p.height)) return Picture{};
    p.px.resize(std::size_t(p.width) * std::size_t(p.height));
    p.raw.resize(p.px.size());
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const std::size_t i = Le(b, 10, 4) + std::size_t(p.height - 1 - y) * stride + std::size_t(x) * 3;
            const std::uint8_t bl = b[i], g = b[i + 1], r = b[i + 2];
            const std::size_t at = std::size_t(y) * std::size_t(p.width) + std::size_t(x);
            p.px[at] = std::uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (bl >> 3));
            p.raw[at] = (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | bl;
        }
    return p;
}

// A fresh folder of the test's own under the temporary directory, removed with
// everything in it when the test is done.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (fs::path(::testing::TempDir()) / "orbitex-assets-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder from " + pattern);
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

} // namespace asset_tests
