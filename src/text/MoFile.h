// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a compiled gettext catalogue (a GNU .mo file) ourselves, so that the
// game's language does not depend on which locales the system has generated.
// Every offset and length is checked against the file: a broken file gives a
// one-line reason, never a read outside it.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orbitex {

// One message as the file holds it, UTF-8: the German text and its translation.
struct MoEntry {
    std::string Original;
    std::string Translation;
};

// Parses `bytes` in either byte order. Leaves out the header entry, entries
// with a context, and untranslated ones; of a plural entry keeps the singular
// and its first form. False with the reason in `error` for anything that is
// not a whole, UTF-8 catalogue.
bool ParseMo(std::span<const uint8_t> bytes, std::vector<MoEntry>& entries, std::string& error);

}  // namespace orbitex
