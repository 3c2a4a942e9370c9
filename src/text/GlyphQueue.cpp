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

    // The pages queue a few hundred texts a tick: the map is chosen and the
    // count kept once per text, not per character.
    const FontInfo info = FontOf(font);
    const auto& map = sheets::MapOf(info);
    int32_t count = q.Count;
    int16_t at = x;
    for (const char ch : text) {
        at = static_cast<int16_t>(at + info.Advance);
        // A full queue keeps overwriting its last entry.
        if (count < kGlyphCapacity) ++count;
        q.Entries[static_cast<size_t>(count)] = {map[static_cast<unsigned char>(ch)], at, y, font, addAlpha};
    }
    q.Count = count;
}

}  // namespace orbitex
