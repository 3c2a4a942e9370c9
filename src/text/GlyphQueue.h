// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text lives one tick: pages and the panel queue it, the tick draws it over the
// scene (text/GlyphDrawing.h) and the next tick starts with an empty queue.

#include <array>
#include <cstdint>
#include <string_view>

#include "sheets/GlyphCells.h"

namespace orbitex {

constexpr int kGlyphCapacity = 10000;

struct GlyphEntry {
    int16_t Glyph = -1;  // -1 empty, 0 blank, 1..80 cell number + 1
    int16_t X = 0;
    int16_t Y = 0;
    int16_t Font = 0;
    int16_t AddAlpha = 0;

    bool operator==(const GlyphEntry&) const = default;
};

// One QueueText call as it was made, kept for the replay tool's dump. Fixed
// storage so that logging never allocates inside a tick.
struct TextCall {
    int16_t X, Y, Font, AddAlpha;
    int32_t Offset, Length;  // into TextLog::Chars
};

struct TextLog {
    static constexpr int kCalls = 2048;
    static constexpr int kChars = 32768;
    std::array<TextCall, kCalls> Calls{};
    std::array<char, kChars> Chars{};
    int32_t CallCount = 0;
    int32_t CharCount = 0;

    std::string_view TextOf(const TextCall& call) const { return {Chars.data() + call.Offset, static_cast<size_t>(call.Length)}; }
};

struct GlyphQueue {
    std::array<GlyphEntry, kGlyphCapacity + 1> Entries{};  // 1-based; every entry past Count is empty
    int32_t Count = 0;
    TextLog Log;
};

using sheets::Font;
using sheets::kFontGreen;
using sheets::kFontLargeGreen;
using sheets::kFontLargeGold;
using sheets::kFontLargeIce;
using sheets::kFontDarkGreen;
using sheets::kFontPlain;
using sheets::kFontDim;
using sheets::kFontDigits;
using sheets::kFontMarks;

void ClearGlyphQueue(GlyphQueue& q);

namespace glyph_queue {

// Each font's advance and map by its number, looked up without the branches
// of FontOf and MapOf: the fonts of the texts a tick queues alternate (a
// rating's one- and two-digit counts), and a branch per text mispredicts.
struct FontLookup {
    const int16_t* Map;
    int16_t Advance;
};
inline constexpr std::array<FontLookup, sheets::kFontCount + 2> kFontLookups = [] {
    std::array<FontLookup, sheets::kFontCount + 2> all{};
    for (int font = 0; font < static_cast<int>(all.size()); ++font) {
        // The last entry stands for every number outside 1..10.
        const sheets::FontInfo info = sheets::FontOf(font <= sheets::kFontCount ? font : -1);
        all[static_cast<size_t>(font)] = {sheets::MapOf(info).data(), info.Advance};
    }
    return all;
}();

inline FontLookup LookupOf(int16_t font) {
    const auto n = static_cast<uint16_t>(font);
    return kFontLookups[n <= sheets::kFontCount ? n : sheets::kFontCount + 1];
}

}  // namespace glyph_queue

// QueueText where the queue or the log has no room for the whole text.
void QueueTextAtEnd(GlyphQueue& q, int16_t x, int16_t y, std::string_view text, int16_t font, int16_t addAlpha);

// Queues one glyph per character; the first stands one advance right of x.
// Inline: the pages queue a few hundred short texts a tick (most one or two
// digits), and a call per text cost more than its glyphs. The map is chosen
// once per text, and the log's copy of the text is made in the glyph loop.
inline void QueueText(GlyphQueue& q, int16_t x, int16_t y, std::string_view text, int16_t font, int16_t addAlpha = 0) {
    if (text.empty()) return;
    const auto size = static_cast<int32_t>(text.size());
    TextLog& log = q.Log;
    const int32_t count = q.Count;
    if (size > kGlyphCapacity - count || log.CallCount >= TextLog::kCalls || log.CharCount + size > TextLog::kChars) {
        QueueTextAtEnd(q, x, y, text, font, addAlpha);
        return;
    }
    const glyph_queue::FontLookup info = glyph_queue::LookupOf(font);
    log.Calls[static_cast<size_t>(log.CallCount++)] = {x, y, font, addAlpha, log.CharCount, size};
    char* chars = log.Chars.data() + log.CharCount;
    GlyphEntry* to = q.Entries.data() + count + 1;
    int16_t at = x;
    for (int32_t i = 0; i < size; ++i) {
        const char ch = text[static_cast<size_t>(i)];
        chars[i] = ch;
        at = static_cast<int16_t>(at + info.Advance);
        to[i] = {info.Map[static_cast<unsigned char>(ch)], at, y, font, addAlpha};
    }
    log.CharCount += size;
    q.Count = count + size;
}

}  // namespace orbitex
