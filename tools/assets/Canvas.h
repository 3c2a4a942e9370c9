// SPDX-License-Identifier: GPL-3.0-or-later
// A floating-point painting surface with coverage, and the two ways the game
// wants it stored: scene pictures keyed on black, fonts keyed on magenta.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

struct Colour {
    float r = 0, g = 0, b = 0;
};

constexpr Colour Rgb(int hex) {
    return Colour{float((hex >> 16) & 0xFF) / 255.0f, float((hex >> 8) & 0xFF) / 255.0f,
                  float(hex & 0xFF) / 255.0f};
}
Colour Mix(Colour a, Colour b, float t);
Colour Scale(Colour c, float k);

// Premultiplied colour plus coverage per pixel; painting is "over".
class Canvas {
public:
    Canvas(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    void Over(int x, int y, Colour c, float alpha);
    // Replaces a pixel outright (used for hard-edged fills and pixel fonts).
    void Set(int x, int y, Colour c, float alpha = 1.0f);
    float Alpha(int x, int y) const;
    Colour ColourAt(int x, int y) const; // un-premultiplied
    void Blit(const Canvas& src, int dx, int dy);

private:
    struct Px {
        float r, g, b, a;
    };
    int width_, height_;
    std::vector<Px> px_;
    friend struct Export;
};

// 24-bit picture bytes, rows top to bottom, before encoding.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb; // 3 bytes a pixel, R G B

    void Put(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b);
};

// Scene pictures: coverage below one half is the black key; every visible pixel
// is kept away from black even after the 16-bit conversion.
Picture KeyOnBlack(const Canvas& c);
// Fonts: no coverage is the magenta key; visible pixels never equal it in 16 bits.
Picture KeyOnMagenta(const Canvas& c);

std::vector<std::uint8_t> EncodeBmp(const Picture& p);
// Reads back the 24-bit BMPs EncodeBmp writes; throws on anything else.
Picture DecodeBmp(const std::vector<std::uint8_t>& bytes);
// A plain RGB PNG, its image data in stored (uncompressed) deflate blocks:
// any viewer reads it, and it needs no compression library.
std::vector<std::uint8_t> EncodePng(const Picture& p);

// 16-bit value the game's loader will turn a pixel into.
std::uint16_t To565(std::uint8_t r, std::uint8_t g, std::uint8_t b);

} // namespace assets
