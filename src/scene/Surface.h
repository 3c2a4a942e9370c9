// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 16-bit RGB565 pictures and the two copies the renderer and the text use.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orbitex {

// A stretch of one row without a key pixel, right exclusive.
struct OpaqueRun {
    uint16_t Begin = 0;
    uint16_t End = 0;
};

// Where a picture is not transparent, found once after loading so that the
// keyed copy can move whole stretches at memory speed instead of testing every
// pixel on every tick.
struct RunIndex {
    std::vector<uint32_t> RowFirst;  // Height + 1 entries: row y's runs are Runs[RowFirst[y] .. RowFirst[y + 1])
    std::vector<OpaqueRun> Runs;
    uint16_t Key = 0;     // the colour key the runs were found for
    bool Ready = false;
    bool Opaque = false;  // not one key pixel: rows are copied whole
    bool Long = false;    // runs long enough on average that copying them beats testing pixels
};

struct Surface {
    int32_t Width = 0;
    int32_t Height = 0;
    std::vector<uint16_t> Pixels;  // row-major, Width * Height
    uint16_t ColourKey = 0;        // pixels of this value are never drawn
    RunIndex Runs;                 // valid only while Prepared()

    bool Empty() const { return Pixels.empty(); }
    void Resize(int32_t width, int32_t height);
    void Fill(uint16_t value);
    uint16_t At(int32_t x, int32_t y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }

    // Finds the opaque runs for the current pixels and key. Resize and Fill drop
    // them, and a changed key is noticed; whoever writes Pixels directly after
    // preparing must prepare again. Unprepared pictures are copied pixel by pixel.
    void Prepare();
    bool Prepared() const {
        return Runs.Ready && Runs.Key == ColourKey && Runs.RowFirst.size() == static_cast<size_t>(Height) + 1;
    }
};

// A source rectangle, right and bottom exclusive.
struct Rect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    bool operator==(const Rect&) const = default;
};

constexpr uint16_t Rgb565(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Whether CopyKeyed and BlendAdd draw anything: only when the destination lies
// wholly on `to` and the rectangle wholly inside `from`. Asked for every copy
// the scene lists, so it is inline.
inline bool CopyFits(const Surface& to, int32_t x, int32_t y, const Surface& from, const Rect& r) {
    if (from.Empty() || to.Empty()) return false;
    if (r.Left < 0 || r.Top < 0 || r.Right > from.Width || r.Bottom > from.Height) return false;
    if (r.Right <= r.Left || r.Bottom <= r.Top) return false;
    const int32_t w = r.Right - r.Left;
    const int32_t h = r.Bottom - r.Top;
    return x >= 0 && y >= 0 && x + w <= to.Width && y + h <= to.Height;
}

// Copies `src` rectangle `r` of `from` to (x, y) of `to`, leaving out the colour
// key. Draws nothing at all unless the destination lies wholly on `to` and the
// rectangle wholly inside `from`: it never clips, and the renderer's edge
// handling depends on that. A prepared picture is copied run by run.
void CopyKeyed(Surface& to, int32_t x, int32_t y, const Surface& from, const Rect& r);

// How many builds of the pixel loops this machine runs: 1 (SSE2, or the plain
// build off x86), 2 (and AVX2) or 3 (and AVX-512). CopyKeyed uses the last.
int PixelLoopBuilds();

// CopyKeyed with build `build` (0 .. PixelLoopBuilds() - 1) of its per-pixel
// loop, so that a test can check every build this machine runs.
void CopyKeyedWith(int build, Surface& to, int32_t x, int32_t y, const Surface& from, const Rect& r);

// The same copy, pixel by pixel, never using the runs: the rule as written, and
// what the run copy is checked against.
void CopyKeyedEachPixel(Surface& to, int32_t x, int32_t y, const Surface& from, const Rect& r);

// CopyKeyed without its all-or-nothing test, to rows of pixels that are no
// Surface (the scroll layer's): rectangle `r`, which the caller has cut to
// `from`, to `d`, whose rows lie `toWidth` pixels apart. The same pixels as
// CopyKeyed, by the same loops.
void CopyKeyedToRows(uint16_t* d, size_t toWidth, const Surface& from, const Rect& r);

// Rows of `w` x `h` pixels: where `layer` holds another value than `key`, `d`
// takes it; elsewhere `d` takes `under` (a picture the layer lies over). With
// `under` null, `d` keeps its own pixel there: a keyed copy of the layer.
void LayerOver(uint16_t* d, size_t toWidth, const uint16_t* layer, size_t layerWidth, const uint16_t* under,
               size_t underWidth, int32_t w, int32_t h, uint16_t key);

// Sets `h` rows of `w` pixels, `toWidth` apart, to `value`: a slide's strip
// of a few columns, row after row.
void FillRows(uint16_t* d, size_t toWidth, int32_t w, int32_t h, uint16_t value);

// LayerOver with build `build` of its loops (as CopyKeyedWith).
void LayerOverWith(int build, uint16_t* d, size_t toWidth, const uint16_t* layer, size_t layerWidth,
                   const uint16_t* under, size_t underWidth, int32_t w, int32_t h, uint16_t key);

// Whether every pixel of rectangle `r` of a prepared `from` is opaque, so that a
// copy of it hides whatever lay beneath. False for an unprepared picture.
bool WhollyOpaque(const Surface& from, const Rect& r);

// Adds rectangle `r` of `from`, scaled by alpha / 255, to the pixels at (x, y)
// of `to`, every channel saturating; the colour key is left out. Same
// all-or-nothing rule as CopyKeyed.
void BlendAdd(Surface& to, int32_t x, int32_t y, const Surface& from, const Rect& r, int32_t alpha);

}  // namespace orbitex
