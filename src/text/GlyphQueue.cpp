// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/GlyphQueue.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "text/GlyphMaps.h"

namespace orbitex {

namespace {

// Each font's advance and map by its number, looked up without the branches
// of FontOf and MapOf: the fonts of the texts a tick queues alternate (a
// rating's one- and two-digit counts), and a branch per text mispredicts.
struct FontLookup {
    const int16_t* Map;
    int16_t Advance;
};
constexpr std::array<FontLookup, sheets::kFontCount + 2> kFontLookups = [] {
    std::array<FontLookup, sheets::kFontCount + 2> all{};
    for (int font = 0; font < static_cast<int>(all.size()); ++font) {
        // The last entry stands for every number outside 1..10.
        const FontInfo info = FontOf(font <= sheets::kFontCount ? font : -1);
        all[static_cast<size_t>(font)] = {sheets::MapOf(info).data(), info.Advance};
    }
    return all;
}();

FontLookup LookupOf(int16_t font) {
    const auto n = static_cast<uint16_t>(font);
    return kFontLookups[n <= sheets::kFontCount ? n : sheets::kFontCount + 1];
}

}  // namespace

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

void QueueText(GlyphQueue& q, int16_t x, int16_t y, std::string_view text, int16_t font, int16_t addAlpha) {
    if (text.empty()) return;

    // The pages queue a few hundred short texts a tick (most one or two
    // digits): the map is chosen and the count kept once per text, not per
    // character, and the log's copy of the text is made in the same loop as
    // the glyphs, not by a call per text.
    const FontLookup info = LookupOf(font);
    const int16_t* map = info.Map;
    const auto size = static_cast<int32_t>(text.size());
    TextLog& log = q.Log;
    const bool logged = log.CallCount < TextLog::kCalls && log.CharCount + size <= TextLog::kChars;
    if (logged) {
        log.Calls[log.CallCount++] = {x, y, font, addAlpha, log.CharCount, size};
    }
    int32_t count = q.Count;
    int16_t at = x;
    if (size <= kGlyphCapacity - count) {
        // Room for all of it, as nearly always: no test per character.
        GlyphEntry* to = q.Entries.data() + count + 1;
        if (logged) {
            char* chars = log.Chars.data() + log.CharCount;
            for (int32_t i = 0; i < size; ++i) {
                const char ch = text[static_cast<size_t>(i)];
                chars[i] = ch;
                at = static_cast<int16_t>(at + info.Advance);
                to[i] = {map[static_cast<unsigned char>(ch)], at, y, font, addAlpha};
            }
            log.CharCount += size;
        } else {
            for (int32_t i = 0; i < size; ++i) {
                at = static_cast<int16_t>(at + info.Advance);
                to[i] = {map[static_cast<unsigned char>(text[static_cast<size_t>(i)])], at, y, font, addAlpha};
            }
        }
        q.Count = count + size;
        return;
    }
    if (logged) {
        std::memcpy(log.Chars.data() + log.CharCount, text.data(), text.size());
        log.CharCount += size;
    }
    for (const char ch : text) {
        at = static_cast<int16_t>(at + info.Advance);
        // A full queue keeps overwriting its last entry.
        if (count < kGlyphCapacity) ++count;
        q.Entries[static_cast<size_t>(count)] = {map[static_cast<unsigned char>(ch)], at, y, font, addAlpha};
    }
    q.Count = count;
}

}  // namespace orbitex
