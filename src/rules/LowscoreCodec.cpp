// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/LowscoreCodec.h"

#include <algorithm>

#include "sheets/LowscoreRecord.h"

namespace orbitex {

namespace {

using sheets::kRecordSize;

// Converts the lowscore table to and from a flat byte image of fixed-size records. Both directions
// walk the same 1-based rows and places and find each record through this one offset calculation,
// so what is written at a position is read back from it. The layout of a single record is left to
// the sheets functions.
size_t OffsetOf(int row, int place) { return size_t(sheets::RecordIndex(row, place)) * kRecordSize; }

}  // namespace

std::vector<uint8_t> EncodeLowscores(const LowscoreTable& table) {
    // Zero-filled at full size, so the copies below need no bounds growth and bytes outside them
    // stay 0.
    std::vector<uint8_t> bytes(sheets::kLowscoreFileSize, 0);
    for (int row = 1; row <= kLowscoreRows; ++row) {
        for (int place = 1; place <= kLowscorePlaces; ++place) {
            const sheets::Record r = sheets::EncodeRecord(table.LowscoreNames[size_t(row)][size_t(place)],
                                                          table.LowscoreScores[size_t(row)][size_t(place)]);
            std::copy(r.begin(), r.end(), bytes.begin() + std::ptrdiff_t(OffsetOf(row, place)));
        }
    }
    return bytes;
}

bool DecodeLowscores(const std::vector<uint8_t>& bytes, LowscoreTable& table, std::string& fault) {
    // This check keeps the record reads below inside the buffer. Longer input is accepted and its
    // surplus ignored.
    if (bytes.size() < sheets::kLowscoreFileSize) {
        fault = "the lowscore table is cut short: " + std::to_string(bytes.size()) + " bytes, it needs " +
                std::to_string(sheets::kLowscoreFileSize);
        return false;
    }
    // Decoded aside first, so that a bad record leaves the table as it was.
    auto names = table.LowscoreNames;
    auto scores = table.LowscoreScores;
    for (int row = 1; row <= kLowscoreRows; ++row) {
        for (int place = 1; place <= kLowscorePlaces; ++place) {
            const size_t at = OffsetOf(row, place);
            // The first bad record ends decoding; its first byte is the name length quoted in the
            // message.
            if (!sheets::DecodeRecord(bytes.data() + at, names[size_t(row)][size_t(place)],
                                      scores[size_t(row)][size_t(place)])) {
                fault = "record " + std::to_string(sheets::RecordIndex(row, place)) + " (row " + std::to_string(row) +
                        ", place " + std::to_string(place) + ") gives a name length of " + std::to_string(bytes[at]) +
                        ", more than " + std::to_string(sheets::kNameBytes);
                return false;
            }
        }
    }
    // Reached only when every record decoded, so names and scores change together or not at all.
    table.LowscoreNames = std::move(names);
    table.LowscoreScores = scores;
    return true;
}

}  // namespace orbitex
