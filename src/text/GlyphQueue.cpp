#include "text/GlyphQueue.h"

#include <algorithm>
#include <cstring>

#include "sheets/PictureSheets.h"
#include "text/GlyphMaps.h"

namespace orbitex {

void ClearGlyphQueue(GlyphQueue& q) {
    // Entries past the count were never written since the last clear.
    for (int32_t i = 1; i <= q.Count; ++i) q.Entries[static_cast<size_t>(i)].Glyph = -1;
    q.Count = 0;
    q.Log.CallCount = 0;
    q.Log.CharCount = 0;
}

bool SameGlyphs(const GlyphQueue& q, const std::array<GlyphEntry, kGlyphCapacity + 1>& shown, int32_t shownCount) {
    return q.Count == shownCount && std::equal(q.Entries.begin() + 1, q.Entries.begin() + 1 + q.Count, shown.begin() + 1);
}

void QueueText(GlyphQueue& q, int16_t x, int16_t y, std::string_view text, int16_t font, int16_t addAlpha) {
    if (text.empty()) return;

    TextLog& log = q.Log;
    if (log.CallCount < TextLog::kCalls && log.CharCount + static_cast<int32_t>(text.size()) <= TextLog::kChars) {
        std::memcpy(log.Chars.data() + log.CharCount, text.data(), text.size());
        log.Calls[log.CallCount++] = {x, y, font, addAlpha, log.CharCount, static_cast<int32_t>(text.size())};
        log.CharCount += static_cast<int32_t>(text.size());
    }

    const FontInfo info = FontOf(font);
    int16_t k = 0;
    for (const char ch : text) {
        ++k;
        // A full queue keeps overwriting its last entry.
        if (q.Count < kGlyphCapacity) ++q.Count;
        GlyphEntry& e = q.Entries[q.Count];
        const auto c = static_cast<unsigned char>(ch);
        e.Glyph = info.large ? LargeGlyph(c) : SmallGlyph(c);
        e.X = static_cast<int16_t>(x + k * info.advance);
        e.Y = y;
        e.Font = font;
        e.AddAlpha = addAlpha;
    }
}

void DrawGlyphs(const GlyphQueue& q, const Fonts& fonts, Surface& target) {
    for (int32_t i = 1; i <= q.Count; ++i) {
        const GlyphEntry& e = q.Entries[i];
        if (e.Glyph <= 0) continue;
        if (e.Font < 1 || e.Font > 7) continue;
        const FontInfo info = FontOf(e.Font);
        const Surface& picture = fonts.Picture[static_cast<size_t>(e.Font)];
        if (info.cell == 0 || picture.Empty()) continue;
        const int32_t cell = e.Glyph - 1;
        const int32_t left = (cell % sheets::kGlyphColumns) * info.cell;
        const int32_t top = (cell / sheets::kGlyphColumns) * info.cell;
        const Rect r{left, top, left + info.cell, top + info.cell};
        if (info.large && e.AddAlpha > 0) {
            BlendAdd(target, e.X, e.Y, picture, r, e.AddAlpha);
        } else {
            CopyKeyed(target, e.X, e.Y, picture, r);
        }
    }
}

}  // namespace orbitex
