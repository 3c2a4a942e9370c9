#pragma once
// 16-bit RGB565 pictures and the two copies the renderer and the text use.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orbitex {

struct Surface {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint16_t> Pixels;  // row-major, Width * Height
    uint16_t ColourKey = 0;        // pixels of this value are never drawn

    bool Empty() const { return Pixels.empty(); }
    void Resize(int32_t width, int32_t height);
    void Fill(uint16_t value);
    uint16_t At(int32_t x, int32_t y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
};

// A source rectangle, right and bottom exclusive.
struct Rect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;
};

constexpr uint16_t Rgb565(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Copies `src` rectangle `r` of `from` to (x, y) of `to`, leaving out the colour
// key. Draws nothing at all unless the destination lies wholly on `to` and the
// rectangle wholly inside `from`: it never clips, and the renderer's edge
// handling depends on that.
void CopyKeyed(Surface& to, int32_t x, int32_t y, const Surface& from, const Rect& r);

// Adds rectangle `r` of `from`, scaled by alpha / 255, to the pixels at (x, y)
// of `to`, every channel saturating; the colour key is left out. Same
// all-or-nothing rule as CopyKeyed.
void BlendAdd(Surface& to, int32_t x, int32_t y, const Surface& from, const Rect& r, int32_t alpha);

}  // namespace orbitex
