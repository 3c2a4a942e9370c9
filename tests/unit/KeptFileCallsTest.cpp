// SPDX-License-Identifier: GPL-3.0-or-later
// The machine's calls for the files kept for the player, on a real file
// system: a read that may find nothing, a private replace, a remove and a
// move that never land on a file, holds that end with the process; and every
// kind of hostile file where a settings file, a saved game or the statistics
// should be, each refused with one line, never hanging, never touching the
// lowscore table.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "AsOrdinaryUser.h"
#include "TestSupport.h"
#include "keep/SavedGameStore.h"
#include "keep/SettingsFile.h"
#include "keep/StatisticsStore.h"
#include "platform/Files.h"
#include "platform/HeadlessMachine.h"

namespace orbitex {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Copies the characters of a literal into the byte vector the machine reads and writes, without
// the closing zero, so "abc" is three bytes.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// One name goes through three states, absent, a file and then a folder, with the same buffer
// throughout, so bytes left from an earlier read would show.
TEST(KeptFileCalls, AReadTellsAMissingFileFromOneThatCannotBeRead) {
    TempFolder dir;
    HeadlessMachine m(dir.path);
    // Filled beforehand, so that the empty check after the missing read shows that the call clears
    // its output.
    Bytes bytes{1, 2, 3};
    std::string error;
    EXPECT_EQ(m.ReadFileIfAny("settings", 100, bytes, error), FileOutcome::Missing);
    EXPECT_TRUE(bytes.empty());
    WriteBytes(dir.path + "/settings", Text("abc"));
    EXPECT_EQ(m.ReadFileIfAny("settings", 100, bytes, error), FileOutcome::Done);
    EXPECT_EQ(bytes, Text("abc"));
    // Cutting three bytes to two still counts as Done, so a caller that must notice a file over
    // its limit has to ask for at least one byte more than that limit.
    EXPECT_EQ(m.ReadFileIfAny("settings", 2, bytes, error), FileOutcome::Done);
    EXPECT_EQ(bytes, Text("ab")) << "at most what was asked for";
    // The file has to go first: a folder cannot be made under a name that a file still has.
    fs::remove(dir.path + "/settings");
    fs::create_directory(dir.path + "/settings");
    EXPECT_EQ(m.ReadFileIfAny("settings", 100, bytes, error), FileOutcome::Failed);
    EXPECT_EQ(error, "not a regular file");
    EXPECT_EQ(m.ReadFileIfAny("nowhere/settings", 100, bytes, error), FileOutcome::Missing) << "nor its folder";
}

TEST(KeptFileCalls, APrivateReplaceIsThePlayersAloneWhateverWasThere) {
    TempFolder dir;
    HeadlessMachine m(dir.path);
    std::string error;
    ASSERT_TRUE(m.ReplacePrivateFile("saved-game-1", Text("one"), error)) << error;
    EXPECT_EQ(fs::status(dir.path + "/saved-game-1").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    ::chmod((dir.path + "/saved-game-1").c_str(), 0664);
    // The file now stands at 0664, so a replace that took over the old mode would leave the group
    // and others able to read it.
    ASSERT_TRUE(m.ReplacePrivateFile("saved-game-1", Text("two"), error)) << error;
    EXPECT_EQ(ReadBytes(dir.path + "/saved-game-1"), Text("two"));
    struct stat st {};
    ASSERT_EQ(::stat((dir.path + "/saved-game-1").c_str(), &st), 0);
    // The mask 07777 drops the file type but keeps the set-id and sticky bits along with the nine
    // permission bits, so the mode must be exactly 0600.
    EXPECT_EQ(st.st_mode & 07777, 0600u) << "not the old file's mode: it holds a secret";
    EXPECT_EQ(test::ReadBytes(dir.path + "/saved-game-1").size(), 3u);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1) << "no temporary file left";
}

// The two files hold different bytes, "a" and "b", so it shows which content ends up under which
// name.
TEST(KeptFileCalls, ARemoveAndAMoveNeverLandOnAFile) {
    TempFolder dir;
    HeadlessMachine m(dir.path);
    std::string error;
    EXPECT_EQ(m.RemoveFile("saved-game-1", error), FileOutcome::Missing);
    EXPECT_EQ(m.MoveFile("saved-game-1", "saved-game-1.refused-1", error), FileOutcome::Missing);
    WriteBytes(dir.path + "/saved-game-1", Text("a"));
    WriteBytes(dir.path + "/saved-game-1.refused-1", Text("b"));
    // A taken target gives Exists, apart from Failed, so a caller can try the next free name, as
    // the move to refused-2 does.
    EXPECT_EQ(m.MoveFile("saved-game-1", "saved-game-1.refused-1", error), FileOutcome::Exists);
    EXPECT_EQ(ReadBytes(dir.path + "/saved-game-1.refused-1"), Text("b")) << "never over a file";
    EXPECT_EQ(ReadBytes(dir.path + "/saved-game-1"), Text("a"));
    EXPECT_EQ(m.MoveFile("saved-game-1", "saved-game-1.refused-2", error), FileOutcome::Done) << error;
    EXPECT_EQ(ReadBytes(dir.path + "/saved-game-1.refused-2"), Text("a"));
    EXPECT_FALSE(fs::exists(dir.path + "/saved-game-1"));
    // A link at the name goes, not what it leads to; a folder stays.
    fs::create_symlink(dir.path + "/saved-game-1.refused-2", dir.path + "/saved-game-2");
    EXPECT_EQ(m.RemoveFile("saved-game-2", error), FileOutcome::Done) << error;
    EXPECT_TRUE(fs::exists(dir.path + "/saved-game-1.refused-2"));
    fs::create_directory(dir.path + "/saved-game-3");
    EXPECT_EQ(m.RemoveFile("saved-game-3", error), FileOutcome::Failed);
    EXPECT_TRUE(fs::is_directory(dir.path + "/saved-game-3"));
}

TEST(KeptFileCalls, AHoldTellsTwoRunsApartAndEndsWithItsRunHoweverItEnds) {
    TempFolder dir;
    std::string error;
    {
        // Two machines in one process stand for two runs, so a hold has to belong to its machine
        // and not to the process. Both end with this block, and the child below can take
        // saved-game-1 only if the hold that `two` still has on it ended here.
        HeadlessMachine one(dir.path), two(dir.path);
        EXPECT_EQ(one.HoldFile("saved-game-1", error), FileOutcome::Done) << error;
        EXPECT_EQ(one.HoldFile("saved-game-1", error), FileOutcome::Done) << "held already";
        EXPECT_EQ(two.HoldFile("saved-game-1", error), FileOutcome::Busy);
        EXPECT_EQ(two.HoldFile("saved-game-2", error), FileOutcome::Done);
        one.ReleaseFile("saved-game-1");
        EXPECT_FALSE(fs::exists(dir.path + "/saved-game-1.hold")) << "a hold let go leaves no file";
        EXPECT_EQ(two.HoldFile("saved-game-1", error), FileOutcome::Done) << error;
    }
    // A run killed while it holds a name: the system lets go of it.
    int ready[2];
    // Through the pipe the child says that it has tried for the hold; without it the parent could
    // ask first and take the name itself.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        // The child waits in pause until SIGKILL ends it, so the destructor of `held` never runs
        // and cannot be what frees the name.
        HeadlessMachine held(dir.path);
        std::string e;
        // The result travels as one byte, because an expectation that fails in a forked child does
        // not reach the parent's test result.
        const char ok = held.HoldFile("saved-game-1", e) == FileOutcome::Done ? 'y' : 'n';
        (void)!::write(ready[1], &ok, 1);
        ::pause();
        ::_exit(0);
    }
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    HeadlessMachine after(dir.path);
    EXPECT_EQ(after.HoldFile("saved-game-1", error), FileOutcome::Busy) << "the child holds it";
    ::kill(child, SIGKILL);
    // A kill returns before the process is gone. Only after waitpid has the system closed what the
    // child had open, so the next hold must not be tried earlier.
    int status = 0;
    ::waitpid(child, &status, 0);
    // The machine that was told Busy asks again and succeeds, so a refusal leaves nothing behind
    // in it.
    EXPECT_EQ(after.HoldFile("saved-game-1", error), FileOutcome::Done) << error;
    ::close(ready[0]);
    ::close(ready[1]);
}

// What may stand where a kept file should be, and the one reason the machine gives.
struct Hostile {
    const char* What;
    // Makes the thing at the full path given, where nothing may stand yet.
    std::function<void(const std::string& file)> Make;
};

// Each kind goes wrong in its own way: a pipe without a writer blocks a plain open for reading,
// /dev/zero never comes to an end, a folder opens but cannot be read as a file, and the last two
// are regular files whose content is wrong.
std::vector<Hostile> HostileFiles() {
    return {
        {"a folder", [](const std::string& f) { fs::create_directory(f); }},
        {"a pipe", [](const std::string& f) { ::mkfifo(f.c_str(), 0600); }},
        {"a link to /dev/zero", [](const std::string& f) { fs::create_symlink("/dev/zero", f); }},
        {"random bytes",
         [](const std::string& f) {
             // 3000 bytes stay below the 4096 a settings file may have, so that file is refused
             // for its content and not for its size.
             Bytes b(3000);
             uint32_t x = 12345;
             // The fixed start value gives the same bytes in every run. Bits 16 to 23 are taken
             // because the lowest bits of such a generator repeat after a short cycle.
             for (uint8_t& c : b) c = uint8_t((x = x * 1103515245u + 12345u) >> 16);
             WriteBytes(f, b);
         }},
        {"an empty file", [](const std::string& f) { WriteBytes(f, {}); }},
    };
}

TEST(KeptFileCalls, EveryHostileKeptFileIsRefusedWithOneLineAndTheTableIsUntouched) {
    for (const Hostile& h : HostileFiles()) {
        SCOPED_TRACE(h.What);
        // A new folder for each kind, since Make needs names that are still free.
        TempFolder dir;
        const Bytes table(4208, 7);
        WriteBytes(dir.path + "/groar.dat", table);
        for (const char* name : {"settings", "saved-game-1", "statistics"}) h.Make(dir.path + "/" + name);
        HeadlessMachine m(dir.path);
        std::string error;
        KeptSettings settings;
        settings.Mode = 5;
        EXPECT_EQ(ReadSettings(settings, m, error), SettingsFound::Refused);
        EXPECT_EQ(settings, KeptSettings{}) << "the defaults";
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // line begins with the file's name.
        EXPECT_EQ(error.rfind("settings: ", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        StoredStatistics stats;
        EXPECT_EQ(ReadStatistics(stats, m, error), StatisticsFound::Refused);
        EXPECT_EQ(error.rfind("statistics: ", 0), 0u) << error;
        const ClaimedGame claim = ClaimSavedGame(m);
        ASSERT_EQ(claim.Notes.size(), 1u);
        EXPECT_FALSE(claim.Found);
        EXPECT_NE(claim.Slot, 0) << "a slot to play in all the same";
        EXPECT_EQ(ReadBytes(dir.path + "/groar.dat"), table);
    }
}

TEST(KeptFileCalls, AnUnreadableKeptFileIsRefusedWithOneLine) {
    TempFolder dir;
    // Mode 0200 lets the owner write but not read. The text would not decode either, so the
    // reasons checked below tell a refused open from refused content.
    for (const char* name : {"settings", "saved-game-1", "statistics"}) {
        WriteBytes(dir.path + "/" + name, Text("orbitex\n"));
        ::chmod((dir.path + "/" + name).c_str(), 0200);
    }
    // Root is not stopped by permission bits, so the reads run as an ordinary user. The callback
    // returns the first fault as text, or an empty string when there is none.
    const std::string fault = test::AsUser(
        test::kNobody, test::kNoGroup,
        [&]() -> std::string {
            HeadlessMachine m(dir.path);
            std::string error;
            KeptSettings settings;
            if (ReadSettings(settings, m, error) != SettingsFound::Refused) return "the settings were not refused";
            if (error.find("Permission denied") == std::string::npos) return "settings: " + error;
            StoredStatistics stats;
            if (ReadStatistics(stats, m, error) != StatisticsFound::Refused) return "the statistics were not refused";
            const ClaimedGame claim = ClaimSavedGame(m);
            if (claim.Notes.size() != 1 || claim.Notes[0].find("cannot read it") == std::string::npos)
                return "the saved game: " + (claim.Notes.empty() ? std::string("nothing said") : claim.Notes[0]);
            return "";
        },
        {dir.path});
    EXPECT_EQ(fault, "");
}

// A disk without room: the statistics cannot be made, which is said, and a
// later store with room counts the game.
class FullDisk : public FileCalls {
public:
    bool full = true;
    // Fails as the system call does, with -1 and errno set, which is where the message the test
    // looks for comes from. The other calls still reach the real disk, so a file can be made but
    // gets no bytes.
    ssize_t Write(int fd, const uint8_t* data, size_t size) override {
        if (!full) return FileCalls::Write(fd, data, size);
        errno = ENOSPC;
        return -1;
    }
};

TEST(KeptFileCalls, AFullDiskFailsTheStoreWithOneLineAndTheNextStoreCountsTheGame) {
    TempFolder dir;
    FullDisk calls;
    HeadlessMachine m(dir.path, calls);
    StoredStatistics stats;
    FinishedGame g;
    g.Id = 77;
    g.Attempts = 3;
    stats.Pending.push_back(g);
    std::string error;
    EXPECT_FALSE(StoreStatistics(stats, m, error));
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_TRUE(stats.SaveFailed);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 0) << "nothing half made";
    calls.full = false;
    // The game is not pushed again: the same `stats` is stored once more, so the failed store must
    // have left it in Pending.
    EXPECT_TRUE(StoreStatistics(stats, m, error)) << error;
    EXPECT_EQ(stats.Known.Recent.size(), 1u);
}

}  // namespace
}  // namespace orbitex
