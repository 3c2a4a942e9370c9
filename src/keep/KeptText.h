// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text shape shared by the files kept for the player: a first line naming
// the kind of file and its format version, words separated by blanks, comment
// lines, and a last line "end" so that a file cut short is never taken for a
// whole one. Every file is outside input: a reader refuses anything but
// printable ASCII, a file larger than its kind allows, and any line it does
// not know, with one reason; it never half-reads.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orbitex {

// The one format version each kind of file is written and read in.
constexpr int32_t kKeptFormatVersion = 1;

// A line of a kept file: its number in the file (from 1) and its words.
struct KeptLine {
    int32_t Number = 0;
    std::vector<std::string_view> Words;
};

// Splits `bytes`, a file of kind `kind` ("settings", ...), into its lines of
// content: the first line must be "orbitex KIND 1", the last "end" followed by
// the file's end; lines starting with '#' and blank lines between are left
// out. The words view `bytes`, which must outlive them. False with the reason
// otherwise (too large, not text, a foreign file, another version, cut short).
bool SplitKeptFile(std::span<const uint8_t> bytes, std::string_view kind, size_t maxBytes, std::vector<KeptLine>& lines,
                   std::string& reason);

// A decimal integer within lo..hi: an optional '-', then digits without a
// leading zero (but "0" itself). False for anything else.
bool ParseKeptNumber(std::string_view word, int64_t lo, int64_t hi, int64_t& value);

// `word` in quotes for a reason, cut when long.
std::string Quoted(std::string_view word);

// The reason for a line: "line N: " and what is wrong with it.
std::string AtLine(const KeptLine& line, const std::string& what);

// The words of a file: the first line for `kind`, each content line, "end".
class KeptWriter {
public:
    explicit KeptWriter(std::string_view kind);
    // A comment line; `text` must be one line of printable ASCII.
    KeptWriter& Comment(std::string_view text);
    KeptWriter& Line(std::string_view text);
    std::vector<uint8_t> End();

private:
    std::string text_;
};

}  // namespace orbitex
