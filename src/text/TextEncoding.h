// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's glyph encoding is code page 1252; catalogues, the terminal and the
// state dump speak UTF-8. These convert between the two, at start and outside
// the tick only: both allocate.

#include <string>
#include <string_view>

namespace orbitex {

std::string Cp1252ToUtf8(std::string_view text);

// False when `text` is not well-formed UTF-8 or holds a character code page
// 1252 cannot show; `out` then holds what was converted before it.
bool Utf8ToCp1252(std::string_view text, std::string& out);

}  // namespace orbitex
