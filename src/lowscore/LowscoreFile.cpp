#include "lowscore/LowscoreFile.h"

#include <algorithm>

#include "machine/Machine.h"
#include "sheets/LowscoreRecord.h"

namespace orbitex {

namespace {

using sheets::kRecordSize;

size_t OffsetOf(int row, int place) { return size_t(sheets::RecordIndex(row, place)) * kRecordSize; }

std::string Named(const std::string& fault) { return std::string(kLowscoreFile) + ": " + fault; }

}  // namespace

std::vector<uint8_t> EncodeLowscores(const LowscoreState& table) {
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

bool DecodeLowscores(const std::vector<uint8_t>& bytes, LowscoreState& table, std::string& fault) {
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
            if (!sheets::DecodeRecord(bytes.data() + at, names[size_t(row)][size_t(place)],
                                      scores[size_t(row)][size_t(place)])) {
                fault = "record " + std::to_string(sheets::RecordIndex(row, place)) + " (row " + std::to_string(row) +
                        ", place " + std::to_string(place) + ") gives a name length of " + std::to_string(bytes[at]) +
                        ", more than " + std::to_string(sheets::kNameBytes);
                return false;
            }
        }
    }
    table.LowscoreNames = std::move(names);
    table.LowscoreScores = scores;
    return true;
}

bool ReadLowscores(LowscoreState& table, Machine& machine, std::string& error) {
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!machine.ReadFile(kLowscoreFile, bytes, reason)) {
        error = Named("cannot read the lowscore table: " + reason);
        return false;
    }
    // Confirmed names are written back here: a file the game may not write
    // would lose them, so it is refused now rather than after a won game.
    if (!machine.CheckWritable(kLowscoreFile, reason)) {
        error = Named("cannot open the lowscore table for writing: " + reason);
        return false;
    }
    if (!DecodeLowscores(bytes, table, reason)) {
        error = Named(reason);
        return false;
    }
    return true;
}

bool WriteLowscores(const LowscoreState& table, Machine& machine, std::string& error) {
    std::string reason;
    if (machine.ReplaceFile(kLowscoreFile, EncodeLowscores(table), reason)) return true;
    error = Named("cannot write the lowscore table: " + reason);
    return false;
}

}  // namespace orbitex
