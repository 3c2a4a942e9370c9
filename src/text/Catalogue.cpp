// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/Catalogue.h"

#include <algorithm>

#include "text/MoFile.h"
#include "text/TextEncoding.h"

namespace orbitex {

// The catalogue is built in a local object and moved to `out` at the very end, so on any failure
// `out` keeps what it held.
bool Catalogue::FromMo(std::span<const uint8_t> bytes, Catalogue& out, std::string& error) {
    std::vector<MoEntry> entries;
    if (!ParseMo(bytes, entries, error)) return false;
    Catalogue c;
    c.entries_.reserve(entries.size());
    for (const MoEntry& e : entries) {
        std::string german, shown;
        if (!Utf8ToCp1252(e.Original, german) || !Utf8ToCp1252(e.Translation, shown)) {
            error = "the text \"" + e.Original.substr(0, 40) + "\" or its translation is not UTF-8 the game can show";
            return false;
        }
        c.entries_.emplace_back(std::move(german), std::move(shown));
    }
    // The sort must be stable: equal texts keep their order from the file, and std::unique then
    // keeps the first of each run.
    std::stable_sort(c.entries_.begin(), c.entries_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The first of two equal texts wins, as gettext's own lookup would find one.
    c.entries_.erase(std::unique(c.entries_.begin(), c.entries_.end(),
                                 [](const auto& a, const auto& b) { return a.first == b.first; }),
                     c.entries_.end());
    out = std::move(c);
    return true;
}

const std::pair<std::string, std::string>* Catalogue::Find(std::string_view german) const {
    // The binary search relies on the order made in FromMo. Comparing as string_view avoids
    // building a string for the key.
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), german,
                                     [](const auto& e, std::string_view key) { return std::string_view(e.first) < key; });
    return it != entries_.end() && it->first == german ? &*it : nullptr;
}

bool Catalogue::Has(std::string_view german) const { return Find(german) != nullptr; }

// The view returned points into the catalogue or is the caller's own, so it lasts only as long as
// whichever it came from.
std::string_view Catalogue::Text(std::string_view german) const {
    if (entries_.empty()) return german;
    if (const auto* entry = Find(german)) return entry->second;
    // The first miss is kept as a view, not a copy, so the text passed in has to outlive the
    // catalogue's use of it, as a literal does.
    if (misses_++ == 0) firstMiss_ = german;
    return german;
}

}  // namespace orbitex
