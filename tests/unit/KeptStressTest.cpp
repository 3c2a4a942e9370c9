// SPDX-License-Identifier: GPL-3.0-or-later
// The kept files under load, on a real file system, with real processes:
// eight games ending at once on one folder all count, and writers killed in
// the middle of their writes, two hundred times, never leave a torn file, nor
// a temporary file that the next start does not take away.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "KeptFixtures.h"
#include "TestSupport.h"
#include "keep/SavedGameFile.h"
#include "keep/SavedGameStore.h"
#include "keep/SettingsFile.h"
#include "keep/StatisticsFile.h"
#include "keep/StatisticsStore.h"
#include "platform/Files.h"
#include "platform/HeadlessMachine.h"

namespace orbitex {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempFolder;

FinishedGame Game(uint64_t id, int32_t attempts) {
    FinishedGame g;
    g.Id = id;
    g.Attempts = attempts;
    g.EndedAt = 1767225600 + int64_t(id);
    return g;
}

TEST(KeptStress, EightGamesEndingAtOnceAllCount) {
    TempFolder dir;
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (int i = 1; i <= 8; ++i) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(go[1]);
            HeadlessMachine m(dir.path);
            StoredStatistics stats;
            std::string error;
            ReadStatistics(stats, m, error);  // each read the file as it was at its start: none
            stats.Pending.push_back(Game(uint64_t(i), 1 + i % 8));
            char c;
            (void)!::read(go[0], &c, 1);  // all at once
            ::_exit(StoreStatistics(stats, m, error) ? 0 : 1);
        }
        children.push_back(child);
    }
    ::close(go[0]);
    ::close(go[1]);  // the gate opens for all
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    Statistics read;
    std::string reason;
    ASSERT_TRUE(DecodeStatistics(ReadBytes(dir.path + "/statistics"), read, reason)) << reason;
    EXPECT_EQ(read.Recent.size(), 8u);
    EXPECT_EQ(WonAlone(read.Rows[size_t(StatisticsRow(1, 1))]), 8);
}

// A writer of all three files, over and over, until it is killed.
[[noreturn]] void WriteForever(const std::string& folder, uint64_t first) {
    HeadlessMachine m(folder);
    std::string error;
    const int32_t slot = ClaimSavedGame(m).Slot;
    for (uint64_t n = first;; ++n) {
        StoredStatistics stats;
        stats.Pending.push_back(Game(n, 1 + int32_t(n % 8)));
        StoreStatistics(stats, m, error);
        KeptSettings s;
        s.Mode = 1 + int32_t(n % 8);
        WriteSettings(s, m, error);
        SaveGame(slot, test::PlayedGame(1, 1, uint32_t(n), int32_t(n % 4), 1, n), m, error);
    }
}

TEST(KeptStress, WritersKilledInTheirWritesLeaveWholeFilesAndNothingTheNextStartKeeps) {
    TempFolder dir;
    std::mt19937 random(29);
    size_t counted = 0;
    for (int round = 0; round < 200; ++round) {
        const pid_t child = ::fork();
        if (child == 0) WriteForever(dir.path, uint64_t(round) * 1000000 + 1);
        // Kills at random moments of the writes; on a machine so slow that no
        // write got through yet, a little later each round.
        const auto late = counted == 0 ? round * 200 : 0;
        std::this_thread::sleep_for(std::chrono::microseconds(500 + random() % 4000 + late));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Whatever stands is whole: the old file or the new one.
        std::string reason;
        if (fs::exists(dir.path + "/statistics")) {
            Statistics read;
            ASSERT_TRUE(DecodeStatistics(ReadBytes(dir.path + "/statistics"), read, reason)) << "round " << round << ": " << reason;
            EXPECT_GE(read.Recent.size(), std::min<size_t>(counted, kKeptGames)) << "a game counted before was lost";
            counted = read.Recent.size();
        }
        if (fs::exists(dir.path + "/settings")) {
            KeptSettings s;
            ASSERT_TRUE(DecodeSettings(ReadBytes(dir.path + "/settings"), s, reason)) << "round " << round << ": " << reason;
        }
        if (fs::exists(dir.path + "/saved-game-1")) {
            SavedGame g;
            ASSERT_TRUE(DecodeSavedGame(ReadBytes(dir.path + "/saved-game-1"), g, reason)) << "round " << round << ": " << reason;
        }
    }
    EXPECT_GT(counted, 0u) << "no writer got as far as one store";
    // The next start takes away what the killed writes left: their temporary
    // files, and a lock file nobody holds (those of a write under way in
    // another game are younger than this; here there is none).
    for (const char* name : {"statistics", "settings", "saved-game-1"}) RemoveStaleTemporaries(dir.path + "/" + name, 0);
    // The hold file of the killed writer's slot holds nothing now: the next
    // run to hold the slot takes it, and lets it go with the file.
    {
        HeadlessMachine next(dir.path);
        ClaimedGame claim = ClaimSavedGame(next);
        EXPECT_EQ(claim.Slot, 1);
        EXPECT_EQ(claim.Found, fs::exists(dir.path + "/saved-game-1")) << "the killed writer's last saved game is there to resume";
        ReleaseSavedGame(claim.Slot, next);
    }
    for (const auto& e : fs::directory_iterator(dir.path)) {
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "statistics" || name == "settings" || name == "saved-game-1") << name << " was left";
    }
}

}  // namespace
}  // namespace orbitex
