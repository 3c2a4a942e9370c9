// SPDX-License-Identifier: GPL-3.0-or-later
// The keyed copy by runs, and by each build of its vector loop this machine
// runs, against the per-pixel rule: on every picture the game loads and on
// made-up ones of every shape, for every rectangle the game cuts
// (and the cut-down ones the renderer makes at a screen edge), at positions on,
// at and just past every edge of the target.

#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Bmp.h"
#include "scene/ObjectUpdate.h"
#include "scene/Surface.h"
#include "sheets/GlyphCells.h"
#include "sheets/PictureSheets.h"

namespace orbitex {
namespace {

struct TestPicture {
    std::string name;
    Surface surface;
    std::vector<Rect> rects;  // the rectangles cut from it
};

// A small deterministic generator.
struct Lcg {
    uint32_t s;
    uint32_t Next() {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    }
};

std::vector<Rect> WholeAndCells(const Surface& s, int32_t cellW, int32_t cellH) {
    std::vector<Rect> rects{{0, 0, s.Width, s.Height}};
    for (int32_t y = 0; y + cellH <= s.Height; y += cellH)
        for (int32_t x = 0; x + cellW <= s.Width; x += cellW) rects.push_back({x, y, x + cellW, y + cellH});
    return rects;
}

// Every rectangle SourceBox gives for a picture of the object tables.
std::vector<Rect> SourceBoxesOf(int16_t kind, int16_t image) {
    std::set<std::tuple<int32_t, int32_t, int32_t, int32_t>> seen;
    std::vector<Rect> rects;
    for (int16_t state = 0; state <= 13; ++state)
        for (int16_t piece = 0; piece <= 7; ++piece)
            for (int16_t slice = 0; slice <= 6; ++slice) {
                const Rect r = SourceBox(kind, image, state, piece, slice);
                if (r.Right <= r.Left || r.Bottom <= r.Top) continue;
                if (seen.insert({r.Left, r.Top, r.Right, r.Bottom}).second) rects.push_back(r);
            }
    return rects;
}

std::vector<TestPicture> GamePictures() {
    std::vector<TestPicture> pictures;
    for (const sheets::PictureSheet& p : sheets::kPictures) {
        TestPicture t{p.Path, {}, {}};
        std::string error;
        if (!LoadBmpFile(std::string(ORBITEX_RUN_DIR) + "/" + p.Path, t.surface, error)) {
            // The test target builds the pictures first: one that does not load is a fault.
            ADD_FAILURE() << p.Path << " does not load: " << error;
            continue;
        }
        t.surface.ColourKey = sheets::KeyOf(p);
        t.rects = {{0, 0, t.surface.Width, t.surface.Height}};
        if (p.Font != 0) {
            const sheets::FontInfo info = sheets::FontOf(p.Font);
            t.rects = WholeAndCells(t.surface, info.Cell, info.Cell);
        } else {
            for (const Rect& r : SourceBoxesOf(p.Kind, p.Number)) t.rects.push_back(r);
        }
        pictures.push_back(std::move(t));
    }
    return pictures;
}

// Made-up pictures for every path of the copy: no key at all, all key, long
// runs, short runs, single pixels, a key that changes after preparing.
std::vector<TestPicture> MadeUpPictures() {
    std::vector<TestPicture> pictures;
    const auto make = [&](const char* name, int32_t w, int32_t h, uint16_t key, auto pixel) {
        TestPicture t{name, {}, {}};
        t.surface.Resize(w, h);
        t.surface.ColourKey = key;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) t.surface.Pixels[static_cast<size_t>(y * w + x)] = pixel(x, y);
        t.rects = WholeAndCells(t.surface, 13, 7);
        pictures.push_back(std::move(t));
    };
    Lcg r{7};
    make("opaque", 97, 41, 0, [](int32_t x, int32_t y) { return static_cast<uint16_t>(1 + x + 3 * y); });
    make("all key", 53, 19, 0xF81F, [](int32_t, int32_t) { return uint16_t{0xF81F}; });
    make("long runs", 300, 29, 0, [](int32_t x, int32_t y) { return static_cast<uint16_t>((x + 37 * y) % 150 < 7 ? 0 : 0x1000 + x); });
    make("short runs", 77, 33, 0xF81F, [&](int32_t, int32_t) { return static_cast<uint16_t>(r.Next() % 3 == 0 ? 0xF81F : r.Next()); });
    make("single pixels", 64, 16, 0, [](int32_t x, int32_t y) { return static_cast<uint16_t>((x + y) % 2 ? 0 : 0xFFFF); });
    make("opaque rows between keyed", 120, 24, 0, [](int32_t x, int32_t y) { return static_cast<uint16_t>(y % 3 == 0 || x % 40 == 5 ? 0 : 0x7777); });
    return pictures;
}

// The rectangle and cut-down copies of it, as the renderer makes at the left,
// right, top and bottom edges.
std::vector<Rect> CutsOf(const Rect& r) {
    std::vector<Rect> cuts{r};
    const int32_t w = r.Right - r.Left;
    const int32_t h = r.Bottom - r.Top;
    for (int32_t k : {1, 2, w / 2, w - 1}) {
        if (k <= 0 || k >= w) continue;
        cuts.push_back({r.Left + k, r.Top, r.Right, r.Bottom});
        cuts.push_back({r.Left, r.Top, r.Right - k, r.Bottom});
    }
    for (int32_t k : {1, h / 2, h - 1}) {
        if (k <= 0 || k >= h) continue;
        cuts.push_back({r.Left, r.Top + k, r.Right, r.Bottom});
        cuts.push_back({r.Left, r.Top, r.Right, r.Bottom - k});
    }
    return cuts;
}

// A target a little larger than the rectangle, of noise.
Surface Noise(int32_t w, int32_t h, uint32_t seed) {
    Surface s;
    s.Resize(w, h);
    Lcg r{seed};
    for (uint16_t& p : s.Pixels) p = static_cast<uint16_t>(r.Next());
    return s;
}

// Copies `r` at every position on, at and just past each edge of the target and
// compares with the per-pixel rule; returns the number of mismatches.
int CompareEverywhere(const Surface& from, const Rect& r, const std::string& what) {
    const int32_t w = r.Right - r.Left;
    const int32_t h = r.Bottom - r.Top;
    const Surface start = Noise(w + 3, h + 3, static_cast<uint32_t>(w * 131 + h));
    const int32_t xs[] = {-1, 0, 1, 2, 3, 4};
    const int32_t ys[] = {-1, 0, 1, 2, 3, 4};
    int mismatches = 0;
    for (const int32_t x : xs)
        for (const int32_t y : ys) {
            Surface reference = start;
            CopyKeyedEachPixel(reference, x, y, from, r);
            for (int build = 0; build < PixelLoopBuilds(); ++build) {
                Surface fast = start;
                CopyKeyedWith(build, fast, x, y, from, r);
                if (fast.Pixels != reference.Pixels) {
                    ++mismatches;
                    ADD_FAILURE() << what << " rect " << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom
                                  << " at " << x << "," << y << " by build " << build << " of the pixel loop";
                }
            }
        }
    return mismatches;
}

void CompareAll(std::vector<TestPicture> pictures) {
    for (TestPicture& t : pictures) {
        t.surface.Prepare();
        ASSERT_TRUE(t.surface.Prepared()) << t.name;
        int mismatches = 0;
        for (const Rect& rect : t.rects)
            for (const Rect& cut : CutsOf(rect)) {
                mismatches += CompareEverywhere(t.surface, cut, t.name);
                if (mismatches > 10) FAIL() << t.name << ": too many mismatches";
            }
        // Rectangles reaching out of the picture draw nothing on either path.
        for (const Rect& outside : {Rect{-1, 0, 4, 4}, Rect{0, -1, 4, 4}, Rect{t.surface.Width - 3, 0, t.surface.Width + 1, 4},
                                    Rect{0, t.surface.Height - 3, 4, t.surface.Height + 1}, Rect{5, 5, 5, 9}, Rect{5, 5, 9, 4}})
            CompareEverywhere(t.surface, outside, t.name + " outside");
    }
}

TEST(RunCopy, EqualsThePerPixelRuleOnEveryGamePicture) {
    // Every picture that loads is compared; one that does not fails the test.
    CompareAll(GamePictures());
}

TEST(RunCopy, EqualsThePerPixelRuleOnMadeUpPictures) { CompareAll(MadeUpPictures()); }

TEST(RunCopy, PreparingSortsPicturesByHowTheyAreBestCopied) {
    const struct {
        const char* name;
        bool opaque, longRuns;
    } cases[] = {
        {"opaque", true, true}, {"all key", false, false}, {"long runs", false, true},
        {"short runs", false, false}, {"single pixels", false, false},
    };
    std::vector<TestPicture> pictures = MadeUpPictures();
    for (const auto& c : cases) {
        for (TestPicture& t : pictures) {
            if (t.name != c.name) continue;
            t.surface.Prepare();
            EXPECT_EQ(t.surface.Runs.Opaque, c.opaque) << c.name;
            EXPECT_EQ(t.surface.Runs.Long, c.longRuns) << c.name;
        }
    }
}

// Changing what the runs were found from makes the copy fall back to the rule
// until the picture is prepared again, so it never draws from stale runs.
TEST(RunCopy, StaleRunsAreNeverUsed) {
    const struct {
        const char* name;
        void (*change)(Surface&);
        bool stillPrepared;
    } cases[] = {
        {"key changed", [](Surface& s) { s.ColourKey = 0x1234; }, false},
        {"filled", [](Surface& s) { s.Fill(0); }, false},
        {"resized", [](Surface& s) { s.Resize(8, 8); }, false},
        {"drawn onto", [](Surface& s) { Surface dot; dot.Resize(1, 1); dot.Fill(7); dot.ColourKey = 1; CopyKeyed(s, 0, 0, dot, {0, 0, 1, 1}); }, false},
        {"copied", [](Surface& s) { Surface copy = s; s = copy; }, true},
    };
    for (const auto& c : cases) {
        Surface s;
        s.Resize(16, 4);
        for (size_t i = 0; i < s.Pixels.size(); ++i) s.Pixels[i] = static_cast<uint16_t>(i % 5 == 0 ? 0x1234 : i);
        s.ColourKey = 0;
        s.Prepare();
        ASSERT_TRUE(s.Prepared());
        c.change(s);
        EXPECT_EQ(s.Prepared(), c.stillPrepared) << c.name;
        Surface fast = Noise(20, 8, 3), reference = fast;
        const Rect all{0, 0, s.Width, s.Height};
        CopyKeyed(fast, 1, 1, s, all);
        CopyKeyedEachPixel(reference, 1, 1, s, all);
        EXPECT_EQ(fast.Pixels, reference.Pixels) << c.name;
    }
}

TEST(RunCopy, WhollyOpaqueOnlyWhereNoKeyPixelIs) {
    Surface s;
    s.Resize(10, 4);
    s.Fill(5);
    s.Pixels[2 * 10 + 7] = 0;  // one key pixel at (7, 2)
    s.ColourKey = 0;
    EXPECT_FALSE(WhollyOpaque(s, {0, 0, 10, 2})) << "not prepared";
    s.Prepare();
    const struct {
        Rect r;
        bool opaque;
    } cases[] = {
        {{0, 0, 10, 2}, true}, {{0, 0, 10, 3}, false}, {{0, 2, 7, 4}, true}, {{8, 0, 10, 4}, true},
        {{7, 2, 8, 3}, false}, {{0, 3, 10, 4}, true},  {{0, 0, 11, 1}, false}, {{3, 3, 3, 4}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WhollyOpaque(s, c.r), c.opaque) << c.r.Left << "," << c.r.Top << "," << c.r.Right << "," << c.r.Bottom;
}

// The scroll layer's pass, by every build: each pixel from the layer unless it
// is the key, then from the picture under it or else kept; rows of every width
// the vector loops split differently, wider than the rectangle.
TEST(LayerPass, EqualsThePerPixelRuleForEveryWidthAndBuild) {
    constexpr uint16_t kKey = 0x0000;
    for (int32_t w = 1; w <= 70; ++w)
        for (const bool withUnder : {false, true}) {
            constexpr int32_t kRows = 3, kStride = 80;
            Lcg r{static_cast<uint32_t>(w * 2 + withUnder)};
            std::vector<uint16_t> layer(kRows * kStride), under(kRows * kStride), start(kRows * kStride);
            for (size_t i = 0; i < layer.size(); ++i) {
                layer[i] = r.Next() % 3 == 0 ? kKey : static_cast<uint16_t>(1 + r.Next() % 0xFFFE);
                under[i] = static_cast<uint16_t>(r.Next());
                start[i] = static_cast<uint16_t>(r.Next());
            }
            std::vector<uint16_t> reference = start;
            for (int32_t y = 0; y < kRows; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    const size_t i = static_cast<size_t>(y * kStride + x);
                    if (layer[i] != kKey) {
                        reference[i] = layer[i];
                    } else if (withUnder) {
                        reference[i] = under[i];
                    }
                }
            for (int build = 0; build < PixelLoopBuilds(); ++build) {
                std::vector<uint16_t> fast = start;
                LayerOverWith(build, fast.data(), kStride, layer.data(), kStride, withUnder ? under.data() : nullptr, kStride,
                              w, kRows, kKey);
                EXPECT_EQ(fast, reference) << "width " << w << (withUnder ? " over a picture" : " keyed") << " by build " << build;
            }
        }
}

// The keyed copy into rows of pixels that are no surface gives CopyKeyed's pixels.
TEST(LayerPass, CopiesIntoRowsAsOntoASurface) {
    for (TestPicture& t : MadeUpPictures()) {
        t.surface.Prepare();
        for (const Rect& rect : t.rects) {
            const int32_t w = rect.Right - rect.Left, h = rect.Bottom - rect.Top;
            if (w <= 0 || h <= 0) continue;
            Surface onto = Noise(w + 4, h + 2, 11);
            std::vector<uint16_t> rows = onto.Pixels;
            CopyKeyed(onto, 2, 1, t.surface, rect);
            CopyKeyedToRows(rows.data() + static_cast<size_t>(onto.Width) + 2, static_cast<size_t>(onto.Width), t.surface, rect);
            EXPECT_EQ(rows, onto.Pixels) << t.name;
        }
    }
}

}  // namespace
}  // namespace orbitex
