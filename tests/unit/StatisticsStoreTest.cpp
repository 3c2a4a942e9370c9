// SPDX-License-Identifier: GPL-3.0-or-later
// Storing ended games when other games store theirs too: two games on one
// file both count in either order, eight ending at once all count, a game
// stored twice counts once, a store that fails keeps its games for later, and
// a broken file is never written over.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "KeptFixtures.h"
#include "MemoryMachine.h"
#include "TestSupport.h"
#include "keep/StatisticsFile.h"
#include "keep/StatisticsStore.h"
#include "platform/HeadlessMachine.h"

namespace orbitex {
namespace {

namespace fs = std::filesystem;
using test::BytesOf;
using test::TextOf;

FinishedGame Game(uint64_t id, int32_t mode, int32_t limit, GameResult result, int32_t attempts) {
    return FinishedGame{id, 1714572185 + int64_t(id), mode, limit, attempts, result, false};
}

// One game on a real folder: its machine and what it knows of the statistics.
struct Player {
    explicit Player(const std::string& folder) : machine(folder) {}
    bool End(const FinishedGame& g) {
        stored.Pending.push_back(g);
        error.clear();
        return StoreStatistics(stored, machine, error);
    }
    HeadlessMachine machine;
    StoredStatistics stored;
    std::string error;
};

struct Folder : test::TempFolder {
    Folder() : TempFolder("orbitex-statistics") {}
    std::string File() const { return path + "/statistics"; }
    Statistics Read() const {
        Statistics s;
        std::string reason;
        EXPECT_TRUE(DecodeStatistics(test::ReadBytes(File()), s, reason)) << reason;
        return s;
    }
    size_t Entries() const { return size_t(std::distance(fs::directory_iterator(path), fs::directory_iterator())); }
};

// Two games started on one folder end one after the other, in either order,
// in one row or two: the file counts both, whichever wrote first, and the
// figures are the same; only the streak and the order of the kept games
// follow the order the stores took the lock.
TEST(StatisticsStore, TwoGamesOnOneFileBothCountInEitherOrder) {
    const FinishedGame won = Game(0xa1, 1, 1, GameResult::Won, 4);
    const FinishedGame lost = Game(0xb2, 1, 1, GameResult::Lost, 8);
    const FinishedGame elsewhere = Game(0xc3, 7, 2, GameResult::GivenUp, 3);
    struct Case {
        const char* what;
        FinishedGame a, b;
        int64_t streakAFirst, streakBFirst;  // of row 1 1
    };
    const Case cases[] = {
        {"one row", won, lost, 0, 1},
        {"two rows", won, elsewhere, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Statistics results[2];
        for (int order = 0; order < 2; ++order) {
            Folder folder;
            // A file with a game already in it, as after an earlier evening.
            {
                Player earlier(folder.path);
                ASSERT_TRUE(earlier.End(Game(0x01, 1, 1, GameResult::Won, 5))) << earlier.error;
            }
            Player a(folder.path), b(folder.path);
            Player& first = order == 0 ? a : b;
            Player& second = order == 0 ? b : a;
            ASSERT_TRUE(first.End(order == 0 ? c.a : c.b)) << first.error;
            ASSERT_TRUE(second.End(order == 0 ? c.b : c.a)) << second.error;
            results[order] = folder.Read();
            const Statistics& s = results[order];
            ASSERT_EQ(s.Recent.size(), 3u);
            EXPECT_EQ(s.Recent[0], order == 0 ? c.b : c.a) << "the last stored is the newest";
            EXPECT_EQ(s.Recent[2].Id, 0x01u);
            EXPECT_EQ(s.Rows[1].Streak, order == 0 ? c.streakAFirst : c.streakBFirst);
            EXPECT_EQ(second.stored.Known, s) << "the second game knows the file as written";
            EXPECT_TRUE(a.stored.Pending.empty() && b.stored.Pending.empty());
            EXPECT_EQ(folder.Entries(), 1u) << "no temporary file left";
        }
        // The same counts whichever came first.
        for (int32_t row = 1; row <= kStatisticsRows; ++row) {
            const ModeStatistics& x = results[0].Rows[size_t(row)];
            const ModeStatistics& y = results[1].Rows[size_t(row)];
            EXPECT_EQ(x.Wins, y.Wins);
            EXPECT_EQ(x.CoachedWins, y.CoachedWins);
            EXPECT_EQ(x.Lost, y.Lost);
            EXPECT_EQ(x.GivenUp, y.GivenUp);
        }
        EXPECT_EQ(Played(results[0].Rows[1]) + Played(results[0].Rows[size_t(StatisticsRow(7, 2))]), 3);
    }
}

// What the lock and the second read are for: a game writing its own
// statistics whole would lose the other game's.
TEST(StatisticsStore, WritingEachGamesOwnStatisticsWouldLoseAGame) {
    Folder folder;
    Player a(folder.path), b(folder.path);
    ASSERT_TRUE(a.End(Game(1, 1, 1, GameResult::Won, 3)));
    Statistics bOwn;
    CountGame(bOwn, Game(2, 1, 1, GameResult::Won, 4));
    test::WriteBytes(folder.File(), EncodeStatistics(bOwn));
    EXPECT_EQ(Played(folder.Read().Rows[1]), 1) << "game 1 is gone";
}

// Eight games end at the same moment, each in a thread of its own with a
// machine of its own, as eight windows would: every one is counted. A store
// that finds the lock held past its moment tries again, as the game does at
// its next chance.
TEST(StatisticsStore, EightGamesEndingAtOnceAllCount) {
    Folder folder;
    constexpr int kGames = 8;
    std::vector<std::thread> threads;
    std::vector<int> tries(kGames, 0);
    std::vector<std::string> errors(kGames);
    for (int i = 0; i < kGames; ++i) {
        threads.emplace_back([&, i] {
            Player p(folder.path);
            p.stored.Pending.push_back(Game(uint64_t(100 + i), 1 + i % 8, 1 + i % 4, GameResult::Won, 1 + i));
            while (!StoreStatistics(p.stored, p.machine, errors[size_t(i)]) && ++tries[size_t(i)] < 20) {
            }
        });
    }
    for (std::thread& t : threads) t.join();
    const Statistics s = folder.Read();
    EXPECT_EQ(s.Recent.size(), size_t(kGames));
    int64_t played = 0;
    for (int32_t row = 1; row <= kStatisticsRows; ++row) played += Played(s.Rows[size_t(row)]);
    EXPECT_EQ(played, kGames);
    for (int i = 0; i < kGames; ++i) EXPECT_LT(tries[size_t(i)], 20) << errors[size_t(i)];
    EXPECT_EQ(folder.Entries(), 1u);
}

TEST(StatisticsStore, AGameStoredAgainCountsOnce) {
    Folder folder;
    Player a(folder.path);
    const FinishedGame g = Game(5, 2, 2, GameResult::Won, 3);
    ASSERT_TRUE(a.End(g));
    // A second run that resumed the same ended game after a crash stores it too.
    Player again(folder.path);
    ASSERT_TRUE(again.End(g)) << again.error;
    EXPECT_EQ(Played(folder.Read().Rows[size_t(StatisticsRow(2, 2))]), 1);
    EXPECT_EQ(folder.Read().Recent.size(), 1u);
}

TEST(StatisticsStore, AStoreThatFailsKeepsItsGamesUntilOneSucceeds) {
    test::MemoryDisk disk;
    test::MemoryMachine machine(disk);
    StoredStatistics stored;
    std::string error;
    stored.Pending.push_back(Game(1, 1, 1, GameResult::Won, 2));
    struct Fault {
        const char* call;
        const char* error;
    };
    const Fault faults[] = {
        {"create", "statistics: cannot store the statistics: Input/output error"},
    };
    for (const Fault& f : faults) {
        machine.fail = [&](const std::string& call, const std::string&) { return call == f.call; };
        EXPECT_FALSE(StoreStatistics(stored, machine, error));
        EXPECT_EQ(error, f.error);
        EXPECT_TRUE(stored.SaveFailed);
        EXPECT_EQ(stored.Pending.size(), 1u);
    }
    machine.fail = nullptr;
    ASSERT_TRUE(StoreStatistics(stored, machine, error)) << error;
    EXPECT_FALSE(stored.SaveFailed);
    const std::string first = disk.Text(kStatisticsFile);

    // With a file there: the lock, the second read and the write, each failing.
    stored.Pending.push_back(Game(2, 1, 1, GameResult::Lost, 8));
    stored.Pending.push_back(Game(3, 1, 1, GameResult::Won, 8));
    const Fault later[] = {
        {"lock", "statistics: cannot store the statistics: Input/output error"},
        {"read", "statistics: cannot store the statistics: cannot read it again: Input/output error"},
        {"replace", "statistics: cannot store the statistics: Input/output error"},
    };
    for (const Fault& f : later) {
        machine.fail = [&](const std::string& call, const std::string&) { return call == f.call; };
        EXPECT_FALSE(StoreStatistics(stored, machine, error));
        EXPECT_EQ(error, f.error);
        EXPECT_EQ(stored.Pending.size(), 2u);
        EXPECT_EQ(disk.Text(kStatisticsFile), first) << "the file is as it was";
        EXPECT_EQ(disk.lockHolder, nullptr) << "the lock is let go";
    }
    // Held by another game past the moment the store waits.
    machine.fail = nullptr;
    int other = 0;
    disk.lockHolder = &other;
    EXPECT_FALSE(StoreStatistics(stored, machine, error));
    EXPECT_EQ(error, "statistics: cannot store the statistics: cannot lock it: another game has held it for 500 ms");
    disk.lockHolder = nullptr;

    // The shown statistics count the pending games meanwhile.
    EXPECT_EQ(Played(ShownStatistics(stored).Rows[1]), 3);
    ASSERT_TRUE(StoreStatistics(stored, machine, error)) << error;
    EXPECT_TRUE(stored.Pending.empty());
    EXPECT_EQ(Played(stored.Known.Rows[1]), 3);
    EXPECT_EQ(stored.Known.Recent[0].Id, 3u) << "pending games are counted oldest first";
    EXPECT_EQ(stored.Known.Rows[1].Streak, 1);
}

TEST(StatisticsStore, AFileMadeByAnotherGameMeanwhileIsMergedInto) {
    test::MemoryDisk disk;
    test::MemoryMachine machine(disk);
    Statistics theirs;
    CountGame(theirs, Game(9, 3, 3, GameResult::Won, 6));
    // Between finding no file and making one, another game makes it.
    machine.before = [&](const std::string& call, const std::string&) {
        if (call == "create" && !disk.Has(kStatisticsFile))
            disk.files[kStatisticsFile].bytes = EncodeStatistics(theirs);
    };
    StoredStatistics stored;
    stored.Pending.push_back(Game(1, 1, 1, GameResult::Won, 2));
    std::string error;
    ASSERT_TRUE(StoreStatistics(stored, machine, error)) << error;
    Statistics s;
    ASSERT_TRUE(DecodeStatistics(disk.files[kStatisticsFile].bytes, s, error)) << error;
    EXPECT_EQ(s.Recent.size(), 2u);
    EXPECT_EQ(machine.calls, (std::vector<std::string>{"lock statistics", "create statistics", "lock statistics",
                                                       "read statistics", "replace statistics"}));
}

TEST(StatisticsStore, ABrokenFileIsReadAsNoGamesWithOneLineAndNeverWrittenOver) {
    test::MemoryDisk disk;
    test::MemoryMachine machine(disk);
    StoredStatistics stored;
    std::string error;
    EXPECT_EQ(ReadStatistics(stored, machine, error), StatisticsFound::Missing);
    EXPECT_EQ(error, "");
    EXPECT_FALSE(disk.Has(kStatisticsFile));

    const std::string newer = "orbitex statistics 2\nwhatever comes\nend\n";
    disk.Put(kStatisticsFile, newer);
    EXPECT_EQ(ReadStatistics(stored, machine, error), StatisticsFound::Refused);
    EXPECT_EQ(error,
              "statistics: format version 2, this game reads version 1; it is left as it is, and no games are added "
              "to it");
    EXPECT_EQ(stored.Known, Statistics{});
    stored.Pending.push_back(Game(1, 1, 1, GameResult::Won, 2));
    EXPECT_FALSE(StoreStatistics(stored, machine, error));
    EXPECT_EQ(error,
              "statistics: cannot store the statistics: refused when read again: format version 2, this game reads "
              "version 1; it is left as it is");
    EXPECT_EQ(disk.Text(kStatisticsFile), newer);
    EXPECT_EQ(stored.Pending.size(), 1u);

    disk.files.erase(kStatisticsFile);
    disk.unreadable[kStatisticsFile] = "Permission denied";
    EXPECT_EQ(ReadStatistics(stored, machine, error), StatisticsFound::Refused);
    EXPECT_EQ(error, "statistics: cannot read it: Permission denied");

    disk.unreadable.clear();
    disk.files[kStatisticsFile].bytes = EncodeStatistics(ShownStatistics(stored));
    EXPECT_EQ(ReadStatistics(stored, machine, error), StatisticsFound::Read);
    EXPECT_EQ(stored.Known.Recent.size(), 1u);
}

}  // namespace
}  // namespace orbitex
