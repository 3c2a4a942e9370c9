// SPDX-License-Identifier: GPL-3.0-or-later
#include "Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace assets {

// Holds float pixels with coverage and turns them into 8-bit pictures and image files. Drawing
// goes into a Canvas, whose pixels store colour already multiplied by alpha. KeyOnBlack or
// KeyOnMagenta flattens that into a Picture of RGB bytes, top row first, where one colour stands
// for transparent. EncodeBmp and EncodePng serialise a Picture, and DecodeBmp reads a 24-bit BMP
// back into one. Colour values are clamped to 0..1 only when they become bytes.
Colour Mix(Colour a, Colour b, float t) {
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour Scale(Colour c, float k) { return Colour{c.r * k, c.g * k, c.b * k}; }

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), px_(std::size_t(width) * std::size_t(height), Px{0, 0, 0, 0}) {}

// Drawing outside the canvas is silently clipped. Because colours are stored multiplied, one
// formula serves all four channels: white at 0.5 on an empty pixel stores 0.5 with alpha 0.5, a
// second coat 0.75 with alpha 0.75, and ColourAt still gives pure white.
void Canvas::Over(int x, int y, Colour c, float alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0) return;
    alpha = std::min(alpha, 1.0f);
    Px& p = px_[std::size_t(y) * width_ + x];
    const float keep = 1.0f - alpha;
    p.r = c.r * alpha + p.r * keep;
    p.g = c.g * alpha + p.g * keep;
    p.b = c.b * alpha + p.b * keep;
    p.a = alpha + p.a * keep;
}

// Replaces the pixel instead of blending, so an alpha of 0 erases it. Unlike Over, it does not cap
// alpha at 1.
void Canvas::Set(int x, int y, Colour c, float alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    px_[std::size_t(y) * width_ + x] = Px{c.r * alpha, c.g * alpha, c.b * alpha, alpha};
}

// No bounds check here or in ColourAt: the caller must stay inside the canvas.
float Canvas::Alpha(int x, int y) const { return px_[std::size_t(y) * width_ + x].a; }

Colour Canvas::ColourAt(int x, int y) const {
    const Px& p = px_[std::size_t(y) * width_ + x];
    if (p.a <= 0) return Colour{};
    return Colour{p.r / p.a, p.g / p.a, p.b / p.a};
}

void Canvas::Blit(const Canvas& src, int dx, int dy) {
    for (int y = 0; y < src.height_; ++y)
        for (int x = 0; x < src.width_; ++x) {
            const Px& s = src.px_[std::size_t(y) * src.width_ + x];
            // Over multiplies by alpha again, so the stored colour is divided back first; skipping
            // empty pixels also avoids dividing by zero.
            if (s.a > 0) Over(dx + x, dy + y, Colour{s.r / s.a, s.g / s.a, s.b / s.a}, s.a);
        }
}

void Picture::Put(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const std::size_t i = (std::size_t(y) * width + x) * 3;
    rgb[i] = r;
    rgb[i + 1] = g;
    rgb[i + 2] = b;
}

static std::uint8_t Byte(float v) {
    return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

std::uint16_t To565(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return std::uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

Picture KeyOnBlack(const Canvas& c) {
    Picture p{c.Width(), c.Height(), std::vector<std::uint8_t>(std::size_t(c.Width()) * c.Height() * 3, 0)};
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const float a = c.Alpha(x, y);
            // Less than half covered counts as empty and stays at the zero fill, which is the key.
            if (a < 0.5f) continue;
            // Soft edges fade towards the dark board they are drawn on.
            const Colour col = Scale(c.ColourAt(x, y), std::min(1.0f, a));
            std::uint8_t r = Byte(col.r), g = Byte(col.g), b = Byte(col.b);
            // A drawn pixel must not turn into the key once reduced to 16 bits: (7, 3, 7) would
            // become 0. Raised to at least (8, 8, 10), it gives 0x0841.
            if (To565(r, g, b) == 0) {
                r = std::max<std::uint8_t>(r, 8);
                g = std::max<std::uint8_t>(g, 8);
                b = std::max<std::uint8_t>(b, 10);
            }
            p.Put(x, y, r, g, b);
        }
    return p;
}

Picture KeyOnMagenta(const Canvas& c) {
    Picture p{c.Width(), c.Height(), std::vector<std::uint8_t>(std::size_t(c.Width()) * c.Height() * 3, 0)};
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            const float a = c.Alpha(x, y);
            if (a <= 0.0f) {
                p.Put(x, y, 0xFF, 0x00, 0xFF);
                continue;
            }
            // Font painters give full coverage wherever they draw; their edges are
            // already blended into the glyph's own outline colour.
            const Colour col = c.ColourAt(x, y);
            std::uint8_t r = Byte(col.r), g = Byte(col.g), b = Byte(col.b);
            // Near-magenta also collapses onto the key in 16 bits, for instance (250, 2, 250). A
            // green of 8 sets a bit that survives the reduction.
            if (To565(r, g, b) == 0xF81F) g = 8;
            p.Put(x, y, r, g, b);
        }
    return p;
}

static void Le16(std::vector<std::uint8_t>& o, std::uint32_t v) {
    o.push_back(std::uint8_t(v));
    o.push_back(std::uint8_t(v >> 8));
}
static void Le32(std::vector<std::uint8_t>& o, std::uint32_t v) {
    Le16(o, v & 0xFFFF);
    Le16(o, v >> 16);
}

std::vector<std::uint8_t> EncodeBmp(const Picture& p) {
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, so the stride is 16.
    const std::uint32_t stride = (std::uint32_t(p.width) * 3 + 3) & ~3u;
    const std::uint32_t dataSize = stride * std::uint32_t(p.height);
    std::vector<std::uint8_t> o;
    o.reserve(54 + dataSize);
    o.push_back('B');
    o.push_back('M');
    Le32(o, 54 + dataSize);
    Le32(o, 0);
    Le32(o, 54);
    Le32(o, 40); // BITMAPINFOHEADER
    Le32(o, std::uint32_t(p.width));
    Le32(o, std::uint32_t(p.height)); // positive: rows stored bottom-up
    Le16(o, 1);
    Le16(o, 24);
    Le32(o, 0); // BI_RGB
    Le32(o, dataSize);
    Le32(o, 2835); // 72 dpi
    Le32(o, 2835);
    Le32(o, 0);
    Le32(o, 0);
    for (int y = p.height - 1; y >= 0; --y) {
        for (int x = 0; x < p.width; ++x) {
            const std::size_t i = (std::size_t(y) * p.width + x) * 3;
            o.push_back(p.rgb[i + 2]);
            o.push_back(p.rgb[i + 1]);
            o.push_back(p.rgb[i]);
        }
        for (std::uint32_t pad = std::uint32_t(p.width) * 3; pad < stride; ++pad) o.push_back(0);
    }
    return o;
}

Picture DecodeBmp(const std::vector<std::uint8_t>& b) {
    // Reads n little-endian bytes, at most four, starting from the highest; every header field
    // goes through this bounds check.
    auto le = [&](std::size_t at, int n) {
        if (at + std::size_t(n) > b.size()) throw std::runtime_error("BMP cut short");
        std::uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + std::size_t(i)];
        return v;
    };
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || le(14, 4) != 40 || le(28, 2) != 24 || le(30, 4) != 0)
        throw std::runtime_error("not a 24-bit uncompressed BMP");
    const int width = int(le(18, 4)), height = int(le(22, 4));
    // A top-down BMP has a negative height and is refused here. The upper limit also keeps the
    // size products below small.
    if (width <= 0 || height <= 0 || width > 1 << 14 || height > 1 << 14) throw std::runtime_error("BMP of an odd size");
    const std::size_t stride = (std::size_t(width) * 3 + 3) & ~std::size_t(3), data = le(10, 4);
    // Checked once for the whole pixel block, so the loop can index without further checks.
    if (data + stride * std::size_t(height) > b.size()) throw std::runtime_error("BMP cut short");
    Picture p{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 3)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::size_t i = data + std::size_t(height - 1 - y) * stride + std::size_t(x) * 3;
            p.Put(x, y, b[i + 2], b[i + 1], b[i]);
        }
    return p;
}

namespace {

// Inverting on entry and exit lets an earlier result be passed as crc to continue over more data.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void Be32(std::vector<std::uint8_t>& o, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) o.push_back(std::uint8_t(v >> shift));
}

// The length counts the body alone, while the checksum covers type and body; hence start is taken
// after the length is written. An empty body still gets a checksum over its four type letters.
void Chunk(std::vector<std::uint8_t>& o, const char* type, const std::vector<std::uint8_t>& body) {
    Be32(o, std::uint32_t(body.size()));
    const std::size_t start = o.size();
    o.insert(o.end(), type, type + 4);
    o.insert(o.end(), body.begin(), body.end());
    Be32(o, Crc32(o.data() + start, o.size() - start));
}

} // namespace

std::vector<std::uint8_t> EncodePng(const Picture& p) {
    // Each row: filter type 0, then R G B per pixel.
    std::vector<std::uint8_t> raw;
    raw.reserve(std::size_t(p.height) * (1 + std::size_t(p.width) * 3));
    for (int y = 0; y < p.height; ++y) {
        raw.push_back(0);
        const auto row = p.rgb.begin() + std::ptrdiff_t(std::size_t(y) * p.width * 3);
        raw.insert(raw.end(), row, row + std::ptrdiff_t(p.width) * 3);
    }
    std::vector<std::uint8_t> z{0x78, 0x01};
    // Computed over the unpacked rows, not over the block headers added below.
    std::uint32_t a = 1, b = 0; // Adler-32
    for (std::uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    // Stored blocks of at most 65535 bytes; the last one says so.
    std::size_t at = 0;
    // For 70000 bytes this writes a block of 65535 with flag 0, then one of 4465 with flag 1.
    // Testing at the end gives even empty data its final block.
    do {
        const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back(std::uint8_t(n));
        z.push_back(std::uint8_t(n >> 8));
        // A stored block repeats its length with all bits inverted, low byte first.
        z.push_back(std::uint8_t(~n));
        z.push_back(std::uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + n));
        at += n;
    } while (at < raw.size());
    // The checksum is big-endian, unlike the block lengths before it.
    Be32(z, (b << 16) | a);

    std::vector<std::uint8_t> o{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    Be32(header, std::uint32_t(p.width));
    Be32(header, std::uint32_t(p.height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter choice, no interlace
    Chunk(o, "IHDR", header);
    Chunk(o, "IDAT", z);
    Chunk(o, "IEND", {});
    return o;
}

} // namespace assets
