// SPDX-License-Identifier: GPL-3.0-or-later
#include "keep/StatisticsStore.h"

#include "keep/StatisticsFile.h"
#include "machine/Machine.h"

namespace orbitex {

namespace {

// Each error text handed out below passes through here, so it begins with the file's name.
std::string Named(const std::string& fault) { return std::string(kStatisticsFile) + ": " + fault; }

// `stats` is taken by value, so the caller's figures stay as they were; the games are counted in
// the order of `pending`, oldest first.
Statistics WithPending(Statistics stats, const std::vector<FinishedGame>& pending) {
    for (const FinishedGame& g : pending) CountGame(stats, g);
    return stats;
}

}  // namespace

Statistics ShownStatistics(const StoredStatistics& stored) { return WithPending(stored.Known, stored.Pending); }

StatisticsFound ReadStatistics(StoredStatistics& stored, Machine& machine, std::string& error) {
    // Emptied before the read, so a missing or refused file cannot leave figures of an earlier
    // read behind.
    stored.Known = Statistics{};
    std::vector<uint8_t> bytes;
    std::string reason;
    // One byte more than a file may have, so that a larger one is seen as such.
    switch (machine.ReadFileIfAny(kStatisticsFile, kStatisticsMaxBytes + 1, bytes, reason)) {
        case FileOutcome::Missing:
            return StatisticsFound::Missing;
        case FileOutcome::Done:
            if (DecodeStatistics(bytes, stored.Known, reason)) return StatisticsFound::Read;
            error = Named(reason + "; it is left as it is, and no games are added to it");
            return StatisticsFound::Refused;
        default:
            error = Named("cannot read it: " + reason);
            return StatisticsFound::Refused;
    }
}

bool StoreStatistics(StoredStatistics& stored, Machine& machine, std::string& error) {
    if (stored.Pending.empty()) {
        stored.SaveFailed = false;
        return true;
    }
    std::string reason;
    // Twice at most: a file made by another game between finding none and
    // making one is merged into on the second round.
    for (int round = 0; round < 2; ++round) {
        const FileOutcome locked = machine.LockFile(kStatisticsFile, reason);
        if (locked == FileOutcome::Missing) {
            // Starts from empty figures, not from Known: if the file vanished during the run, the
            // new one holds only the pending games.
            const Statistics fresh = WithPending(Statistics{}, stored.Pending);
            const FileOutcome made = machine.CreateFile(kStatisticsFile, EncodeStatistics(fresh), reason);
            // No lock is held here, so going round again is enough; a second Exists ends the loop
            // and counts as a failure.
            if (made == FileOutcome::Exists) continue;
            if (made != FileOutcome::Done) break;
            stored.Known = fresh;
            stored.Pending.clear();
            stored.SaveFailed = false;
            return true;
        }
        if (locked != FileOutcome::Done) break;
        std::vector<uint8_t> bytes;
        Statistics now;
        bool written = false;
        if (!machine.ReadFile(kStatisticsFile, kStatisticsMaxBytes + 1, bytes, reason)) {
            // No early return in these branches: the lock taken above must still be released
            // below.
            reason = "cannot read it again: " + reason;
        } else if (!DecodeStatistics(bytes, now, reason)) {
            reason = "refused when read again: " + reason + "; it is left as it is";
        } else {
            // Counted into the figures just read rather than into Known, which may lack games that
            // others stored since.
            now = WithPending(now, stored.Pending);
            written = machine.ReplaceFile(kStatisticsFile, EncodeStatistics(now), reason);
        }
        machine.UnlockFile();
        if (!written) break;
        // Known and Pending change together, and only after the write succeeded; otherwise
        // ShownStatistics would lose the pending games.
        stored.Known = now;
        stored.Pending.clear();
        stored.SaveFailed = false;
        return true;
    }
    // Reached by a break or after two rounds; Pending still holds its games for the next call.
    stored.SaveFailed = true;
    error = Named("cannot store the statistics: " + reason);
    return false;
}

}  // namespace orbitex
