// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/MoFile.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace orbitex {

namespace {

// Decodes a gettext .mo file held in memory into pairs of original and translated text. ParseMo
// checks the header and the extent of both string tables, then walks the entries through Reader,
// which handles byte order and string bounds. Order must run first, since it sets the byte order
// for every later read. On failure the entry list is empty and the error text holds the reason.
constexpr uint32_t kMagic = 0x950412de;
constexpr size_t kHeaderSize = 28;  // magic, revision, count, two table offsets, hash size and offset

// Holds a view of the bytes, not a copy: they must outlive the reader and every string view it
// hands out.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> b) : b_(b) {}

    // The magic number itself tells the byte order: a file starting DE 12 04 95 is little-endian,
    // one starting 95 04 12 DE big-endian.
    bool Order() {
        if (b_.size() < 4) return false;
        const uint32_t little = Word(0, false);
        if (little == kMagic) return true;
        if (Word(0, true) == kMagic) {
            big_ = true;
            return true;
        }
        return false;
    }
    // Checks no range: the caller makes sure that four bytes follow `offset`.
    uint32_t At(size_t offset) const { return Word(offset, big_); }

    // The string at table entry `index` of the table at `table`: its length and
    // offset must lie inside the file together with the NUL that ends it.
    bool String(uint32_t table, uint32_t index, std::string_view& out) const {
        // Summed in 64 bits, as 32 would wrap: table 0xFFFFFFF8 with index 1 would come out as 0
        // and pass the check.
        const uint64_t entry = uint64_t(table) + uint64_t(index) * 8;
        if (entry + 8 > b_.size()) return false;
        const uint64_t length = At(size_t(entry));
        const uint64_t offset = At(size_t(entry) + 4);
        // The stored length leaves out the NUL. Offset 100 with length 5 needs 106 bytes, and byte
        // 105 must be 0.
        if (offset + length + 1 > b_.size() || b_[size_t(offset + length)] != 0) return false;
        out = {reinterpret_cast<const char*>(b_.data()) + offset, size_t(length)};
        return true;
    }

private:
    // Built byte by byte, so neither the machine's own byte order nor the alignment of `at`
    // matters.
    uint32_t Word(size_t at, bool big) const {
        const uint8_t* p = b_.data() + at;
        return big ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                   : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }

    std::span<const uint8_t> b_;
    bool big_ = false;
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The charset the header names, lower case; empty when it names none.
std::string HeaderCharset(std::string_view header) {
    const std::string lower = Lower(header);
    const size_t at = lower.find("charset=");
    if (at == std::string::npos) return "";
    // Skips the 8 characters of "charset=". From "charset=UTF-8\n" the result is "utf-8".
    const size_t from = at + 8;
    size_t to = from;
    while (to < lower.size() && lower[to] != '\n' && lower[to] != ';' && lower[to] != ' ') ++to;
    return lower.substr(from, to - from);
}

// Plural forms stand in one string with NULs between them; this keeps the first. Without a NUL,
// find gives npos and the whole string is kept.
std::string_view FirstOf(std::string_view s) { return s.substr(0, s.find('\0')); }

}  // namespace

bool ParseMo(std::span<const uint8_t> bytes, std::vector<MoEntry>& entries, std::string& error) {
    entries.clear();
    Reader r(bytes);
    if (!r.Order()) {
        error = "not a gettext catalogue (no .mo magic number)";
        return false;
    }
    if (bytes.size() < kHeaderSize) {
        error = "cut short: " + std::to_string(bytes.size()) + " bytes, less than the header";
        return false;
    }
    // The upper half is the major revision; the minor one is ignored, so 0x00010001 is read as 1
    // and accepted.
    const uint32_t major = r.At(4) >> 16;
    if (major > 1) {
        error = "catalogue format revision " + std::to_string(major) + " is not one this game reads";
        return false;
    }
    const uint32_t count = r.At(8);
    const uint32_t originals = r.At(12);
    const uint32_t translations = r.At(16);
    for (const uint32_t table : {originals, translations}) {
        // Also bounds `count` by the file's size before it is used to reserve memory below.
        if (uint64_t(table) + uint64_t(count) * 8 > bytes.size()) {
            error = "its table of " + std::to_string(count) + " strings at offset " + std::to_string(table) +
                    " runs past the end of the file";
            return false;
        }
    }
    entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        std::string_view original, translation;
        // One bad string rejects the whole catalogue, including the entries already collected.
        if (!r.String(originals, i, original) || !r.String(translations, i, translation)) {
            error = "string " + std::to_string(i) + " lies outside the file or has no end";
            entries.clear();
            return false;
        }
        // The empty original carries the catalogue's header. It is checked for its charset but
        // never becomes an entry; a header naming no charset is accepted.
        if (original.empty()) {
            const std::string charset = HeaderCharset(translation);
            if (!charset.empty() && charset != "utf-8" && charset != "utf8") {
                error = "written in " + charset + ", not UTF-8";
                entries.clear();
                return false;
            }
            continue;
        }
        if (original.find('\x04') != std::string_view::npos) continue;  // a context: the game uses none
        // A plural entry without its singular is no text the game looks up.
        if (FirstOf(original).empty()) continue;
        const std::string_view text = FirstOf(translation);
        // An untranslated text gets no entry, rather than one that would show as blank.
        if (text.empty()) continue;
        // Copies both strings, so the entries outlive `bytes`. They stand in file order, unsorted.
        entries.push_back({std::string(FirstOf(original)), std::string(text)});
    }
    return true;
}

}  // namespace orbitex
