// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing only where a frame changed: the damage rectangles, the comparison of
// two frames' copy lists and glyph queues, and drawing cut to a rectangle,
// which must give the pixels of the whole drawing there and nothing elsewhere.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <vector>

#include "scene/SceneRenderer.h"
#include "text/GlyphMaps.h"
#include "text/GlyphDrawing.h"
#include "text/GlyphQueue.h"

namespace orbitex {
namespace {

// Only the first Count places of Area are in use; a Count of 0 gives an empty list.
std::vector<Rect> AreasOf(const Damage& d) { return {d.Area.begin(), d.Area.begin() + d.Count}; }

TEST(Damage, RectanglesAreCutToTheTargetAndJoinedWhereTheyTouch) {
    // Edges are half-open, yet a shared edge counts as touching: right 10 meets left 10 and joins,
    // while left 11 stays apart. In the case of the third rectangle, {3, 0, 21, 2} first grows the
    // box at the left to {0, 0, 21, 4}, which now reaches the one at 20 and ends as {0, 0, 24, 4}.
    // So a join has to be tested against the rest again.
    const struct {
        const char* name;
        std::vector<Rect> added;
        std::vector<Rect> areas;
        bool everything;
    } cases[] = {
        {"one", {{10, 10, 20, 20}}, {{10, 10, 20, 20}}, false},
        {"cut to the target", {{-5, -5, 5, 5}, {95, 45, 120, 70}}, {{0, 0, 5, 5}, {95, 45, 100, 50}}, false},
        {"outside", {{100, 0, 110, 10}, {0, -10, 10, 0}, {5, 5, 5, 9}}, {}, false},
        {"overlapping", {{0, 0, 10, 10}, {5, 5, 15, 15}}, {{0, 0, 15, 15}}, false},
        {"touching", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}, false},
        {"apart", {{0, 0, 10, 10}, {11, 0, 20, 10}}, {{0, 0, 10, 10}, {11, 0, 20, 10}}, false},
        {"a join reaching a third", {{0, 0, 4, 4}, {20, 0, 24, 4}, {3, 0, 21, 2}}, {{0, 0, 24, 4}}, false},
        // Past the list's room the two that join with the fewest new pixels
        // become their box: here the first pair (all pairs cost one pixel).
        {"one too many", {{0, 0, 1, 1}, {2, 0, 3, 1}, {4, 0, 5, 1}, {6, 0, 7, 1}, {8, 0, 9, 1}, {10, 0, 11, 1}, {12, 0, 13, 1},
                      {14, 0, 15, 1}, {16, 0, 17, 1}},
         {{0, 0, 3, 1}, {4, 0, 5, 1}, {6, 0, 7, 1}, {8, 0, 9, 1}, {10, 0, 11, 1}, {12, 0, 13, 1}, {14, 0, 15, 1}, {16, 0, 17, 1}},
         false},
        {"the nearest two, wherever they are in the list", {{0, 0, 2, 2}, {30, 0, 32, 2}, {60, 0, 62, 2}, {90, 0, 92, 2},
                      {0, 30, 2, 32}, {30, 30, 32, 32}, {60, 30, 62, 32}, {90, 30, 92, 32}, {64, 30, 66, 32}},
         {{0, 0, 2, 2}, {30, 0, 32, 2}, {60, 0, 62, 2}, {90, 0, 92, 2}, {0, 30, 2, 32}, {30, 30, 32, 32}, {60, 30, 66, 32},
          {90, 30, 92, 32}}, false},
        // A board's worth of small changes stays a few boxes around them, never
        // the screen: here a grid of 20 x 10 squares, joined row by row.
        {"many", [] {
             std::vector<Rect> v;
             // Squares of 2 x 2 pixels, 4 apart: the first is {10, 5, 12, 7} and the last {86, 41,
             // 88, 43}. The ten rows must fit in eight areas, so the first two areas hold two rows
             // each and the other six hold one.
             for (int32_t i = 0; i < 200; ++i) v.push_back({10 + (i % 20) * 4, 5 + (i / 20) * 4, 12 + (i % 20) * 4, 7 + (i / 20) * 4});
             return v;
         }(), {{10, 5, 88, 11}, {10, 13, 88, 19}, {10, 21, 88, 23}, {10, 25, 88, 27}, {10, 29, 88, 31}, {10, 33, 88, 35},
               {10, 37, 88, 39}, {10, 41, 88, 43}}, false},
    };
    // The order of the areas depends on how they were joined and is not part of the check. Left
    // and top are enough to sort by, since areas that do not touch cannot share a corner.
    const auto byPlace = [](const Rect& x, const Rect& y) { return std::tie(x.Left, x.Top) < std::tie(y.Left, y.Top); };
    for (const auto& c : cases) {
        Damage d;
        for (const Rect& r : c.added) d.Add(r, 100, 50);
        EXPECT_EQ(d.Everything, c.everything) << c.name;
        std::vector<Rect> got = AreasOf(d), want = c.areas;
        std::sort(got.begin(), got.end(), byPlace);
        std::sort(want.begin(), want.end(), byPlace);
        EXPECT_EQ(got, want) << c.name;
        // Whatever was added lies inside the areas, and no two areas touch.
        for (const Rect& r : c.added) {
            // The test cuts each rectangle to the 100 x 50 target itself, so that Add is not
            // checked against its own result. What is empty after the cut, such as {100, 0, 110,
            // 10}, asks for no cover.
            const Rect cut{std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, 100), std::min(r.Bottom, 50)};
            if (cut.Left >= cut.Right || cut.Top >= cut.Bottom) continue;
            // One single area must hold the whole rectangle; two areas that cover it between them
            // would not do.
            EXPECT_TRUE(std::any_of(got.begin(), got.end(), [&](const Rect& a) {
                return a.Left <= cut.Left && a.Top <= cut.Top && a.Right >= cut.Right && a.Bottom >= cut.Bottom;
            })) << c.name << ": " << r.Left << "," << r.Top << " not covered";
        }
        // The comparisons are strict, so areas that share only an edge or a corner fail here: they
        // should have been joined.
        for (size_t i = 0; i < got.size(); ++i)
            for (size_t j = i + 1; j < got.size(); ++j)
                EXPECT_TRUE(got[i].Left > got[j].Right || got[j].Left > got[i].Right || got[i].Top > got[j].Bottom ||
                            got[j].Top > got[i].Bottom) << c.name << ": areas " << i << " and " << j << " touch";
    }
}

// A run of rectangles each touching the one before becomes one box before it
// reaches the damage; anything else passes on as it came, cut to the target.
TEST(DamageRun, JoinsRectanglesThatComeTouchingAndPassesTheRestOn) {
    const struct {
        const char* name;
        std::vector<Rect> added;
        std::vector<Rect> areas;
    } cases[] = {
        {"a row of neighbours", {{0, 0, 10, 10}, {10, 2, 20, 12}, {20, 4, 30, 14}}, {{0, 0, 30, 14}}},
        // Near: joining adds at most 1/256 of the target, here 19 pixels.
        {"a small gap is bridged", {{0, 0, 10, 10}, {11, 0, 20, 10}}, {{0, 0, 20, 10}}},
        {"a wide gap ends the run", {{0, 0, 10, 10}, {30, 0, 40, 10}, {40, 0, 45, 10}}, {{0, 0, 10, 10}, {30, 0, 45, 10}}},
        // Cut first: what touches only off the target does not join.
        {"past the edge", {{0, 0, 10, 10}, {-20, 5, 0, 40}, {95, 20, 130, 30}}, {{0, 0, 10, 10}, {95, 20, 100, 30}}},
        {"held to the end", {{40, 40, 45, 45}}, {{40, 40, 45, 45}}},
    };
    const auto byPlace = [](const Rect& x, const Rect& y) { return std::tie(x.Left, x.Top) < std::tie(y.Left, y.Top); };
    for (const auto& c : cases) {
        Damage d;
        {
            DamageRun run(d, 100, 50);
            for (const Rect& r : c.added) run.Add(r);
        }
        std::vector<Rect> got = AreasOf(d), want = c.areas;
        std::sort(got.begin(), got.end(), byPlace);
        std::sort(want.begin(), want.end(), byPlace);
        EXPECT_EQ(got, want) << c.name;
    }
}

class CopyLists : public ::testing::Test {
protected:
    void SetUp() override {
        // Pixels run from 0x100 to 0x32F without overlap between the pictures, so a wrong source
        // shows. Every seventh pixel is the key, which puts at least one key pixel in each full
        // row of 8.
        for (int i = 0; i < 3; ++i) {
            picture[i].Resize(8, 6);
            for (size_t p = 0; p < picture[i].Pixels.size(); ++p)
                picture[i].Pixels[p] = static_cast<uint16_t>(p % 7 == 3 ? 0 : 0x100 * (i + 1) + p);
            picture[i].ColourKey = 0;
            // Comes after the pixels and the key are set, because changing either afterwards
            // leaves the picture unprepared.
            picture[i].Prepare();
        }
    }
    // The count is not checked against the room in Copy; the longest list here has 41 copies. The
    // entries point at the fixture's pictures, which must stay alive as long as the list is used.
    SceneCopies List(const std::vector<SceneCopy>& copies) {
        SceneCopies l;
        for (const SceneCopy& c : copies) l.Copy[static_cast<size_t>(l.Count++)] = c;
        return l;
    }
    Surface picture[3];
};

TEST_F(CopyLists, DamageIsWhereCopiesDifferOrOverlapInAnotherOrder) {
    const SceneCopy a{&picture[0], {0, 0, 8, 6}, 0, 0}, b{&picture[1], {0, 0, 8, 6}, 20, 0}, c{&picture[2], {0, 0, 4, 4}, 40, 10},
                    b2{&picture[1], {0, 0, 8, 6}, 22, 0}, b3{&picture[1], {2, 0, 8, 6}, 20, 0},
                    d{&picture[2], {0, 0, 4, 4}, 24, 2};
    const struct {
        const char* name;
        std::vector<SceneCopy> before, now;
        std::vector<Rect> areas;
    } cases[] = {
        {"the same", {a, b, c}, {a, b, c}, {}},
        {"one moved", {a, b, c}, {a, b2, c}, {{20, 0, 30, 6}}},
        {"one showing another part", {a, b, c}, {a, b3, c}, {{20, 0, 28, 6}}},
        {"one more", {a, c}, {a, b, c}, {{20, 0, 28, 6}}},
        {"one fewer", {a, b, c}, {a, c}, {{20, 0, 28, 6}}},
        {"two apart exchanged", {a, b, c}, {a, c, b}, {}},
        {"two over each other exchanged", {a, b, d}, {a, d, b}, {{24, 2, 28, 6}}},
        {"first and last changed", {a, b, c}, {b2, b, a}, {{40, 10, 44, 14}, {22, 0, 30, 6}}},
        {"the same copy twice, then once", {b, d, b}, {b, d}, {{20, 0, 28, 6}}},
        {"all gone", {a, b}, {}, {{0, 0, 8, 6}, {20, 0, 28, 6}}},
    };
    for (const auto& t : cases) {
        Damage d;
        DiffCopies(List(t.before), List(t.now), 100, 50, d);
        EXPECT_FALSE(d.Everything) << t.name;
        // The same area whichever order the rectangles came in.
        std::vector<Rect> got = AreasOf(d), want = t.areas;
        const auto byPlace = [](const Rect& x, const Rect& y) { return std::tie(x.Left, x.Top) < std::tie(y.Left, y.Top); };
        std::sort(got.begin(), got.end(), byPlace);
        std::sort(want.begin(), want.end(), byPlace);
        EXPECT_EQ(got, want) << t.name;
    }
}

// Cut to any rectangle, the drawing gives the whole drawing's pixels inside it
// and leaves the rest alone.
TEST_F(CopyLists, DrawingCutToARectangleEqualsTheWholeDrawingThere) {
    std::vector<SceneCopy> copies;
    uint32_t s = 5;
    const auto next = [&s](int32_t m) {
        s = s * 1664525u + 1013904223u;
        return static_cast<int32_t>((s >> 8) % static_cast<uint32_t>(m));
    };
    for (int i = 0; i < 40; ++i) {
        const int32_t left = next(6), top = next(4);
        copies.push_back({&picture[next(3)], {left, top, left + 1 + next(8 - left), top + 1 + next(6 - top)}, next(30), next(20)});
    }
    copies.push_back({&picture[0], {0, 0, 8, 6}, 0, 0});  // one that fills no row: the clear stays everywhere
    const SceneCopies list = List(copies);

    Surface whole;
    whole.Resize(40, 28);
    whole.Fill(0x5555);
    ClearUncovered(list, whole, 0);
    DrawCopies(list, whole);
    const std::vector<std::vector<Rect>> cases = {
        {{0, 0, 40, 28}}, {{3, 2, 17, 9}}, {{0, 0, 1, 1}}, {{39, 27, 40, 28}}, {{10, 5, 30, 6}}, {{-5, -5, 8, 8}}, {{35, 20, 60, 60}},
        {{3, 2, 17, 9}, {20, 2, 30, 20}, {0, 22, 40, 28}},  // several at once, as the tick draws them
    };
    for (const std::vector<Rect>& areas : cases) {
        Surface cut;
        cut.Resize(40, 28);
        cut.Fill(0x5555);
        ClearUncovered(list, cut, 0, areas);
        DrawCopies(list, cut, areas);
        for (int32_t y = 0; y < 28; ++y)
            for (int32_t x = 0; x < 40; ++x) {
                const bool inside = std::any_of(areas.begin(), areas.end(), [&](const Rect& a) {
                    return x >= a.Left && x < a.Right && y >= a.Top && y < a.Bottom;
                });
                ASSERT_EQ(cut.At(x, y), inside ? whole.At(x, y) : 0x5555) << x << "," << y << " first area " << areas[0].Left << "," << areas[0].Top;
            }
    }
}

class GlyphDamage : public ::testing::Test {
protected:
    void SetUp() override {
        for (int font : {1, 2, 3, 4, 6, 7}) {
            const FontInfo info = FontOf(font);
            Surface& f = fonts.Picture[static_cast<size_t>(font)];
            f.Resize(info.Cell * 10, info.Cell * 8);
            // The largest colour made here is 30 * 0x0841 = 0xF79E, so no pixel becomes the key
            // 0xF81F by chance. Black does occur, as an ordinary colour.
            for (size_t p = 0; p < f.Pixels.size(); ++p) f.Pixels[p] = static_cast<uint16_t>(p % 5 == 0 ? 0xF81F : 0x0841 * (p % 31));
            f.ColourKey = 0xF81F;
            f.Prepare();
        }
    }
    Fonts fonts;
    // `q` takes the frame being drawn; `shown` holds the one before it, which DiffGlyphs compares
    // with.
    std::unique_ptr<GlyphQueue> q = std::make_unique<GlyphQueue>();
    std::unique_ptr<GlyphQueue> shown = std::make_unique<GlyphQueue>();
};

TEST_F(GlyphDamage, ChangedTextIsDamageWhereItWasAndWhereItIs) {
    QueueText(*shown, 10, 10, "AB", 1);
    QueueText(*shown, 100, 40, "GAME OVER", 2, 100);
    const struct {
        const char* name;
        void (*queue)(GlyphQueue&);
        std::vector<Rect> areas;
    } cases[] = {
        {"the same", [](GlyphQueue& g) { QueueText(g, 10, 10, "AB", 1); QueueText(g, 100, 40, "GAME OVER", 2, 100); }, {}},
        {"one letter", [](GlyphQueue& g) { QueueText(g, 10, 10, "AC", 1); QueueText(g, 100, 40, "GAME OVER", 2, 100); },
         {{26, 10, 33, 17}}},
        {"brighter", [](GlyphQueue& g) { QueueText(g, 10, 10, "AB", 1); QueueText(g, 100, 40, "GAME OVER", 2, 200); },
         {{115, 40, 250, 55}}},  // the blank draws nothing, and the gap is bridged
        {"gone", [](GlyphQueue& g) { QueueText(g, 100, 40, "GAME OVER", 2, 100); }, {{18, 10, 33, 17}}},
        // Moved by a little more than its width (a scrolling board's numbers):
        // one box over where the text was and is.
        {"moved a little", [](GlyphQueue& g) { QueueText(g, 19, 10, "AB", 1); QueueText(g, 100, 40, "GAME OVER", 2, 100); },
         {{18, 10, 42, 17}}},
        {"moved far", [](GlyphQueue& g) { QueueText(g, 10, 300, "AB", 1); QueueText(g, 100, 40, "GAME OVER", 2, 100); },
         {{18, 10, 25, 17}, {18, 300, 25, 307}, {26, 10, 33, 17}, {26, 300, 33, 307}}},
        {"moved off the target", [](GlyphQueue& g) { QueueText(g, 900, 10, "AB", 1); QueueText(g, 100, 40, "GAME OVER", 2, 100); },
         {{18, 10, 33, 17}}},
    };
    for (const auto& c : cases) {
        ClearGlyphQueue(*q);
        c.queue(*q);
        Damage d;
        DiffGlyphs(shown->Entries, shown->Count, *q, 800, 600, d);
        EXPECT_FALSE(d.Everything) << c.name;
        EXPECT_EQ(AreasOf(d), c.areas) << c.name;
    }
}

TEST_F(GlyphDamage, GlyphsCutToARectangleEqualTheWholeGlyphsThere) {
    QueueText(*q, 0, 0, "HALLO 123", 1);
    QueueText(*q, 20, 12, "WELT", 2, 120);  // added, saturating
    QueueText(*q, 40, 30, "XY", 3);
    QueueText(*q, -3, 50, "AB", 6);  // A is not wholly on the target: left out, cut or not
    QueueText(*q, 90, 60, "Z", 7);
    Surface whole;
    whole.Resize(120, 80);
    whole.Fill(0x2104);
    DrawGlyphs(*q, fonts, whole);
    const std::vector<std::vector<Rect>> cases = {
        {{0, 0, 120, 80}}, {{5, 3, 44, 20}}, {{0, 50, 12, 58}}, {{60, 35, 61, 36}}, {{100, 60, 130, 90}},
        {{5, 3, 30, 20}, {31, 3, 44, 14}, {0, 50, 12, 58}},  // several at once, one glyph across two of them
    };
    for (const std::vector<Rect>& areas : cases) {
        Surface cut;
        cut.Resize(120, 80);
        cut.Fill(0x2104);
        DrawGlyphs(*q, fonts, cut, areas);
        for (int32_t y = 0; y < 80; ++y)
            for (int32_t x = 0; x < 120; ++x) {
                const bool inside = std::any_of(areas.begin(), areas.end(), [&](const Rect& a) {
                    return x >= a.Left && x < a.Right && y >= a.Top && y < a.Bottom;
                });
                ASSERT_EQ(cut.At(x, y), inside ? whole.At(x, y) : 0x2104) << x << "," << y;
            }
    }
}

}  // namespace
}  // namespace orbitex
