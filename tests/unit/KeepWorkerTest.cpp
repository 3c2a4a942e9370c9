// SPDX-License-Identifier: GPL-3.0-or-later
// The worker that writes the kept files off the tick: in the order they were
// handed over, a waiting write overtaken by a newer one of its kind, done when
// Finish returns; and what a store of the statistics does with the ended
// game's slot.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "KeptFixtures.h"
#include "MemoryMachine.h"
#include "keep/KeepWorker.h"
#include "keep/SavedGameStore.h"

namespace orbitex {
namespace {

using test::MemoryDisk;
using test::MemoryMachine;
using test::PlayedGame;

// Holds the first call on a path until let go, so that jobs pile up behind it.
struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool reached = false;
    bool open = false;
    void Wait() {
        std::unique_lock<std::mutex> lock(mutex);
        reached = true;
        changed.notify_all();
        changed.wait(lock, [this] { return open; });
    }
    void AwaitReached() {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return reached; });
    }
    void Open() {
        std::lock_guard<std::mutex> lock(mutex);
        open = true;
        changed.notify_all();
    }
};

KeepJob Settings(int32_t mode) {
    KeepJob job;
    job.Kind = KeepJobKind::WriteSettings;
    job.Settings.Mode = mode;
    return job;
}
KeepJob Save(int32_t placed) {
    KeepJob job;
    job.Kind = KeepJobKind::SaveGame;
    job.Slot = 1;
    job.Game = PlayedGame(1, 1, 7, 1, placed);
    return job;
}
KeepJob Clear() {
    KeepJob job;
    job.Kind = KeepJobKind::ClearGame;
    job.Slot = 1;
    return job;
}

TEST(KeepWorker, JobsRunInOrderAndAWaitingWriteIsOvertakenByANewerOne) {
    MemoryDisk disk;
    MemoryMachine files(disk);
    Gate gate;
    bool first = true;
    files.before = [&](const std::string& call, const std::string&) {
        if (call == "replace" && first) {
            first = false;
            gate.Wait();
        }
    };
    KeepWorker worker(files, false);
    worker.Submit(Settings(2));  // held at the gate
    gate.AwaitReached();
    EXPECT_TRUE(worker.Busy());
    worker.Submit(Settings(3));
    worker.Submit(Save(1));
    worker.Submit(Settings(4));  // overtakes the waiting 3, in its place
    worker.Submit(Save(2));      // overtakes the waiting save: it waits last
    worker.Submit(Clear());
    worker.Submit(Save(3));      // behind the clear: keeps its own place
    gate.Open();
    worker.Finish();
    EXPECT_EQ(files.calls, (std::vector<std::string>{"replace settings", "replace settings", "replace saved-game-1",
                                                     "remove saved-game-1", "replace saved-game-1"}));
    EXPECT_NE(disk.Text("settings").find("\nmode 4\n"), std::string::npos);
    SavedGame back;
    std::string reason;
    ASSERT_TRUE(DecodeSavedGame(disk.files["saved-game-1"].bytes, back, reason)) << reason;
    EXPECT_TRUE(test::SameRules(back.rules, Save(3).Game.rules)) << "the last save is the one kept";
    EXPECT_TRUE(worker.Busy()) << "until the outcomes are taken";
    EXPECT_EQ(worker.Take().size(), 5u);
    EXPECT_FALSE(worker.Busy());
}

TEST(KeepWorker, InLockstepAJobIsDoneWhenItIsHandedOver) {
    MemoryDisk disk;
    MemoryMachine files(disk);
    KeepWorker worker(files, true);
    worker.Submit(Settings(6));
    EXPECT_NE(disk.Text("settings").find("\nmode 6\n"), std::string::npos);
    const std::vector<KeepOutcome> done = worker.Take();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_TRUE(done[0].Done);
}

TEST(KeepWorker, AStoreClearsTheEndedGameOrKeepsAWonOneWhileItCannotCountIt) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        MemoryDisk disk;
        MemoryMachine files(disk);
        files.fail = [&](const std::string& call, const std::string& path) {
            return fails && path == "statistics" && (call == "create" || call == "lock");
        };
        const SavedGame won = test::WonGame(PlayedGame(1, 1, 7, 1, 0));
        std::string error;
        ASSERT_TRUE(SaveGame(1, PlayedGame(1, 1, 7, 1, 0), files, error));
        KeepJob job;
        job.Kind = KeepJobKind::StoreStatistics;
        job.Slot = 1;
        job.Game = won;
        FinishedGame f;
        f.Id = won.Id;
        f.Attempts = 2;
        job.Statistics.Pending.push_back(f);
        const KeepOutcome out = RunKeepJob(job, files);
        EXPECT_EQ(out.Done, !fails);
        EXPECT_EQ(disk.Has("saved-game-1"), fails);
        if (fails) {
            SavedGame back;
            ASSERT_TRUE(DecodeSavedGame(disk.files["saved-game-1"].bytes, back, error)) << error;
            EXPECT_TRUE(back.rules.GameWon) << "the next start finds it ended and counts it";
            EXPECT_EQ(out.Statistics.Pending.size(), 1u);
        }
    }
}

}  // namespace
}  // namespace orbitex
