#include "scene/Surface.h"

#include <algorithm>

namespace orbitex {

void Surface::Resize(int32_t width, int32_t height) {
    Width = width;
    Height = height;
    Pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
}

void Surface::Fill(uint16_t value) { std::fill(Pixels.begin(), Pixels.end(), value); }

namespace {

bool Fits(const Surface& to, int32_t x, int32_t y, const Surface& from, const Rect& r) {
    if (from.Empty() || to.Empty()) return false;
    if (r.Left < 0 || r.Top < 0 || r.Right > from.Width || r.Bottom > from.Height) return false;
    if (r.Right <= r.Left || r.Bottom <= r.Top) return false;
    const int32_t w = r.Right - r.Left;
    const int32_t h = r.Bottom - r.Top;
    return x >= 0 && y >= 0 && x + w <= to.Width && y + h <= to.Height;
}

}  // namespace

void CopyKeyed(Surface& to, int32_t x, int32_t y, const Surface& from, const Rect& r) {
    if (!Fits(to, x, y, from, r)) return;
    const int32_t w = r.Right - r.Left;
    const uint16_t key = from.ColourKey;
    for (int32_t row = r.Top; row < r.Bottom; ++row) {
        const uint16_t* s = from.Pixels.data() + static_cast<size_t>(row) * from.Width + r.Left;
        uint16_t* d = to.Pixels.data() + static_cast<size_t>(y + row - r.Top) * to.Width + x;
        // Written as a select so the compiler can turn it into vector blends.
        for (int32_t i = 0; i < w; ++i) d[i] = s[i] == key ? d[i] : s[i];
    }
}

void BlendAdd(Surface& to, int32_t x, int32_t y, const Surface& from, const Rect& r, int32_t alpha) {
    if (!Fits(to, x, y, from, r)) return;
    alpha = std::clamp(alpha, 0, 255);
    const int32_t w = r.Right - r.Left;
    const uint16_t key = from.ColourKey;
    for (int32_t row = r.Top; row < r.Bottom; ++row) {
        const uint16_t* s = from.Pixels.data() + static_cast<size_t>(row) * from.Width + r.Left;
        uint16_t* d = to.Pixels.data() + static_cast<size_t>(y + row - r.Top) * to.Width + x;
        for (int32_t i = 0; i < w; ++i) {
            const uint32_t sp = s[i];
            if (sp == key) continue;
            const uint32_t dp = d[i];
            const uint32_t red = std::min<uint32_t>(31, ((dp >> 11) & 31) + ((sp >> 11) & 31) * alpha / 255);
            const uint32_t green = std::min<uint32_t>(63, ((dp >> 5) & 63) + ((sp >> 5) & 63) * alpha / 255);
            const uint32_t blue = std::min<uint32_t>(31, (dp & 31) + (sp & 31) * alpha / 255);
            d[i] = static_cast<uint16_t>((red << 11) | (green << 5) | blue);
        }
    }
}

}  // namespace orbitex
