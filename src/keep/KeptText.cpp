// SPDX-License-Identifier: GPL-3.0-or-later
#include "keep/KeptText.h"

#include <cassert>

namespace orbitex {

namespace {

// Reads and writes the frame that kept files share: a header line, content lines and a closing
// "end". SplitKeptFile walks the bytes once, refuses at the first fault, and hands the content on
// as numbered lines of words, which the reader of each kind then interprets with ParseKeptNumber
// and reports on with AtLine and Quoted. KeptWriter builds the same frame in memory: its
// constructor writes the header, Line and Comment append, and End must come last, since it adds
// the closing line.
constexpr std::string_view kEndWord = "end";

// Tab and carriage return fall outside the range, so a file with CR LF line ends is refused at its
// first line.
bool Printable(uint8_t b) { return b >= 0x20 && b <= 0x7E; }

// A run of blanks counts as one separator, and blanks at either end give no empty word. The words
// point into the line's own storage.
std::vector<std::string_view> WordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

}  // namespace

bool SplitKeptFile(std::span<const uint8_t> bytes, std::string_view kind, size_t maxBytes, std::vector<KeptLine>& lines,
                   std::string& reason) {
    lines.clear();
    if (bytes.empty()) {
        reason = "empty";
        return false;
    }
    if (bytes.size() > maxBytes) {
        reason = "too large: more than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::string header = "orbitex " + std::string(kind) + " ";

    int32_t number = 0;
    bool ended = false;
    size_t at = 0;
    while (at < text.size()) {
        ++number;
        const size_t newline = text.find('\n', at);
        const bool lastLine = newline == std::string_view::npos;
        const std::string_view line = text.substr(at, lastLine ? std::string_view::npos : newline - at);
        // Always moves past what was read, so the loop ends. A newline that closes the file does
        // not start another, empty line.
        at = lastLine ? text.size() : newline + 1;

        for (const char c : line) {
            if (!Printable(static_cast<uint8_t>(c))) {
                reason = number == 1 ? "not a " + std::string(kind) + " file of this game"
                                     : "line " + std::to_string(number) + ": a byte that is not printable ASCII";
                return false;
            }
        }
        // Even a blank line or a comment after "end" is refused, because this test comes before
        // those are told apart.
        if (ended) {
            reason = "line " + std::to_string(number) + ": text after the line \"end\"";
            return false;
        }
        if (number == 1) {
            // "orbitex KIND VERSION", a foreign file being anything else.
            if (lastLine && (std::string_view(header).starts_with(line) || line.starts_with(header))) {
                reason = "cut short in its first line";
                return false;
            }
            // Only a first line without a line end counts as cut short: "orbitex set" at the end
            // of the file does for kind "settings", while the same text followed by a newline is a
            // foreign file.
            const std::vector<std::string_view> words = WordsOf(line);
            int64_t version = 0;
            // The word count is tested before words[2] is read. The upper bound of 999999 lets
            // another version be recognised as such and named below.
            if (line.substr(0, header.size()) != header || words.size() != 3 ||
                !ParseKeptNumber(words[2], 1, 999999, version)) {
                reason = "not a " + std::string(kind) + " file of this game";
                return false;
            }
            if (version != kKeptFormatVersion) {
                reason = "format version " + std::to_string(version) + ", this game reads version " +
                         std::to_string(kKeptFormatVersion);
                return false;
            }
        } else if (line == kEndWord) {
            // The line end is part of the closing mark: a file that stops right after the letters
            // "end" has lost its last byte.
            if (lastLine) {
                reason = "cut short: the line \"end\" has no line end";
                return false;
            }
            ended = true;
        } else if (!line.empty() && line.front() == '#') {
            // A comment.
        } else {
            KeptLine l;
            l.Number = number;
            l.Words = WordsOf(line);
            // A line of blanks alone is dropped here, so a line handed on has at least one word
            // and readers may use Words[0] unchecked. Dropped lines still count in Number, which
            // keeps reasons true to the file.
            if (!l.Words.empty()) lines.push_back(std::move(l));
        }
    }
    if (!ended) {
        reason = "cut short: no line \"end\"";
        return false;
    }
    return true;
}

bool ParseKeptNumber(std::string_view word, int64_t lo, int64_t hi, int64_t& value) {
    bool negative = false;
    if (!word.empty() && word.front() == '-') {
        negative = true;
        word.remove_prefix(1);
    }
    // 18 digits always fit; no kept number comes near them.
    if (word.empty() || word.size() > 18 || (word.size() > 1 && word.front() == '0')) return false;
    // Here the word holds 1 to 18 characters, so the sum cannot overflow. "-42" arrives as "42",
    // grows 4, 42 and is negated below; "007" was refused for its leading zero.
    int64_t v = 0;
    for (const char c : word) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    if (negative) {
        if (v == 0) return false;  // "-0"
        v = -v;
    }
    if (v < lo || v > hi) return false;
    // Written only on success, so a caller may try a second range after a refusal and find the
    // value of the one that fitted.
    value = v;
    return true;
}

std::string Quoted(std::string_view word) {
    constexpr size_t kMost = 24;
    std::string quoted(1, '"');
    quoted += word.substr(0, kMost);
    if (word.size() > kMost) quoted += "...";
    quoted += '"';
    return quoted;
}

std::string AtLine(const KeptLine& line, const std::string& what) {
    return "line " + std::to_string(line.Number) + ": " + what;
}

KeptWriter::KeptWriter(std::string_view kind) {
    text_ = "orbitex " + std::string(kind) + " " + std::to_string(kKeptFormatVersion) + "\n";
}

KeptWriter& KeptWriter::Comment(std::string_view text) {
    text_ += "# ";
    return Line(text);
}

KeptWriter& KeptWriter::Line(std::string_view text) {
    // Checked in debug builds only. A newline in the text would split the line and is caught here
    // too.
    for ([[maybe_unused]] const char c : text) assert(Printable(static_cast<uint8_t>(c)));
    text_ += text;
    text_ += '\n';
    return *this;
}

std::vector<uint8_t> KeptWriter::End() {
    text_ += kEndWord;
    text_ += '\n';
    return std::vector<uint8_t>(text_.begin(), text_.end());
}

}  // namespace orbitex
