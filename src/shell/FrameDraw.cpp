// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing a frame only where it changed. The tick lists the scene's copies and
// has its glyphs queued; both are matched against those of the frame presented
// last (SceneRenderer's DiffCopies, GlyphQueue's DiffGlyphs), and the places
// where they differ are the damage: a few rectangles, the nearest joined when
// there are more than the list holds (a scrolling board ends as a few boxes
// around its band, the panel and the menus untouched). Each rectangle is drawn
// again from its clear through every copy and glyph over it, which gives there
// exactly the pixels of drawing everything; a first frame, new pictures or a
// change over most of the screen draw it all. A 3D board sliding sideways
// moves a run of copies together (FindShift): its damage is where the run was
// and is, and the run itself comes from a layer of its own (ScrollLayer) that
// keeps its pixels from the frame before, moved, and draws only the strip that
// came in; in the damage the copies under the run, the layer and the copies
// over it then give the same pixels as drawing each copy. The rectangles go
// with the frame to the front end, which sends only those to the screen.

#include "shell/FrameDraw.h"

#include <algorithm>
#include <array>
#include <span>
#include <tuple>

#include "scene/SceneRenderer.h"
#include "shell/Game.h"
#include "text/GlyphDrawing.h"
#include "text/GlyphQueue.h"

namespace orbitex {

namespace {

// The copies under the layer, then the layer, in `areas`. Where a single
// wholly opaque copy (the background) is all that lies under the layer, the
// two are drawn in one pass: each pixel from the layer, or else from that copy.
void DrawUnderAndLayer(std::span<const SceneCopy> under, const ScrollLayer& layer, Surface& back,
                       std::span<const Rect> areas) {
    for (const Rect& a : areas) {
        const Rect part{a.Left, std::max(a.Top, layer.Top()), a.Right, std::min(a.Bottom, layer.Bottom())};
        const SceneCopy* base = nullptr;
        if (part.Top < part.Bottom) {
            for (const SceneCopy& c : under) {
                const Rect d = Destination(c);
                if (d.Left <= part.Left && d.Top <= part.Top && d.Right >= part.Right && d.Bottom >= part.Bottom &&
                    c.Picture->Prepared() && c.Picture->Runs.Opaque) {
                    base = &c;
                } else if (base != nullptr && d.Left < part.Right && part.Left < d.Right && d.Top < part.Bottom &&
                           part.Top < d.Bottom) {
                    base = nullptr;  // something lies between it and the layer
                }
            }
        }
        if (base == nullptr) {
            DrawCopies(under, back, std::span(&a, 1));
            layer.DrawOver(back, a, nullptr);
            continue;
        }
        const std::array<Rect, 2> rest{Rect{a.Left, a.Top, a.Right, part.Top}, Rect{a.Left, part.Bottom, a.Right, a.Bottom}};
        for (const Rect& r : rest)
            if (r.Top < r.Bottom) DrawCopies(under, back, std::span(&r, 1));
        layer.DrawOver(back, part, base);
    }
}

}  // namespace

bool DrawChangedFrame(FrameMemo& memo, const SceneCopies& copies, const GlyphQueue* glyphs, const Fonts& fonts,
                      Surface& back) {
    const int32_t glyphCount = glyphs != nullptr ? glyphs->Count : 0;
    Damage& damage = memo.Changed;
    damage = Damage{};
    CopyShift shift;
    bool slide = false;
    if (!memo.Valid || back.Width != memo.ShownWidth || back.Height != memo.ShownHeight) {
        damage.Everything = true;
    } else {
        // A board sliding on its own: its places before and now are the
        // damage, found without pairing copy by copy.
        const ScrollLayer& layer = memo.Layer;
        slide = ScrollLayer::Fits(back.Width, 0, back.Height) &&
                FindShift(memo.Shown, copies, back.Width, ScrollLayer::kColumns - back.Width,
                          layer.Held() ? layer.Top() : 0, layer.Held() ? layer.Bottom() : 0, shift);
        if (slide) {
            AddShiftDamage(memo.Shown, copies, shift, back.Width, back.Height, damage);
        } else {
            DiffCopies(memo.Shown, copies, back.Width, back.Height, damage);
        }
        if (glyphs != nullptr) {
            DiffGlyphs(memo.ShownGlyphs, memo.ShownGlyphCount, *glyphs, back.Width, back.Height, damage);
        } else if (memo.ShownGlyphCount != 0) {
            damage.Everything = true;
        }
        int64_t area = 0;
        for (int32_t i = 0; i < damage.Count; ++i) {
            const Rect& r = damage.Area[static_cast<size_t>(i)];
            area += int64_t{r.Right - r.Left} * (r.Bottom - r.Top);
        }
        // Over most of the screen, one pass over all of it is cheaper than
        // several. A scrolling 3D board changes about half of it, and its
        // band alone costs about two thirds of the whole frame.
        if (4 * area > 3 * int64_t{back.Width} * back.Height) damage.Everything = true;
    }
    if (!damage.Everything && damage.Count == 0) return false;

    if (damage.Everything) {
        damage.Count = 0;
        ClearUncovered(copies, back, 0);
        DrawCopies(copies, back);
        if (glyphs != nullptr) DrawGlyphs(*glyphs, fonts, back);
        memo.Layer.Drop();
        memo.Drawn = FrameMemo::Drawing::Whole;
    } else {
        const std::span<const Rect> areas(damage.Area.data(), static_cast<size_t>(damage.Count));
        ClearUncovered(copies, back, 0, areas);
        if (slide) {
            // The run's copies over nothing, kept from the frame before and
            // moved, or drawn anew; then the frame in order: what lies under
            // the run, the run, what lies over it.
            const int32_t first = shift.Head, last = shift.RunEnd;
            const std::span<const SceneCopy> all(copies.Copy.data(), static_cast<size_t>(copies.Count));
            const std::span<const SceneCopy> run = all.subspan(static_cast<size_t>(first), static_cast<size_t>(last - first));
            ScrollLayer& layer = memo.Layer;
            if (!shift.RepaintAll &&
                layer.Holds(first, shift.RunEndBefore, back.Width, shift.Top, shift.Bottom, shift.Key)) {
                layer.Slide(shift.Dx, run, first, last);
                for (int32_t i = 0; i < shift.RepaintCount; ++i) layer.Repaint(run, shift.Repaint[static_cast<size_t>(i)]);
                memo.Drawn = FrameMemo::Drawing::LayerSlid;
            } else {
                layer.Build(run, first, last, back.Width, shift.Top, shift.Bottom, shift.Key);
                memo.Drawn = FrameMemo::Drawing::LayerBuilt;
            }
            DrawUnderAndLayer(all.first(static_cast<size_t>(first)), layer, back, areas);
            // Copies of the run's range off its rows lie under none of its
            // members, so they may come after the layer.
            std::array<Rect, 2 * std::tuple_size_v<decltype(damage.Area)>> off{};
            size_t offCount = 0;
            for (const Rect& a : areas) {
                if (a.Top < shift.Top) off[offCount++] = {a.Left, a.Top, a.Right, std::min(a.Bottom, shift.Top)};
                if (a.Bottom > shift.Bottom) off[offCount++] = {a.Left, std::max(a.Top, shift.Bottom), a.Right, a.Bottom};
            }
            DrawCopies(run, back, std::span(off.data(), offCount));
            DrawCopies(all.subspan(static_cast<size_t>(last)), back, areas);
        } else {
            DrawCopies(copies, back, areas);
            memo.Layer.Drop();
            memo.Drawn = FrameMemo::Drawing::Areas;
        }
        if (glyphs != nullptr) DrawGlyphs(*glyphs, fonts, back, areas);
    }
    if (&copies != &memo.Shown) KeepCopies(copies, memo.Shown);
    if (glyphs != nullptr)
        std::copy(glyphs->Entries.begin() + 1, glyphs->Entries.begin() + 1 + glyphCount, memo.ShownGlyphs.begin() + 1);
    memo.ShownGlyphCount = glyphCount;
    memo.ShownWidth = back.Width;
    memo.ShownHeight = back.Height;
    memo.Valid = true;
    return true;
}

bool DrawFrame(Game& game, bool started) {
    FrameMemo& memo = game.frame;
    if (started) {
        ListSceneCopies(game.objects, game.images, game.backBuffer, memo.Scene, &memo.Order);
    } else {
        memo.Scene.Count = 0;
    }
    return DrawChangedFrame(memo, memo.Scene, started ? &game.glyphs : nullptr, game.fonts, game.backBuffer);
}

void PresentFrame(Game& game) {
    const Damage& d = game.frame.Changed;
    game.machine->Present(game.backBuffer, {d.Area.data(), d.Count, d.Everything});
}

}  // namespace orbitex
