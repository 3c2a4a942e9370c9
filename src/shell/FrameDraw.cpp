// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing a frame only where it changed. The tick lists the scene's copies and
// has its glyphs queued; both are matched against those of the frame presented
// last (SceneRenderer's DiffCopies, GlyphQueue's DiffGlyphs), and the places
// where they differ are the damage: a few rectangles, the nearest joined when
// there are more than the list holds (a scrolling board ends as a few boxes
// around its band, the panel and the menus untouched). Each rectangle is drawn
// again from its clear through every copy and glyph over it, which gives there
// exactly the pixels of drawing everything; a first frame, new pictures or a
// change over most of the screen draw it all. The rectangles go with the frame
// to the front end, which sends only those to the screen.

#include "shell/FrameDraw.h"

#include <algorithm>
#include <span>

#include "scene/SceneRenderer.h"
#include "shell/Game.h"
#include "text/GlyphDrawing.h"
#include "text/GlyphQueue.h"

namespace orbitex {

bool DrawChangedFrame(FrameMemo& memo, const SceneCopies& copies, const GlyphQueue* glyphs, const Fonts& fonts,
                      Surface& back) {
    const int32_t glyphCount = glyphs != nullptr ? glyphs->Count : 0;
    Damage& damage = memo.Changed;
    damage = Damage{};
    if (!memo.Valid || back.Width != memo.ShownWidth || back.Height != memo.ShownHeight) {
        damage.Everything = true;
    } else {
        DiffCopies(memo.Shown, copies, back.Width, back.Height, damage);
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
    } else {
        const std::span<const Rect> areas(damage.Area.data(), static_cast<size_t>(damage.Count));
        ClearUncovered(copies, back, 0, areas);
        DrawCopies(copies, back, areas);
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
        ListSceneCopies(game.objects, game.images, game.backBuffer, memo.Scene);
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
