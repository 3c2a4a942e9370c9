// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The writes of the kept files on a thread of their own, so that a slow disk
// never makes a tick late: between two ticks the game hands over what to
// write, and after a later tick it picks up how each write went. The jobs run
// in the order they were handed over; a settings write or a save of the game
// in progress still waiting when a newer one comes is replaced by it, so a
// quick run of changes costs one write.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "keep/SavedGameFile.h"
#include "keep/SettingsFile.h"
#include "keep/StatisticsStore.h"

namespace orbitex {

class Machine;

enum class KeepJobKind : uint8_t { WriteSettings, SaveGame, ClearGame, StoreStatistics };

struct KeepJob {
    KeepJobKind Kind = KeepJobKind::WriteSettings;
    KeptSettings Settings;         // WriteSettings
    int32_t Slot = 0;              // SaveGame, ClearGame; StoreStatistics: the ended game's slot, 0 for none
    SavedGame Game;                // SaveGame; StoreStatistics: the ended game, kept in its slot while the store fails
    StoredStatistics Statistics;   // StoreStatistics: what the game knows, with the games to store pending
};

struct KeepOutcome {
    KeepJobKind Kind = KeepJobKind::WriteSettings;
    bool Done = false;
    std::string Error;             // the file and the fault, when not Done
    StoredStatistics Statistics;   // StoreStatistics: as the store left it
};

// Carries out one job on `files` and says how it went. A store of the
// statistics that succeeds clears the ended game's slot; one that fails keeps
// a won or lost game there (whole, as it ended), so that the next start still
// counts it if this run never gets to store it; a game given up is cleared
// whatever happens, as it is never kept.
KeepOutcome RunKeepJob(const KeepJob& job, Machine& files);

class KeepWorker {
public:
    // Jobs run on `files`, which only this worker uses from now on, but while
    // it is Finished. With `lockstep` each job runs at once, within Submit,
    // on the caller's thread: the replay tool and the tests see every write
    // done when the call returns.
    KeepWorker(Machine& files, bool lockstep);
    ~KeepWorker();  // the jobs handed over are done first
    KeepWorker(const KeepWorker&) = delete;
    KeepWorker& operator=(const KeepWorker&) = delete;

    void Submit(KeepJob job);
    // A job waits or runs, or an outcome waits to be taken.
    bool Busy() const;
    // The outcomes of the jobs done since the last call, in their order.
    std::vector<KeepOutcome> Take();
    // Waits until every job handed over is done. Until the next Submit the
    // caller may use `files` itself.
    void Finish();
    Machine& Files() { return files_; }

private:
    void Loop();

    Machine& files_;
    const bool lockstep_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<KeepJob> jobs_;
    std::vector<KeepOutcome> outcomes_;
    bool running_ = false;  // a job is being carried out
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace orbitex
