// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/GlyphQueue.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace orbitex {

void ClearGlyphQueue(GlyphQueue& q) {
    // Entries past the count were never written since the last clear. The
    // written ones are overwritten whole from a block of empty entries: a few
    // wide copies instead of a store per entry (a page of text is several
    // hundred entries, every tick).
    static constexpr std::array<GlyphEntry, 64> kEmpty{};
    for (int32_t i = 1; i <= q.Count; i += static_cast<int32_t>(kEmpty.size())) {
        const auto n = static_cast<size_t>(std::min<int32_t>(q.Count - i + 1, static_cast<int32_t>(kEmpty.size())));
        std::memcpy(q.Entries.data() + i, kEmpty.data(), n * sizeof(GlyphEntry));
    }
    q.Count = 0;
    q.Log.CallCount = 0;
    q.Log.CharCount = 0;
}

void QueueTextAtEnd(GlyphQueue& q, int16_t x, int16_t y, std::string_view text, int16_t font, int16_t addAlpha) {
    const glyph_queue::FontLookup info = glyph_queue::LookupOf(font);
    const auto size = static_cast<int32_t>(text.size());
    TextLog& log = q.Log;
    if (log.CallCount < TextLog::kCalls && log.CharCount + size <= TextLog::kChars) {
        log.Calls[log.CallCount++] = {x, y, font, addAlpha, log.CharCount, size};
        std::memcpy(log.Chars.data() + log.CharCount, text.data(), text.size());
        log.CharCount += size;
    }
    int32_t count = q.Count;
    int16_t at = x;
    for (const char ch : text) {
        at = static_cast<int16_t>(at + info.Advance);
        // A full queue keeps overwriting its last entry.
        if (count < kGlyphCapacity) ++count;
        q.Entries[static_cast<size_t>(count)] = {info.Map[static_cast<unsigned char>(ch)], at, y, font, addAlpha};
    }
    q.Count = count;
}

}  // namespace orbitex
