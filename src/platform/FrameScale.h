// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the 800 x 600 RGB565 frame becomes the pixels of a larger 32-bit window
// without a GPU: letterboxed (the aspect kept), enlarged by the largest whole
// factor that fits with nearest sampling, then, unless that fills the picture
// exactly, scaled the rest of the way linearly. Every output pixel is a fixed
// function of its place and of at most four frame pixels near it, so a part
// of the picture made alone comes out exactly as in the whole picture: a
// changed frame is scaled and sent only where it changed.

#include <cstdint>
#include <vector>

#include "scene/Surface.h"

namespace orbitex {

// Where the frame's picture lies in an output of the given size.
struct FrameLayout {
    int OutWidth = 0;
    int OutHeight = 0;
    Rect Picture;     // in output pixels; the rest are black bars
    int Factor = 1;   // the whole factor
    bool Exact = true;  // the whole factor alone fills the picture

    bool operator==(const FrameLayout&) const = default;
};

FrameLayout LayoutFor(int outWidth, int outHeight);

// The frame pixel an output pixel shows the pointer over, by its place in the
// output; places on the bars lie outside 0..799 x 0..599.
void OutputToFrame(const FrameLayout& layout, int x, int y, int& frameX, int& frameY);

class FrameScaler {
public:
    // Makes the sampling tables for `layout`; nothing when they are made already.
    void Prepare(const FrameLayout& layout);
    const FrameLayout& Layout() const { return layout_; }

    // The output pixels (in output coordinates, inside the picture) that read
    // any frame pixel of `area`; empty when none does.
    Rect OutputOf(const Rect& area) const;

    // Writes the output pixels of `out` (in output coordinates, inside the
    // picture) as 32-bit XRGB from `frame` (800 x 600) into `pixels`, the
    // first pixel of the output, `pitch` bytes a row.
    void Scale(const uint16_t* frame, const Rect& out, uint8_t* pixels, int pitch);

private:
    // Per output column (row) of the picture: the two frame columns (rows) it
    // reads, and the weight of the second in 256ths.
    struct Taps {
        std::vector<uint16_t> First, Second;
        std::vector<uint32_t> Weight;
    };
    static void MakeTaps(Taps& taps, int outSize, int frameSize, int factor);
    void ScaleLinear(const uint16_t* frame, const Rect& out, uint8_t* pixels, int pitch);
    // Row `row` of the frame, widened and scaled across the columns of `out`.
    const uint32_t* Across(const uint16_t* frame, int row, const Rect& out, int slot);

    FrameLayout layout_;
    bool prepared_ = false;
    Taps columns_, rows_;
    std::vector<uint32_t> widened_;  // one frame row, 32-bit
    std::vector<uint32_t> across_[2];  // two rows scaled across
    int acrossRow_[2] = {-1, -1};
    // Per block of eight picture columns: the first frame pixel it reads, each
    // column's two taps counted from there, and whether they lie close enough
    // for the block to be scaled in lanes.
    std::vector<uint16_t> blockBase_;
    std::vector<uint32_t> blockFirst_, blockSecond_;
    std::vector<bool> blockFits_;
};

// RGB565 to 32-bit XRGB, each channel widened by repeating its top bits so
// that full intensity stays full.
inline uint32_t Widen(uint16_t p) {
    const uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

}  // namespace orbitex
