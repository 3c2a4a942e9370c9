// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Storing ended games into the statistics when other games may store theirs
// at the same moment: under the file's lock it is read again, each game not
// yet in it is counted into it as read, and it is replaced whole, so two games
// ending at once both count, in the order their stores took the lock, and a
// crash never tears the file. A store that fails keeps its games to be stored
// again later (at the next game's end, at the latest at quit).

#include <string>
#include <vector>

#include "keep/Statistics.h"

namespace orbitex {

class Machine;

// The file's name as the core knows it; the front end puts it beside the
// lowscore table.
constexpr const char* kStatisticsFile = "statistics";

struct StoredStatistics {
    Statistics Known;                   // what the file held when this run last read or wrote it
    std::vector<FinishedGame> Pending;  // games of this run that ended and are not in the file yet, oldest first
    bool SaveFailed = false;            // the last store failed: the window says so until one succeeds
};

// The statistics to show: the file's as last known, with the pending games
// counted.
Statistics ShownStatistics(const StoredStatistics& stored);

enum class StatisticsFound {
    Read,     // the file's statistics
    Missing,  // no file yet: no games
    Refused,  // unreadable or broken: no games shown, `error` says why, and the file is never written over
};

// At start-up (and for `--statistics`): fills Known from the file, or leaves
// it empty when there is none or it is refused; Pending is kept.
StatisticsFound ReadStatistics(StoredStatistics& stored, Machine& machine, std::string& error);

// When a game is won, lost or given up, off the tick's own time, with the game
// added to Pending first; at quit again when a store failed. Takes the file's
// lock, reads it again, counts every pending game into it (one it holds
// already is not counted twice), writes it atomically and unlocks. A missing
// file is made anew, never over one another game made meanwhile. On success
// Known is the file as written and Pending is empty; on failure (the lock not
// taken within a moment, the file unreadable, broken or of another version,
// the write failed) Pending and the file stay as they were, SaveFailed is set
// and `error` names the file and the fault. Nothing pending: nothing is done.
bool StoreStatistics(StoredStatistics& stored, Machine& machine, std::string& error);

}  // namespace orbitex
