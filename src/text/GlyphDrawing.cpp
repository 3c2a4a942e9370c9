// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/GlyphDrawing.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "sheets/PictureSheets.h"
#include "text/GlyphMaps.h"

namespace orbitex {

namespace {

// No glyph cell is larger.
constexpr int32_t kLargestCell = [] {
    // Taken from the font table at compile time, so the quick test in DrawGlyphs follows a change
    // of the cell sizes.
    int32_t largest = 0;
    for (int16_t font = 1; font <= 7; ++font) largest = std::max<int32_t>(largest, FontOf(font).Cell);
    return largest;
}();

// The cell of the font picture entry `e` shows, and its size; false for an
// entry that draws nothing.
bool CellOf(const GlyphEntry& e, Rect& cell, bool& large) {
    // Both the empty entry (-1) and the blank (0) end here; the blank has already had its effect
    // as an advance when the text was queued.
    if (e.Glyph <= 0) return false;
    if (e.Font < 1 || e.Font > sheets::kFontCount) return false;
    const FontInfo info = FontOf(e.Font);
    if (info.Cell == 0) return false;
    // Glyph numbers start at 1 and cells at 0, so glyph 1 is the upper left cell and the numbers
    // run along a row before the next one begins.
    const int32_t n = e.Glyph - 1;
    const int32_t left = (n % sheets::kGlyphColumns) * info.Cell;
    const int32_t top = (n / sheets::kGlyphColumns) * info.Cell;
    cell = {left, top, left + info.Cell, top + info.Cell};
    large = info.Large;
    return true;
}

// Glyph `e` from rectangle `r` of its font picture to (x, y).
void Draw(const GlyphEntry& e, bool large, const Surface& picture, Surface& target, int32_t x, int32_t y, const Rect& r) {
    if (large && e.AddAlpha > 0) {
        BlendAdd(target, x, y, picture, r, e.AddAlpha);
    } else {
        CopyKeyed(target, x, y, picture, r);
    }
}

// Whether glyph `e` lies wholly outside `r`, judged before its cell is looked
// up: most glyphs lie far from a frame's changes, and a scrolled board's
// numbers far off the screen.
bool FarFrom(const GlyphEntry& e, const Rect& r) {
    // Each axis in one unsigned comparison, without branches: a tick asks this
    // of every queued glyph.
    const auto outside = [](int32_t v, int32_t low, int32_t high) {  // v not in (low - kLargestCell, high)
        const int64_t from = int64_t{low} - kLargestCell + 1;
        return static_cast<uint64_t>(v - from) >= static_cast<uint64_t>(std::max<int64_t>(high - from, 0));
    };
    return outside(e.Y, r.Top, r.Bottom) | outside(e.X, r.Left, r.Right);
}

// The place glyph `e` covers on a target `width` x `height`; false when it
// draws nothing there. Inline: DiffGlyphs asks it of both sides of every
// glyph a sliding board moved.
[[gnu::always_inline]] inline bool PlaceOf(const GlyphEntry& e, int32_t width, int32_t height, Rect& place) {
    if (FarFrom(e, {0, 0, width, height})) return false;
    Rect cell;
    bool large;
    if (!CellOf(e, cell, large)) return false;
    place = {e.X, e.Y, e.X + cell.Right - cell.Left, e.Y + cell.Bottom - cell.Top};
    return true;
}

}  // namespace

void DrawGlyphs(const GlyphQueue& q, const Fonts& fonts, Surface& target) {
    for (int32_t i = 1; i <= q.Count; ++i) {
        const GlyphEntry& e = q.Entries[i];
        Rect r;
        bool large;
        if (!CellOf(e, r, large)) continue;
        const Surface& picture = fonts.Picture[static_cast<size_t>(e.Font)];
        if (!picture.Empty()) Draw(e, large, picture, target, e.X, e.Y, r);
    }
}

void DrawGlyphs(const GlyphQueue& q, const Fonts& fonts, Surface& target, std::span<const Rect> areas) {
    const Rect bounds = BoundsOf(areas);
    // The areas do not overlap, so each glyph may be drawn in all of them
    // before the next.
    for (int32_t i = 1; i <= q.Count; ++i) {
        const GlyphEntry& e = q.Entries[i];
        if (FarFrom(e, bounds)) continue;
        Rect cell;
        bool large;
        if (!CellOf(e, cell, large)) continue;
        const Surface& picture = fonts.Picture[static_cast<size_t>(e.Font)];
        if (picture.Empty()) continue;
        // All or nothing for the whole glyph, then only its parts inside.
        if (!CopyFits(target, e.X, e.Y, picture, cell)) continue;
        const int32_t w = cell.Right - cell.Left, h = cell.Bottom - cell.Top;
        for (const Rect& a : areas) {
            const int32_t left = std::max<int32_t>(e.X, a.Left), top = std::max<int32_t>(e.Y, a.Top);
            const int32_t right = std::min<int32_t>(e.X + w, a.Right), bottom = std::min<int32_t>(e.Y + h, a.Bottom);
            if (left >= right || top >= bottom) continue;
            const Rect part{cell.Left + left - e.X, cell.Top + top - e.Y, cell.Left + right - e.X, cell.Top + bottom - e.Y};
            Draw(e, large, picture, target, left, top, part);
        }
    }
}

void DiffGlyphs(const std::array<GlyphEntry, kGlyphCapacity + 1>& shown, int32_t shownCount, const GlyphQueue& q,
                int32_t width, int32_t height, Damage& damage) {
    const int32_t a = shownCount, b = q.Count;
    // The common start and end are found a block of entries at a time: most
    // of a queue stays as it was from one tick to the next.
    constexpr int32_t kBlock = 32;
    static_assert(std::has_unique_object_representations_v<GlyphEntry>, "equal entries must be equal bytes");
    const auto same = [](const GlyphEntry* x, const GlyphEntry* y, int32_t n) {
        return std::memcmp(x, y, static_cast<size_t>(n) * sizeof(GlyphEntry)) == 0;
    };
    int32_t head = 0;
    while (std::min(a, b) - head >= kBlock && same(&shown[static_cast<size_t>(head + 1)], &q.Entries[static_cast<size_t>(head + 1)], kBlock))
        head += kBlock;
    while (head < a && head < b && shown[static_cast<size_t>(head + 1)] == q.Entries[static_cast<size_t>(head + 1)]) ++head;
    int32_t tail = 0;
    while (std::min(a, b) - head - tail >= kBlock &&
           same(&shown[static_cast<size_t>(a - tail - kBlock + 1)], &q.Entries[static_cast<size_t>(b - tail - kBlock + 1)], kBlock))
        tail += kBlock;
    while (tail < a - head && tail < b - head && shown[static_cast<size_t>(a - tail)] == q.Entries[static_cast<size_t>(b - tail)])
        ++tail;
    const bool paired = a == b;
    DamageRun run(damage, width, height);
    Rect place;
    for (int32_t i = head + 1; i <= a - tail; ++i) {
        if (paired && shown[static_cast<size_t>(i)] == q.Entries[static_cast<size_t>(i)]) continue;
        if (PlaceOf(shown[static_cast<size_t>(i)], width, height, place)) run.Add(place);
        if (paired && PlaceOf(q.Entries[static_cast<size_t>(i)], width, height, place)) run.Add(place);
    }
    if (!paired)
        for (int32_t i = head + 1; i <= b - tail; ++i)
            if (PlaceOf(q.Entries[static_cast<size_t>(i)], width, height, place)) run.Add(place);
}

}  // namespace orbitex
