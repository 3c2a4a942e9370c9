// SPDX-License-Identifier: GPL-3.0-or-later
// The frame scaled into a window's 32-bit pixels without a GPU: where the
// picture lies, that whole factors are plain pixel blocks, and that the window
// pixels made again for a few changed rectangles come out exactly as a whole
// picture of the changed frame, at every kind of window size.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/FrameScale.h"

namespace orbitex {
namespace {

TEST(FrameLayout, ThePictureKeepsItsAspectInTheMiddleAndWholeFactorsAreExact) {
    struct Case {
        int w, h;
        Rect picture;
        int factor;
        bool exact;
    };
    const Case cases[] = {
        {800, 600, {0, 0, 800, 600}, 1, true},
        {1600, 1200, {0, 0, 1600, 1200}, 2, true},
        {800, 700, {0, 50, 800, 650}, 1, true},          // width limits: bars above and below
        {3200, 1800, {400, 0, 2800, 1800}, 3, true},     // 16:9, height limits
        {1920, 1080, {240, 0, 1680, 1080}, 1, false},    // the common desktop: 1.8 times
        {2560, 1440, {320, 0, 2240, 1440}, 2, false},
        {1024, 768, {0, 0, 1024, 768}, 1, false},
        {1001, 751, {0, 0, 1001, 750}, 1, false},        // odd sizes round down
        {500, 400, {0, 12, 500, 387}, 1, false},         // a small display: scaled down
    };
    for (const Case& c : cases) {
        const FrameLayout l = LayoutFor(c.w, c.h);
        EXPECT_EQ(l.Picture, c.picture) << c.w << "x" << c.h;
        EXPECT_EQ(l.Factor, c.factor) << c.w << "x" << c.h;
        EXPECT_EQ(l.Exact, c.exact) << c.w << "x" << c.h;
    }
}

TEST(FrameLayout, TheWindowMapsOntoTheFrameThroughTheScaling) {
    const FrameLayout full = LayoutFor(1920, 1080);
    const struct {
        int x, y, frameX, frameY;
    } cases[] = {
        {672, 77, 240, 42},    // START at (240, 43) of the game, as a person points at it
        {240, 0, 0, 0},        {1679, 1079, 799, 599},
        {239, 500, -1, 277},   // on the left bar: left of the frame
        {1680, 500, 800, 277}, // on the right bar
    };
    for (const auto& c : cases) {
        int fx = 0, fy = 0;
        OutputToFrame(full, c.x, c.y, fx, fy);
        EXPECT_EQ(fx, c.frameX) << c.x << "," << c.y;
        EXPECT_EQ(fy, c.frameY) << c.x << "," << c.y;
    }
}

std::vector<uint16_t> RandomFrame(std::mt19937& rng) {
    std::vector<uint16_t> f(800 * 600);
    for (uint16_t& p : f) p = static_cast<uint16_t>(rng());
    return f;
}

// The whole picture of `frame` in an output of the layout's size.
std::vector<uint32_t> Whole(FrameScaler& s, const std::vector<uint16_t>& frame) {
    const FrameLayout& l = s.Layout();
    std::vector<uint32_t> out(static_cast<size_t>(l.OutWidth) * static_cast<size_t>(l.OutHeight), 0xDEADBEEF);
    s.Scale(frame.data(), l.Picture, reinterpret_cast<uint8_t*>(out.data()), l.OutWidth * 4);
    return out;
}

TEST(FrameScaler, WholeFactorsArePixelBlocksAndAFlatFrameStaysFlat) {
    std::mt19937 rng(3);
    const std::vector<uint16_t> frame = RandomFrame(rng);
    FrameScaler s;
    s.Prepare(LayoutFor(1600, 1300));  // twice, with bars above and below
    const std::vector<uint32_t> out = Whole(s, frame);
    const FrameLayout& l = s.Layout();
    for (int y = 0; y < 1300; ++y)
        for (int x = 0; x < 1600; ++x) {
            const uint32_t want = y < l.Picture.Top || y >= l.Picture.Bottom
                                      ? 0xDEADBEEF  // the bars are the caller's
                                      : Widen(frame[static_cast<size_t>((y - l.Picture.Top) / 2) * 800 + static_cast<size_t>(x / 2)]);
            ASSERT_EQ(out[static_cast<size_t>(y) * 1600 + static_cast<size_t>(x)], want) << x << "," << y;
        }
    for (const auto& size : {std::pair{1920, 1080}, std::pair{1024, 768}, std::pair{2560, 1440}, std::pair{500, 400}}) {
        const std::vector<uint16_t> flat(800 * 600, 0x7BEF);
        s.Prepare(LayoutFor(size.first, size.second));
        const std::vector<uint32_t> o = Whole(s, flat);
        const Rect& p = s.Layout().Picture;
        for (int y = p.Top; y < p.Bottom; ++y)
            for (int x = p.Left; x < p.Right; ++x)
                ASSERT_EQ(o[static_cast<size_t>(y) * static_cast<size_t>(size.first) + static_cast<size_t>(x)], Widen(0x7BEF))
                    << size.first << "x" << size.second << " at " << x << "," << y;
    }
}

TEST(FrameScaler, ChangedRectanglesMadeAloneEqualTheWholePictureOfTheChangedFrame) {
    std::mt19937 rng(11);
    for (const auto& size : {std::pair{1920, 1080}, std::pair{1024, 768}, std::pair{1001, 751}, std::pair{2560, 1440},
                             std::pair{1600, 1200}, std::pair{800, 600}, std::pair{500, 400}, std::pair{300, 225}}) {
        SCOPED_TRACE(std::to_string(size.first) + "x" + std::to_string(size.second));
        FrameScaler s;
        s.Prepare(LayoutFor(size.first, size.second));
        std::vector<uint16_t> frame = RandomFrame(rng);
        std::vector<uint32_t> shown = Whole(s, frame);
        for (int step = 0; step < 6; ++step) {
            // A few rectangles anywhere, the frame's edges and corners included.
            std::vector<Rect> changed;
            for (int n = 1 + static_cast<int>(rng() % 4); n > 0; --n) {
                const int left = static_cast<int>(rng() % 800), top = static_cast<int>(rng() % 600);
                const int w = 1 + static_cast<int>(rng() % 120), h = 1 + static_cast<int>(rng() % 60);
                changed.push_back({left, top, std::min(left + w, 800), std::min(top + h, 600)});
            }
            if (step == 0) changed = {{0, 0, 1, 1}, {799, 599, 800, 600}, {0, 300, 800, 301}};
            for (const Rect& r : changed)
                for (int y = r.Top; y < r.Bottom; ++y)
                    for (int x = r.Left; x < r.Right; ++x) frame[static_cast<size_t>(y) * 800 + static_cast<size_t>(x)] = static_cast<uint16_t>(rng());
            for (const Rect& r : changed) {
                const Rect out = s.OutputOf(r);
                if (out.Left >= out.Right) {
                    // Only a picture under half the frame's size passes over frame pixels.
                    ASSERT_LT(s.Layout().Picture.Right - s.Layout().Picture.Left, 400);
                    continue;
                }
                s.Scale(frame.data(), out, reinterpret_cast<uint8_t*>(shown.data()), size.first * 4);
            }
            ASSERT_EQ(shown, Whole(s, frame)) << "step " << step;
        }
    }
}

}  // namespace
}  // namespace orbitex
