// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the chosen language. Every text the game shows is written in
// the code as its German original and looked up here by that text: German is
// what an empty catalogue gives back, a loaded one gives the translation. The
// catalogue is filled once at start, already converted to the glyph encoding
// (code page 1252), so a lookup in a tick only searches and never allocates.
//
// Adding a text: write it as N_("...") in a table, or Tr(texts, "...") where it
// is queued; the extraction (xgettext, keywords N_ and Tr:2) puts it into
// po/orbitex.pot, and every po/*.po needs its translation.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Marks a German text for extraction where it stands in a table; the lookup
// happens where the table is read.
#define N_(text) text

namespace orbitex {

class Catalogue {
public:
    Catalogue() = default;  // German: every text as written

    // From the bytes of a .mo file. False with a one-line reason for a broken
    // file or a translation with a character code page 1252 cannot hold.
    static bool FromMo(std::span<const uint8_t> bytes, Catalogue& out, std::string& error);

    // The text to show for the German `german` (code page 1252): its
    // translation, or `german` itself when there is none.
    std::string_view Text(std::string_view german) const;

    bool Loaded() const { return !entries_.empty(); }
    // Whether a loaded catalogue translates `german`; counts no miss.
    bool Has(std::string_view german) const;
    // Lookups of a loaded catalogue that found no translation, and the first of
    // them: a text the catalogue lacks, shown in German.
    int32_t Misses() const { return misses_; }
    std::string_view FirstMiss() const { return firstMiss_; }

private:
    const std::pair<std::string, std::string>* Find(std::string_view german) const;

    std::vector<std::pair<std::string, std::string>> entries_;  // German -> shown, sorted by German
    mutable int32_t misses_ = 0;
    mutable std::string_view firstMiss_;
};

inline std::string_view Tr(const Catalogue& texts, std::string_view german) { return texts.Text(german); }

}  // namespace orbitex
