// SPDX-License-Identifier: GPL-3.0-or-later
// The frame drawn only where it changed, against the truth: random sequences
// of copy lists and glyph queues go through the same path as the game's ticks
// (DrawChangedFrame over one back buffer, a screen updated only in the changed
// areas it reports), and after every step both must equal the frame drawn from
// scratch, pixel for pixel. The sequences make what the game's own frames
// rarely show: copies appearing anywhere, vanishing from either end or the
// middle, moving or showing another part while keeping their place in the
// list, unchanged copies changing places in the list, the same copy twice, lists reusing one buffer whose entries past the count are stale (as the
// tick's list does), glyphs moving at the same queue place, text growing and
// shrinking, and a background that leaves rows uncovered, so the clear counts.
// A second property drives a sliding board through the object table and the
// scene's own listing (its cuts at the edges, its unstable sort), so that the
// frames a slide draws through the board's kept layer meet the same truth.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "scene/ObjectTable.h"
#include "scene/SceneRenderer.h"
#include "shell/FrameDraw.h"
#include "text/GlyphMaps.h"
#include "text/GlyphDrawing.h"
#include "text/GlyphQueue.h"

namespace orbitex {
namespace {

constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 120;

struct TextCallModel {
    int16_t x, y;
    std::string text;
    int16_t font, alpha;
};

class FrameDiffProperty : public ::testing::Test {
protected:
    void SetUp() override {
        // 0: a background as wide as the target, wholly opaque, 40 rows: the
        // rows it covers need no clear, all others do.
        Surface& bg = picture[0];
        bg.Resize(kWidth, 40);
        for (size_t p = 0; p < bg.Pixels.size(); ++p) bg.Pixels[p] = static_cast<uint16_t>(0x0841 + p % 977);
        // 1..3: small sprites with transparent holes (key 0).
        for (int i = 1; i < 4; ++i) {
            Surface& s = picture[i];
            s.Resize(8 + 6 * i, 6 + 5 * i);
            for (size_t p = 0; p < s.Pixels.size(); ++p)
                s.Pixels[p] = static_cast<uint16_t>((p * 7 + static_cast<size_t>(i)) % 5 == 0 ? 0 : 0x1000 * i + p);
        }
        // 4: a background as large as the target, wholly opaque: the layer is
        // drawn over it in one pass.
        Surface& ground = picture[4];
        ground.Resize(kWidth, kHeight);
        for (size_t p = 0; p < ground.Pixels.size(); ++p) ground.Pixels[p] = static_cast<uint16_t>(0x2104 + p % 1013);
        for (Surface& s : picture) {
            s.ColourKey = 0;
            s.Prepare();
        }
        for (int font : {1, 2, 3, 4, 6, 7}) {
            const FontInfo info = FontOf(font);
            Surface& f = fonts.Picture[static_cast<size_t>(font)];
            f.Resize(info.Cell * sheets::kGlyphColumns, info.Cell * 8);
            for (size_t p = 0; p < f.Pixels.size(); ++p)
                f.Pixels[p] = static_cast<uint16_t>(p % 3 == 0 ? 0xF81F : 0x0841 * (p % 29) + font);
            f.ColourKey = 0xF81F;
            f.Prepare();
        }
    }

    // A copy of a random part of a random picture, wholly on the target (the
    // tick lists only such copies).
    SceneCopy RandomCopy(std::mt19937& rng) {
        const int i = Pick(rng, 10) == 0 ? 0 : 1 + Pick(rng, 3);
        const Surface& p = picture[i];
        Rect src{0, 0, p.Width, p.Height};
        if (i == 0) {
            src.Top = Pick(rng, 20);
            src.Bottom = src.Top + 1 + Pick(rng, p.Height - src.Top);
            return {&p, src, 0, Pick(rng, kHeight - (src.Bottom - src.Top) + 1)};
        }
        src.Left = Pick(rng, p.Width / 2);
        src.Top = Pick(rng, p.Height / 2);
        src.Right = src.Left + 1 + Pick(rng, p.Width - src.Left);
        src.Bottom = src.Top + 1 + Pick(rng, p.Height - src.Top);
        return {&p, src, Pick(rng, kWidth - (src.Right - src.Left) + 1), Pick(rng, kHeight - (src.Bottom - src.Top) + 1)};
    }

    static int32_t Pick(std::mt19937& rng, int32_t n) { return static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); }

    static TextCallModel RandomText(std::mt19937& rng) {
        static const int16_t kFonts[] = {1, 2, 3, 4, 6, 7};
        const int16_t font = kFonts[Pick(rng, 6)];
        std::string text;
        for (int n = 1 + Pick(rng, 4); n > 0; --n) text += static_cast<char>('A' + Pick(rng, 26));
        const int16_t alpha = static_cast<int16_t>(font == 2 || font == 4 ? Pick(rng, 3) * 90 : 0);
        return {static_cast<int16_t>(Pick(rng, kWidth) - 20), static_cast<int16_t>(Pick(rng, kHeight) - 10), text, font, alpha};
    }

    // One random change of the copy list, kept in `model`.
    void ChangeCopies(std::mt19937& rng, std::vector<SceneCopy>& model) {
        const auto at = [&](size_t n) { return model.begin() + static_cast<std::ptrdiff_t>(n); };
        switch (Pick(rng, 12)) {
            case 0: model.insert(at(static_cast<size_t>(Pick(rng, static_cast<int32_t>(model.size()) + 1))), RandomCopy(rng)); break;
            case 1: model.push_back(RandomCopy(rng)); break;
            case 2: if (!model.empty()) model.erase(model.begin()); break;
            case 3: if (!model.empty()) model.pop_back(); break;
            case 4: if (!model.empty()) model.erase(at(static_cast<size_t>(Pick(rng, static_cast<int32_t>(model.size()))))); break;
            case 5:  // moves, keeping its place in the list
            case 6:
                if (!model.empty()) {
                    SceneCopy& c = model[static_cast<size_t>(Pick(rng, static_cast<int32_t>(model.size())))];
                    const int32_t w = c.Source.Right - c.Source.Left, h = c.Source.Bottom - c.Source.Top;
                    c.X = std::clamp(c.X + Pick(rng, 21) - 10, 0, kWidth - w);
                    c.Y = std::clamp(c.Y + Pick(rng, 21) - 10, 0, kHeight - h);
                }
                break;
            case 7:  // another part at the same place in the list
                if (!model.empty()) model[static_cast<size_t>(Pick(rng, static_cast<int32_t>(model.size())))] = RandomCopy(rng);
                break;
            case 8:  // a scroll: every sprite moves a little
                for (SceneCopy& c : model) {
                    if (c.Picture == &picture[0]) continue;
                    const int32_t w = c.Source.Right - c.Source.Left;
                    c.X = std::clamp(c.X + 3, 0, kWidth - w);
                }
                break;
            case 9:  // two exchange their places in the list, as equal depths can
                if (model.size() >= 2) {
                    const auto n = static_cast<int32_t>(model.size());
                    std::swap(model[static_cast<size_t>(Pick(rng, n))], model[static_cast<size_t>(Pick(rng, n))]);
                }
                break;
            case 10:  // one goes to another place in the list, unchanged
                if (model.size() >= 2) {
                    const auto n = static_cast<int32_t>(model.size());
                    const SceneCopy c = model[static_cast<size_t>(Pick(rng, n))];
                    model.erase(std::find(model.begin(), model.end(), c));
                    model.insert(at(static_cast<size_t>(Pick(rng, n))), c);
                }
                break;
            case 11:  // the same copy once more, elsewhere in the list
                if (!model.empty()) {
                    const auto n = static_cast<int32_t>(model.size());
                    model.insert(at(static_cast<size_t>(Pick(rng, n + 1))), model[static_cast<size_t>(Pick(rng, n))]);
                }
                break;
        }
    }

    void ChangeText(std::mt19937& rng, std::vector<TextCallModel>& model) {
        switch (Pick(rng, 6)) {
            case 0: model.insert(model.begin() + Pick(rng, static_cast<int32_t>(model.size()) + 1), RandomText(rng)); break;
            case 1: if (!model.empty()) model.erase(model.begin()); break;
            case 2: if (!model.empty()) model.pop_back(); break;
            case 3:  // moves, its glyphs keeping their queue places
                if (!model.empty()) {
                    TextCallModel& t = model[static_cast<size_t>(Pick(rng, static_cast<int32_t>(model.size())))];
                    t.x = static_cast<int16_t>(t.x + Pick(rng, 31) - 15);
                    t.y = static_cast<int16_t>(t.y + Pick(rng, 11) - 5);
                }
                break;
            case 4:  // another letter, or brighter
                if (!model.empty()) {
                    TextCallModel& t = model[static_cast<size_t>(Pick(rng, static_cast<int32_t>(model.size())))];
                    t.text[static_cast<size_t>(Pick(rng, static_cast<int32_t>(t.text.size())))] = static_cast<char>('A' + Pick(rng, 26));
                    if (t.alpha > 0) t.alpha = static_cast<int16_t>(1 + Pick(rng, 255));
                }
                break;
            case 5: break;  // unchanged
        }
    }

    // Draws the frame of `copies` and `glyphs` through DrawChangedFrame into
    // `back`, updates `screen` from the areas it reports, and checks both
    // against the frame drawn from scratch.
    void DrawAndCheck(FrameMemo& memo, const SceneCopies& copies, const GlyphQueue& glyphs, Surface& back, Surface& screen) {
        if (DrawChangedFrame(memo, copies, &glyphs, fonts, back)) {
            const Damage& d = memo.Changed;
            if (d.Everything) {
                screen.Pixels = back.Pixels;
            } else {
                for (int32_t i = 0; i < d.Count; ++i) {
                    const Rect& r = d.Area[static_cast<size_t>(i)];
                    for (int32_t y = r.Top; y < r.Bottom; ++y)
                        for (int32_t x = r.Left; x < r.Right; ++x)
                            screen.Pixels[static_cast<size_t>(y * kWidth + x)] = back.At(x, y);
                }
            }
        }
        Surface truth;
        truth.Resize(kWidth, kHeight);
        for (int32_t i = 0; i < copies.Count; ++i) {
            const SceneCopy& c = copies.Copy[static_cast<size_t>(i)];
            CopyKeyedEachPixel(truth, c.X, c.Y, *c.Picture, c.Source);
        }
        DrawGlyphs(glyphs, fonts, truth);
        ASSERT_EQ(back.Pixels, truth.Pixels) << "the back buffer";
        ASSERT_EQ(screen.Pixels, truth.Pixels) << "the screen built from the changed areas";
    }

    Surface picture[5];
    Fonts fonts;
};

// An object of the sliding-board test: its picture, part, depth and place.
struct ModelObject {
    int16_t Slot;
    int Picture;  // index into the fixture's pictures
    Rect Source;
    int32_t X, Y;  // top left; a board object's X is on the board
    int16_t Depth;
    bool Board;    // slides with the board
    bool Used;
};

TEST_F(FrameDiffProperty, ASlidingBoardDrawnThroughItsLayerEqualsTheFrameDrawnFromScratch) {
    auto memo = std::make_unique<FrameMemo>();
    auto glyphs = std::make_unique<GlyphQueue>();
    auto copies = std::make_unique<SceneCopies>();
    auto table = std::make_unique<ObjectTable>();
    auto images = std::make_unique<Images>();
    // Kind 4 holds the fixture's pictures as numbers 1..5.
    for (int i = 0; i < 5; ++i) images->Entry[4][static_cast<size_t>(i + 1)] = picture[i];
    const auto pictureOf = [&](int i) -> const Surface& { return images->Entry[4][static_cast<size_t>(i + 1)]; };
    Surface back, screen;
    Surface target;  // only its size is read by the listing
    target.Resize(kWidth, kHeight);
    int slid = 0, built = 0, steps = 0, moves = 0;
    for (uint32_t seed = 1; seed <= 80; ++seed) {
        std::mt19937 rng(seed);
        std::vector<ModelObject> objects;
        std::vector<int16_t> slots(kSlotCount);
        for (int16_t s = 1; s <= kSlotCount; ++s) slots[static_cast<size_t>(s - 1)] = s;
        std::shuffle(slots.begin(), slots.end(), rng);
        size_t nextSlot = 0;
        const auto add = [&](int pic, int32_t x, int32_t y, int16_t depth, bool board) {
            const Surface& p = pictureOf(pic);
            Rect src{0, 0, p.Width, p.Height};
            if (pic >= 1 && pic <= 3) {
                src.Left = Pick(rng, p.Width / 2);
                src.Top = Pick(rng, p.Height / 2);
                src.Right = src.Left + 2 + Pick(rng, p.Width - src.Left - 1);
                src.Bottom = src.Top + 2 + Pick(rng, p.Height - src.Top - 1);
            }
            objects.push_back({slots[nextSlot++], pic, src, x, y, depth, board, true});
        };
        // Under everything: the whole ground, or the short background that
        // leaves rows to the clear, or both.
        const int ground = Pick(rng, 3);
        if (ground != 1) add(4, 0, 0, 50, false);
        if (ground != 0) add(0, 0, Pick(rng, kHeight - 40), 51, false);
        // The board, wider than the target, at two depths whose order the
        // sort shuffles as objects come and go; some of them under something
        // that stays (a static object of the board's own depth, or below it).
        // The board lies on a band of rows, mostly; below it a row of copies
        // at its depth that stay (as the palette does).
        const bool band = Pick(rng, 4) != 0;
        for (int i = 10 + Pick(rng, 30); i > 0; --i)
            add(1 + Pick(rng, 3), Pick(rng, 3 * kWidth) - kWidth, band ? 5 + Pick(rng, 60) : Pick(rng, kHeight - 30),
                Pick(rng, 2) ? 89 : 90, true);
        if (band)
            for (int i = Pick(rng, 6); i > 0; --i) add(1 + Pick(rng, 3), Pick(rng, kWidth - 30), 92 + Pick(rng, 6), 90, false);
        for (int i = Pick(rng, 4); i > 0; --i) {
            static const int16_t kDepths[] = {60, 90, 100, 101};
            add(1 + Pick(rng, 3), Pick(rng, kWidth - 30), Pick(rng, kHeight - 30), kDepths[Pick(rng, 4)], false);
        }
        int32_t boardX = 0;  // where the board's column 0 is on the target
        struct BoardText {
            int16_t x, y;  // x on the board
            std::string text;
            int16_t font, alpha;
        };
        std::vector<BoardText> boardTexts;
        std::vector<TextCallModel> texts;
        for (int i = Pick(rng, 6); i > 0; --i) {
            const TextCallModel t = RandomText(rng);
            boardTexts.push_back({static_cast<int16_t>(Pick(rng, 3 * kWidth) - kWidth), t.y, t.text, t.font, t.alpha});
        }
        for (int i = Pick(rng, 3); i > 0; --i) texts.push_back(RandomText(rng));

        memo->Valid = false;
        back.Resize(kWidth, kHeight);
        back.Fill(0x7BEF);
        screen.Resize(kWidth, kHeight);
        for (int step = 0; step < 80; ++step) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
            // Mostly a slide of a few pixels, some jumps, some ticks at rest.
            int32_t dx = 0;
            const int how = Pick(rng, 20);
            if (how < 13) {
                dx = Pick(rng, 25) - 12;
            } else if (how < 15) {
                dx = (Pick(rng, 2) ? 1 : -1) * (20 + Pick(rng, kWidth));
            }
            boardX += dx;
            // Now and then something else changes in the same tick.
            if (Pick(rng, 6) == 0 && !objects.empty()) {
                ModelObject& o = objects[static_cast<size_t>(Pick(rng, static_cast<int32_t>(objects.size())))];
                switch (Pick(rng, 4)) {
                    case 0: o.Used = !o.Used; break;  // comes or goes
                    case 1:                            // another part of its picture
                        if (o.Picture >= 1 && o.Picture <= 3) o.Source.Left = std::max(0, o.Source.Left - 1);
                        break;
                    case 2: o.Y = std::clamp(o.Y + Pick(rng, 7) - 3, 0, kHeight - (o.Source.Bottom - o.Source.Top)); break;
                    case 3:
                        if (o.Board) o.Depth = o.Depth == 89 ? 90 : 89;  // changes places in the order
                        break;
                }
            }
            if (Pick(rng, 8) == 0) ChangeText(rng, texts);

            // The table as a page leaves it after the object update.
            ObjectTable& t = *table;
            ResetAllObjects(t);
            for (const ModelObject& o : objects) {
                if (!o.Used) continue;
                const int32_t w = o.Source.Right - o.Source.Left, h = o.Source.Bottom - o.Source.Top;
                const int32_t left = o.Board ? o.X + boardX : o.X;
                const int16_t s = o.Slot;
                t.ObjUsed[s] = 1;
                t.ObjKind[s] = 4;
                t.ObjImage[s] = static_cast<int16_t>(o.Picture + 1);
                t.ObjWidth[s] = static_cast<int16_t>(w);
                t.ObjHeight[s] = static_cast<int16_t>(h);
                t.ObjHalfWidth[s] = static_cast<int16_t>(w / 2);
                t.ObjHalfHeight[s] = static_cast<int16_t>(h / 2);
                t.ObjX[s] = static_cast<int16_t>(std::clamp(left + w / 2, -3000, 3000));
                t.ObjY[s] = static_cast<int16_t>(o.Y + h / 2);
                t.ObjDepth[s] = o.Depth;
                t.ObjSrcLeft[s] = static_cast<int16_t>(o.Source.Left);
                t.ObjSrcTop[s] = static_cast<int16_t>(o.Source.Top);
                t.ObjSrcRight[s] = static_cast<int16_t>(o.Source.Right);
                t.ObjSrcBottom[s] = static_cast<int16_t>(o.Source.Bottom);
            }
            ListSceneCopies(t, *images, target, *copies);
            ClearGlyphQueue(*glyphs);
            for (const BoardText& b : boardTexts)
                QueueText(*glyphs, static_cast<int16_t>(std::clamp(b.x + boardX, -3000, 3000)), b.y, b.text, b.font, b.alpha);
            for (const TextCallModel& x : texts) QueueText(*glyphs, x.x, x.y, x.text, x.font, x.alpha);

            ASSERT_NO_FATAL_FAILURE(DrawAndCheck(*memo, *copies, *glyphs, back, screen));
            ++steps;
            if (dx != 0) ++moves;
            const bool drawn = memo->Changed.Everything || memo->Changed.Count > 0;
            if (drawn && memo->Drawn == FrameMemo::Drawing::LayerSlid) ++slid;
            if (drawn && memo->Drawn == FrameMemo::Drawing::LayerBuilt) ++built;
        }
    }
    // Many moves of the board must have slid its layer, and some drawn it anew
    // (on a target this small many a move changes most of it, and is drawn
    // whole).
    EXPECT_GT(slid, moves / 5) << "of " << moves << " moves in " << steps << " steps";
    EXPECT_GT(built, 20);
}

TEST_F(FrameDiffProperty, EveryFrameDrawnWhereItChangedEqualsTheFrameDrawnFromScratch) {
    auto memo = std::make_unique<FrameMemo>();
    auto glyphs = std::make_unique<GlyphQueue>();
    // One buffer for every step's list, as the tick's: entries past its count
    // are what earlier lists left there.
    auto now = std::make_unique<SceneCopies>();
    Surface back, screen, truth;
    int partial = 0, joined = 0, steps = 0;
    for (uint32_t seed = 1; seed <= 120; ++seed) {
        std::mt19937 rng(seed);
        std::vector<SceneCopy> copies;
        std::vector<TextCallModel> texts;
        for (int i = Pick(rng, 12); i > 0; --i) copies.push_back(RandomCopy(rng));
        for (int i = Pick(rng, 4); i > 0; --i) texts.push_back(RandomText(rng));
        memo->Valid = false;
        back.Resize(kWidth, kHeight);
        back.Fill(0x7BEF);  // whatever was there before the first frame
        screen.Resize(kWidth, kHeight);
        for (int step = 0; step < 60; ++step) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
            const int changes = 1 + Pick(rng, 3);
            for (int c = 0; c < changes; ++c) {
                if (Pick(rng, 3) == 0) {
                    ChangeText(rng, texts);
                } else {
                    ChangeCopies(rng, copies);
                }
            }
            ASSERT_LE(copies.size(), now->Copy.size());
            std::copy(copies.begin(), copies.end(), now->Copy.begin());
            now->Count = static_cast<int32_t>(copies.size());
            ClearGlyphQueue(*glyphs);
            for (const TextCallModel& t : texts) QueueText(*glyphs, t.x, t.y, t.text, t.font, t.alpha);

            if (DrawChangedFrame(*memo, *now, glyphs.get(), fonts, back)) {
                // What a front end sends to the screen: everything, or the areas.
                const Damage& d = memo->Changed;
                if (d.Everything) {
                    screen.Pixels = back.Pixels;
                } else {
                    ++partial;
                    if (d.Count == static_cast<int32_t>(d.Area.size())) ++joined;
                    for (int32_t i = 0; i < d.Count; ++i) {
                        const Rect& r = d.Area[static_cast<size_t>(i)];
                        for (int32_t y = r.Top; y < r.Bottom; ++y)
                            for (int32_t x = r.Left; x < r.Right; ++x)
                                screen.Pixels[static_cast<size_t>(y * kWidth + x)] = back.At(x, y);
                    }
                }
            }
            ++steps;

            // The truth: black, every copy pixel by pixel, the glyphs over them.
            truth.Resize(kWidth, kHeight);
            for (const SceneCopy& c : copies) CopyKeyedEachPixel(truth, c.X, c.Y, *c.Picture, c.Source);
            DrawGlyphs(*glyphs, fonts, truth);
            ASSERT_EQ(back.Pixels, truth.Pixels) << "the back buffer";
            ASSERT_EQ(screen.Pixels, truth.Pixels) << "the screen built from the changed areas";
        }
    }
    // The sequences must have gone through the partial path, full lists included.
    EXPECT_GT(partial, steps / 3) << "of " << steps << " steps";
    EXPECT_GT(joined, 20);
}

}  // namespace
}  // namespace orbitex
