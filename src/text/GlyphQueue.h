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

// Queues one glyph per character; the first stands one advance right of x.
void QueueText(GlyphQueue& q, int16_t x, int16_t y, std::string_view text, int16_t font, int16_t addAlpha = 0);

}  // namespace orbitex
