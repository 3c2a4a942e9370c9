// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Printable.h"

#include <cstdint>

namespace orbitex {

std::string Printable(std::string_view text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    const auto hex = [&](unsigned char b) {
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 15];
    };
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '\\') {
            out += "\\\\";
            ++i;
            continue;
        }
        if (b < 0x20 || b == 0x7F) {
            hex(b);
            ++i;
            continue;
        }
        if (b < 0x80) {
            out += char(b);
            ++i;
            continue;
        }
        // A UTF-8 sequence is kept whole when it is well formed: the right
        // number of continuation bytes, no overlong form, no surrogate, at most
        // U+10FFFF, and no C1 control; anything else goes byte by byte.
        size_t n = 0;
        uint32_t min = 0;
        if (b >= 0xC2 && b <= 0xDF) n = 1, min = 0xA0;
        else if (b >= 0xE0 && b <= 0xEF) n = 2, min = 0x800;
        else if (b >= 0xF0 && b <= 0xF4) n = 3, min = 0x10000;
        bool good = n > 0;
        uint32_t code = n == 1 ? b & 0x1F : n == 2 ? b & 0x0F : b & 0x07;
        for (size_t k = 1; good && k <= n; ++k) {
            if (i + k >= text.size()) {
                good = false;
                break;
            }
            const auto cont = static_cast<unsigned char>(text[i + k]);
            if ((cont & 0xC0) != 0x80) good = false;
            code = code << 6 | (cont & 0x3F);
        }
        good = good && code >= min && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (!good) {
            hex(b);
            ++i;
            continue;
        }
        out.append(text.substr(i, n + 1));
        i += n + 1;
    }
    return out;
}

}  // namespace orbitex
