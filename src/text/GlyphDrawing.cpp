// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/GlyphDrawing.h"

#include <algorithm>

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

// Marks the full cell at the entry's place, whichever of its pixels are really drawn.
void AddGlyph(const GlyphEntry& e, int32_t width, int32_t height, Damage& damage) {
    Rect cell;
    bool large;
    if (!CellOf(e, cell, large)) return;
    damage.Add({e.X, e.Y, e.X + cell.Right - cell.Left, e.Y + cell.Bottom - cell.Top}, width, height);
}

}  // namespace

// Entries are drawn in queue order from index 1, so a later glyph lies over an earlier one.
void DrawGlyphs(const GlyphQueue& q, const Fonts& fonts, Surface& target, const Rect* within) {
    for (int32_t i = 1; i <= q.Count; ++i) {
        const GlyphEntry& e = q.Entries[i];
        // Most glyphs lie far from a small area: passed over before their cell is looked up.
        if (within != nullptr && (e.Y >= within->Bottom || e.Y + kLargestCell <= within->Top || e.X >= within->Right ||
                                  e.X + kLargestCell <= within->Left))
            continue;
        Rect r;
        bool large;
        if (!CellOf(e, r, large)) continue;
        const Surface& picture = fonts.Picture[static_cast<size_t>(e.Font)];
        if (picture.Empty()) continue;
        int32_t x = e.X, y = e.Y;
        if (within != nullptr) {
            // All or nothing for the whole glyph, then only its part inside.
            const int32_t left = std::max<int32_t>(x, within->Left), top = std::max<int32_t>(y, within->Top);
            const int32_t right = std::min<int32_t>(x + r.Right - r.Left, within->Right);
            const int32_t bottom = std::min<int32_t>(y + r.Bottom - r.Top, within->Bottom);
            // The quick test above assumed the largest cell, so a smaller glyph can pass it and
            // still miss the area.
            if (left >= right || top >= bottom) continue;
            if (!CopyFits(target, x, y, picture, r)) continue;
            // The source moves by as much as the target was cut. A cell 15 wide at x 100 with the
            // area starting at 104 loses its 4 left columns: r.Left grows by 4 and x becomes 104.
            r = {r.Left + left - x, r.Top + top - y, r.Left + right - x, r.Top + bottom - y};
            x = left;
            y = top;
        }
        // An alpha on a small font has no effect: it is copied with the key like the rest.
        if (large && e.AddAlpha > 0) {
            BlendAdd(target, x, y, picture, r, e.AddAlpha);
        } else {
            CopyKeyed(target, x, y, picture, r);
        }
    }
}

// Equal entries at the start and the end of both lists are trimmed, and only the stretch between
// them is damaged. With 5 shown glyphs and one new glyph put in after the second, head is 2 and
// tail is 3: nothing old is left over, and only new entry 3 is added.
void DiffGlyphs(const std::array<GlyphEntry, kGlyphCapacity + 1>& shown, int32_t shownCount, const GlyphQueue& q,
                int32_t width, int32_t height, Damage& damage) {
    const int32_t a = shownCount, b = q.Count;
    int32_t head = 0;
    while (head < a && head < b && shown[static_cast<size_t>(head + 1)] == q.Entries[static_cast<size_t>(head + 1)]) ++head;
    int32_t tail = 0;
    // Limiting the tail to what the head left over keeps an entry from being matched twice, as
    // when two equal glyphs become three.
    while (tail < a - head && tail < b - head && shown[static_cast<size_t>(a - tail)] == q.Entries[static_cast<size_t>(b - tail)])
        ++tail;
    // With equal counts, entry i is compared with entry i, so unchanged glyphs in the middle are
    // passed over too.
    const bool paired = a == b;
    for (int32_t i = head + 1; i <= a - tail; ++i) {
        if (paired && shown[static_cast<size_t>(i)] == q.Entries[static_cast<size_t>(i)]) continue;
        // The old place needs repainting as well as the new one, or a glyph that moved or vanished
        // would leave its pixels behind.
        AddGlyph(shown[static_cast<size_t>(i)], width, height, damage);
        if (paired) AddGlyph(q.Entries[static_cast<size_t>(i)], width, height, damage);
    }
    if (!paired)
        for (int32_t i = head + 1; i <= b - tail; ++i) AddGlyph(q.Entries[static_cast<size_t>(i)], width, height, damage);
}

}  // namespace orbitex
