// SPDX-License-Identifier: GPL-3.0-or-later
// The lowscore reader on any bytes: a file it refuses leaves the table as it
// was and says why; a file it takes gives names of at most eight bytes, keeps
// every byte that means something, and survives a write and a read.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "rules/LowscoreCodec.h"
#include "sheets/LowscoreRecord.h"

namespace {

namespace sheets = orbitex::sheets;
using orbitex::LowscoreTable;

// Turns what the lowscore decoder and encoder promise into aborts, which a fuzzer records as
// crashes. The input is decoded over an already filled table. A refusal ends the run once that
// table matches its copy, while an accepted file is compared with its raw bytes field by field,
// then encoded, decoded and encoded again.
void Require(bool ok) {
    if (!ok) std::abort();
}

// Fills every place with a non-empty name, so an entry changed by a refused file shows up. Row 1,
// place 1 gets "BBB" and score 11; lengths run from 1 to 8.
LowscoreTable Sample() {
    LowscoreTable t;
    for (int row = 1; row <= sheets::kLowscoreRows; ++row)
        for (int place = 1; place <= sheets::kLowscorePlaces; ++place) {
            t.LowscoreNames[size_t(row)][size_t(place)] = std::string(size_t(1 + (row + place) % 8), char('A' + row % 26));
            t.LowscoreScores[size_t(row)][size_t(place)] = row * 10 + place;
        }
    return t;
}

bool SameEntries(const LowscoreTable& a, const LowscoreTable& b) {
    return a.LowscoreNames == b.LowscoreNames && a.LowscoreScores == b.LowscoreScores;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    const LowscoreTable before = Sample();
    LowscoreTable table = before;
    std::string fault;
    if (!orbitex::DecodeLowscores(bytes, table, fault)) {
        Require(!fault.empty());
        Require(SameEntries(table, before));
        return 0;
    }
    // Longer input is allowed, so bytes after the table may follow. This must hold before the raw
    // reads below.
    Require(bytes.size() >= sheets::kLowscoreFileSize);
    for (int row = 1; row <= sheets::kLowscoreRows; ++row) {
        for (int place = 1; place <= sheets::kLowscorePlaces; ++place) {
            const std::string& name = table.LowscoreNames[size_t(row)][size_t(place)];
            const uint8_t* r = bytes.data() + size_t(sheets::RecordIndex(row, place)) * sheets::kRecordSize;
            Require(name.size() == r[0] && name.size() <= size_t(sheets::kNameBytes));
            // Built with an explicit length, so zero bytes inside a name are compared too.
            Require(name == std::string(reinterpret_cast<const char*>(r + 1), r[0]));
            // Low byte first: 2C 01 00 00 gives 300, and FF FF FF FF becomes -1. Widening before
            // the shift keeps the top byte out of a signed int's sign bit.
            const uint32_t score = uint32_t(r[12]) | uint32_t(r[13]) << 8 | uint32_t(r[14]) << 16 | uint32_t(r[15]) << 24;
            Require(table.LowscoreScores[size_t(row)][size_t(place)] == static_cast<int32_t>(score));
        }
    }
    const std::vector<uint8_t> written = orbitex::EncodeLowscores(table);
    Require(written.size() == sheets::kLowscoreFileSize);
    LowscoreTable again = Sample();
    Require(orbitex::DecodeLowscores(written, again, fault));
    // Tables are compared, not files, because the bytes between a name's end and its score may
    // differ from the input.
    Require(SameEntries(again, table));
    Require(orbitex::EncodeLowscores(again) == written);
    return 0;
}
