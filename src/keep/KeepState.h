// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a run keeps of its player between runs, and how far it got with
// writing it: the settings as last written, the slot of its game in progress
// and the game last saved there, the statistics known and the games still to
// be stored, and the worker that writes them all off the tick (KeepWorker.h).
// A run that keeps nothing (the tests, unless they ask) starts from the
// defaults and leaves no file behind.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "keep/KeepWorker.h"
#include "keep/SettingsFile.h"
#include "keep/Statistics.h"
#include "keep/StatisticsStore.h"
#include "rules/Rules.h"

namespace orbitex {

class Machine;

// Which files a run keeps, and where.
struct KeepOptions {
    Machine* Files = nullptr;  // where they are read and written (by the worker); null: nothing is kept
    bool Settings = false;     // read at the start, written when one changes
    bool Games = false;        // a game in progress saved, and resumed at the next start
    bool Statistics = false;   // every game's end counted
    bool Lockstep = false;     // every write done within the call that asks for it (the replay tool, tests)
};

struct KeepState {
    KeepOptions Options;
    // The settings this run starts with: the defaults, unless the front end
    // read the player's (KeptSettings also holds the screen, which only the
    // front end uses). Written: as they were last handed to be written, or as
    // read; a tick that leaves them otherwise writes them anew.
    KeptSettings Start;
    KeptSettings Written;
    // How the front end shows the game now (full screen, the window's size),
    // as it reports it; kept with the other settings.
    bool FullScreen = true;
    int32_t WindowWidth = 800;
    int32_t WindowHeight = 600;

    int32_t Slot = 0;            // the slot this run holds for its game in progress; 0: none
    uint64_t Entropy = 0;        // what the run's game identities are mixed from
    uint64_t Started = 0;        // games started in this run, counted into their identities
    uint64_t GameId = 0;         // the game on the board; 0 while none was started on it
    bool Ended = false;          // that game's end is counted
    bool ClearSlot = false;      // the slot's game has ended or was replaced: its file goes
    // The game as last handed to be saved, so that only a change is saved.
    bool SavedValid = false;
    Rules SavedRules;
    bool SavedCoached = false;
    SavedGame Resuming;  // the slot's game, from the claim at the start until it is back on the board
    std::vector<uint8_t> ResumedFile;  // the game this run resumed, as its file had it (for a record of the run)

    // Games that ended within a tick, counted after it (at most a few: an end
    // and a new board in one tick).
    std::array<FinishedGame, 4> Finished{};
    int32_t FinishedCount = 0;

    // The game won last, until the next game starts: its bar is marked on the statistics page.
    FinishedGame LastWin;
    StoredStatistics Stats;       // the file's as known, the games not stored yet
    Statistics Shown;             // what the statistics page shows: the known with the pending counted
    int32_t ShownSerial = 0;      // changes whenever Shown does
    // The last write of each kind failed: said once on stderr until one succeeds.
    bool SettingsFailed = false;
    bool GameSaveFailed = false;
    bool Closed = false;          // the run has saved for the last time
    std::unique_ptr<KeepWorker> Worker;  // made at the start, when the run keeps anything
};

}  // namespace orbitex
