// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/GlyphQueue.h"

#include <cstring>

#include "text/GlyphMaps.h"

namespace orbitex {

void ClearGlyphQueue(GlyphQueue& q) {
    // Entries past the count were never written since the last clear.
    for (int32_t i = 1; i <= q.Count; ++i) q.Entries[static_cast<size_t>(i)].Glyph = -1;
    q.Count = 0;
    q.Log.CallCount = 0;
    q.Log.CharCount = 0;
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
        e.Glyph = GlyphOf(info, c);
        e.X = static_cast<int16_t>(x + k * info.Advance);
        e.Y = y;
        e.Font = font;
        e.AddAlpha = addAlpha;
    }
}

}  // namespace orbitex
