// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/TextEncoding.h"

#include <cstdint>

namespace orbitex {

namespace {

// Code page 1252's characters 0x80..0x9F; the five it leaves undefined keep
// their C1 code points, as Windows maps them.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Has no four-byte form: the largest value the callers pass is 0x2122, from kHigh. 0x20AC takes
// the last branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// The next code point of `s` from `at`, or -1 for a malformed sequence
// (overlong forms and surrogates included).
int32_t NextCodePoint(std::string_view s, size_t& at) {
    // Reads without a bounds check, so the caller must ensure `at` is below s.size().
    const auto b0 = static_cast<unsigned char>(s[at++]);
    if (b0 < 0x80) return b0;
    int extra = 0;
    int32_t c = 0;
    // The smallest value that needs this sequence length; C0 80 decodes to 0, below 0x80, and is
    // refused as overlong.
    int32_t least = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, c = b0 & 0x1F, least = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, c = b0 & 0x0F, least = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, c = b0 & 0x07, least = 0x10000;
    } else {
        return -1;
    }
    for (int i = 0; i < extra; ++i) {
        if (at >= s.size()) return -1;
        const auto b = static_cast<unsigned char>(s[at++]);
        if ((b & 0xC0) != 0x80) return -1;
        c = (c << 6) | (b & 0x3F);
    }
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return -1;
    return c;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, byte 0xE4 would be negative, miss the range test and widen to a
        // huge code point.
        const auto b = static_cast<unsigned char>(ch);
        AppendUtf8(out, b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char32_t(b));
    }
    return out;
}

bool Utf8ToCp1252(std::string_view text, std::string& out) {
    // Emptied before `text` is read, so `text` must not be a view into `out`.
    out.clear();
    out.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const int32_t c = NextCodePoint(text, at);
        if (c < 0) return false;
        // These code points equal their 1252 bytes. 0x80..0x9F must go through the table instead:
        // U+0081 is found there and passes, U+0080 is not and fails.
        if (c < 0x80 || (c >= 0xA0 && c < 0x100)) {
            out += static_cast<char>(c);
            continue;
        }
        int byte = -1;
        // The table index gives the byte: U+201A sits at 2 and yields 0x82.
        for (int i = 0; i < 32; ++i)
            if (kHigh[i] == c) byte = 0x80 + i;
        if (byte < 0) return false;
        out += static_cast<char>(byte);
    }
    return true;
}

}  // namespace orbitex
