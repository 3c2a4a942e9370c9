// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bytes from outside (a file's name, a file's contents, an argument, a
// system's reason) made fit to be shown on a terminal in a message.

#include <string>
#include <string_view>

namespace orbitex {

// `text` with every byte that a terminal would act on written as \xNN: bytes
// below 0x20, 0x7F, the C1 controls U+0080..U+009F written as UTF-8, and
// bytes that are not well-formed UTF-8; a backslash is written as \\, so
// that the escapes cannot be mistaken for the bytes. Other UTF-8 stays.
std::string Printable(std::string_view text);

}  // namespace orbitex
