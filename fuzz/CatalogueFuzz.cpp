// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue reader on any bytes: a file it refuses gives one line saying
// why and leaves the catalogue the game had; a file it takes gives entries
// that lie inside the file, a catalogue that finds each of them, and the same
// catalogue when read again.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "text/Catalogue.h"
#include "text/MoFile.h"
#include "text/TextEncoding.h"

namespace {

void Require(bool ok) {
    if (!ok) std::abort();
}

// A catalogue the game had before: its one text must survive a refusal.
orbitex::Catalogue Before() {
    static const uint8_t kOne[] = {
        0xde, 0x12, 0x04, 0x95, 0, 0, 0, 0, 1, 0, 0, 0, 28, 0, 0, 0, 36, 0, 0, 0, 0, 0, 0, 0, 44, 0, 0, 0,
        5, 0, 0, 0, 44, 0, 0, 0, 4, 0, 0, 0, 50, 0, 0, 0, 'H', 'I', 'L', 'F', 'E', 0, 'H', 'E', 'L', 'P', 0,
    };
    orbitex::Catalogue c;
    std::string error;
    Require(orbitex::Catalogue::FromMo(kOne, c, error));
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    std::vector<orbitex::MoEntry> entries;
    std::string fault;
    const bool parsed = orbitex::ParseMo(bytes, entries, fault);
    if (!parsed) Require(!fault.empty() && fault.find('\n') == std::string::npos && entries.empty());
    for (const orbitex::MoEntry& e : entries) {
        // Nothing longer than the file, nothing empty, nothing cut at a NUL.
        Require(e.Original.size() < size && e.Translation.size() < size);
        Require(!e.Original.empty() && !e.Translation.empty());
        Require(e.Original.find('\0') == std::string::npos && e.Translation.find('\0') == std::string::npos);
    }

    orbitex::Catalogue texts = Before();
    std::string why;
    if (!orbitex::Catalogue::FromMo(bytes, texts, why)) {
        Require(!why.empty());
        Require(texts.Text("HILFE") == "HELP");
        return 0;
    }
    Require(parsed);
    for (const orbitex::MoEntry& e : entries) {
        std::string german;
        Require(orbitex::Utf8ToCp1252(e.Original, german));
        Require(texts.Has(german));
        Require(!texts.Text(german).empty());
    }
    orbitex::Catalogue again;
    Require(orbitex::Catalogue::FromMo(bytes, again, why));
    for (const orbitex::MoEntry& e : entries) {
        std::string german;
        orbitex::Utf8ToCp1252(e.Original, german);
        Require(again.Text(german) == texts.Text(german));
    }
    return 0;
}
