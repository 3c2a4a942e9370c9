// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowscore/LowscoreStore.h"

#include "machine/Machine.h"
#include "rules/LowscoreCodec.h"
#include "sheets/LowscoreRecord.h"

namespace orbitex {

namespace {

std::string Named(const std::string& fault) { return std::string(kLowscoreFile) + ": " + fault; }

// How often `name` with `score` stands in places 1..`upTo` of `row` of `t`.
int Occurrences(const LowscoreTable& t, size_t row, int upTo, const std::string& name, int32_t score) {
    int n = 0;
    for (int p = 1; p <= upTo; ++p)
        if (t.LowscoreScores[row][size_t(p)] == score && t.LowscoreNames[row][size_t(p)] == name) ++n;
    return n;
}

// Whether the entry at `place` of `row` is one the file did not hold: its k-th
// occurrence in the row, where the stored row holds fewer than k of it.
bool Unsaved(const StoredLowscoreTable& t, size_t row, int place) {
    const std::string& name = t.LowscoreNames[row][size_t(place)];
    const int32_t score = t.LowscoreScores[row][size_t(place)];
    return Occurrences(t.Stored, row, kLowscorePlaces, name, score) < Occurrences(t, row, place, name, score);
}

}  // namespace

std::vector<LowscoreEntry> UnsavedLowscores(const StoredLowscoreTable& table) {
    std::vector<LowscoreEntry> entries;
    for (int row = 1; row <= kLowscoreRows; ++row)
        for (int place = 1; place <= kLowscorePlaces; ++place)
            if (Unsaved(table, size_t(row), place))
                entries.push_back({row, place, table.LowscoreScores[size_t(row)][size_t(place)],
                                   table.LowscoreNames[size_t(row)][size_t(place)]});
    return entries;
}

bool HasUnsavedLowscores(const StoredLowscoreTable& table) {
    for (int row = 1; row <= kLowscoreRows; ++row)
        for (int place = 1; place <= kLowscorePlaces; ++place)
            if (Unsaved(table, size_t(row), place)) return true;
    return false;
}

bool StoreLowscores(StoredLowscoreTable& table, Machine& machine, std::string& error) {
    const std::vector<LowscoreEntry> entries = UnsavedLowscores(table);
    if (entries.empty()) {
        table.SaveFailed = false;
        return true;
    }
    std::string reason;
    // Twice at most: a file made by another game between finding none and
    // making one is merged into on the second round.
    for (int round = 0; round < 2; ++round) {
        const FileOutcome locked = machine.LockFile(kLowscoreFile, reason);
        if (locked == FileOutcome::Missing) {
            // Gone (its folder made again, say): the game's table is the best there is.
            const FileOutcome made = machine.CreateFile(kLowscoreFile, EncodeLowscores(table), reason);
            if (made == FileOutcome::Exists) continue;
            if (made != FileOutcome::Done) break;
            table.Stored = table;
            table.SaveFailed = false;
            return true;
        }
        if (locked != FileOutcome::Done) break;
        std::vector<uint8_t> bytes;
        LowscoreTable now;
        bool written = false;
        if (!machine.ReadFile(kLowscoreFile, sheets::kLowscoreFileSize, bytes, reason) ||
            !DecodeLowscores(bytes, now, reason)) {
            reason = "cannot read it again: " + reason;
        } else {
            for (const LowscoreEntry& e : entries) InsertLowscore(now, e.Row, e.Score, e.Name);
            written = machine.ReplaceFile(kLowscoreFile, EncodeLowscores(now), reason);
        }
        machine.UnlockFile();
        if (!written) break;
        static_cast<LowscoreTable&>(table) = now;
        table.Stored = now;
        table.SaveFailed = false;
        return true;
    }
    table.SaveFailed = true;
    error = Named("cannot write the lowscore table: " + reason);
    return false;
}

}  // namespace orbitex
