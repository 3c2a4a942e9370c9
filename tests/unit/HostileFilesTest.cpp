// SPDX-License-Identifier: GPL-3.0-or-later
// The files of the game against other users of the machine and a hostile
// file system: a link planted in a shared folder while the player writes
// there, a link to the table in a folder others can write, a full disk, and
// a reader of the table holding every lock a reader can get.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AsOrdinaryUser.h"
#include "TestSupport.h"
#include "lowscore/LowscoreFile.h"
#include "lowscore/LowscoreStore.h"
#include "platform/Files.h"
#include "platform/HeadlessMachine.h"
#include "platform/RecordFile.h"
#include "rules/LowscoreCodec.h"

namespace orbitex {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using test::ReadBytes;
using test::WriteBytes;

std::string ReadText(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const std::string& file, const std::string& text) { std::ofstream(file, std::ios::trunc) << text; }

// A child process that has become `uid` and runs `body` until it is killed.
pid_t Another(uid_t uid, gid_t gid, const std::function<void()>& body) {
    const pid_t child = ::fork();
    if (child != 0) return child;
    if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(1);
    body();
    ::_exit(0);
}

void Stop(pid_t child) {
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

// A table every win enters at place 1: "-" with 99 attempts everywhere.
LowscoreTable AnyWinEnters() {
    LowscoreTable t;
    for (int row = 1; row <= kLowscoreRows; ++row)
        for (int place = 1; place <= kLowscorePlaces; ++place) {
            t.LowscoreNames[size_t(row)][size_t(place)] = "-";
            t.LowscoreScores[size_t(row)][size_t(place)] = 99;
        }
    return t;
}

const Bytes kOld(4208, 0x11);
const Bytes kNew(4208, 0x22);

// Another user of the machine swaps, as fast as they can, a file of their own,
// a link to the player's file and nothing under the name the player records
// to in a shared sticky folder, as /tmp is. The player starts recording there 200
// times, checking the name and then writing the record's first lines whatever
// the check said: whichever the name is at each instant, the player's own
// file is never replaced (the record is refused, or goes into a file of its
// own).
TEST(HostileFiles, ALinkPlantedInASharedFolderNeverGetsThePlayersFileReplaced) {
    ASSERT_EQ(::geteuid(), 0u) << "a second user for this test needs root";
    test::TempFolder top("orbitex-race");
    ::chmod(top.path.c_str(), 0755);
    const std::string shared = top.path + "/shared", home = top.path + "/home";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    fs::create_directory(home);
    ::chmod(home.c_str(), 0755);
    const std::string precious = home + "/precious.txt", name = shared + "/record.txt";
    const std::string kept = "the player's own words\n";
    WriteText(precious, kept);
    ::chown(home.c_str(), test::kNobody, test::kNoGroup);
    ::chown(precious.c_str(), test::kNobody, test::kNoGroup);

    const pid_t other = Another(test::kOtherUser, test::kOtherGroup, [&] {
        const std::string file = shared + "/.file", link = shared + "/.link";
        for (;;) {
            ::close(::open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644));
            ::rename(file.c_str(), name.c_str());
            ::symlink(precious.c_str(), link.c_str());
            ::rename(link.c_str(), name.c_str());
            ::usleep(100);  // the link the longest, as an attacker would keep it
            ::unlink(name.c_str());  // for a moment no name: the player's write may make it
        }
    });
    const std::string result = test::AsOrdinaryUser([&]() -> std::string {
        int replaced = 0;
        for (int start = 0; start < 200; ++start) {
            // The write itself is tried whatever the check found, as if the
            // name had been swapped the moment after the check.
            std::string error;
            CheckRecordTarget(name, {}, error);
            RecordFile record;
            if (record.Open(name, "# a record\n", error)) record.Close(error);
            // A record made goes again, so that the other user has the name for the next start.
            struct stat made {};
            if (::lstat(name.c_str(), &made) == 0 && made.st_uid == ::geteuid()) ::unlink(name.c_str());
            struct stat st {};
            if (::lstat(precious.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ReadText(precious) != kept) {
                ++replaced;
                ::unlink(precious.c_str());
                WriteText(precious, kept);
            }
        }
        return replaced == 0 ? "" : "the player's file was replaced in " + std::to_string(replaced) + " of 200 starts";
    });
    Stop(other);
    EXPECT_EQ(result, "");
    EXPECT_EQ(ReadText(precious), kept);
}

// A link to the table in a folder that another user can change may be anyone's
// link: the table is never written through it, and one line says why. The
// same link in a folder that only the player (or root) can change is followed.
TEST(HostileFiles, AKeptFileIsWrittenThroughALinkOnlyInAFolderNoOneElseCanChange) {
    ASSERT_EQ(::geteuid(), 0u) << "folders of other users for this test need root";
    struct Case {
        const char* what;
        mode_t mode;
        uid_t owner;
        bool followed;
    };
    const Case cases[] = {
        {"sticky and open to all, as /tmp", 01777, 0, false},
        {"open to its group", 0775, 0, false},
        {"open to all others", 0757, 0, false},
        {"another user's", 0755, test::kOtherUser, false},
        {"root's, closed to others", 0755, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder top("orbitex-link");
        ::chmod(top.path.c_str(), 0755);
        const std::string real = top.path + "/real", game = top.path + "/game";
        fs::create_directory(real);
        fs::create_directory(game);
        const std::string target = real + "/table.dat", name = game + "/groar.dat";
        WriteBytes(target, kOld);
        fs::create_symlink(target, name);
        ::chmod(game.c_str(), c.mode);
        ::lchown(game.c_str(), c.owner, 0);
        unsigned notes = kNoteNone;
        std::string error;
        const FileOutcome written = WriteFileWhole(name, kNew, WriteMode::Replace, notes, error);
        std::string why;
        const bool writable = CheckReadWrite(name, why);
        EXPECT_TRUE(fs::is_symlink(name));
        if (c.followed) {
            EXPECT_EQ(written, FileOutcome::Done) << error;
            EXPECT_TRUE(writable) << why;
            EXPECT_EQ(ReadBytes(target), kNew);
            continue;
        }
        EXPECT_EQ(written, FileOutcome::Failed);
        EXPECT_EQ(error, "it is a symbolic link in " + game +
                             ", a folder other users can change: the game follows links only in folders no one else can");
        EXPECT_FALSE(writable);
        EXPECT_EQ(why, error);
        EXPECT_EQ(ReadBytes(target), kOld);
        EXPECT_EQ(std::distance(fs::directory_iterator(real), fs::directory_iterator()), 1);
    }
}

// A file system of 64 KiB, filled up: the new copy of the table cannot be
// made, but its bytes fit over the old ones. The table is rewritten in place,
// and the player is told once that such a write is not crash-proof; the game
// stores its entry so. Only where even that fails does the entry stay unsaved.
TEST(HostileFiles, AFullDiskGetsTheTableRewrittenInPlace) {
    ASSERT_EQ(::geteuid(), 0u) << "mounting a small file system for this test needs root";
    test::TempFolder top("orbitex-full");
    ASSERT_EQ(::mount("orbitex-full", top.path.c_str(), "tmpfs", 0, "size=64k,mode=0755"), 0)
        << "cannot mount a tmpfs for the full disk: " << std::strerror(errno);
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{top.path};
    const std::string table = top.path + "/groar.dat";
    WriteBytes(table, EncodeLowscores(AnyWinEnters()));
    HeadlessMachine machine(top.path);
    StoredLowscoreTable game;
    std::string error;
    ASSERT_TRUE(ReadLowscores(game, machine, error)) << error;

    // Everything else the disk can take goes to another file.
    {
        const int filler = ::open((top.path + "/filler").c_str(), O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(filler, 0);
        const std::vector<char> block(512, 'x');
        while (::write(filler, block.data(), block.size()) > 0) {
        }
        ASSERT_EQ(errno, ENOSPC);
        ::close(filler);
    }
    InsertLowscore(game, 3, 4, "VOLL");
    EXPECT_TRUE(StoreLowscores(game, machine, error)) << error;
    LowscoreTable now;
    ASSERT_TRUE(DecodeLowscores(ReadBytes(table), now, error)) << error;
    EXPECT_EQ(now.LowscoreNames[3][1], "VOLL");
    ASSERT_EQ(machine.Reports().size(), 1u);
    EXPECT_EQ(machine.Reports()[0],
              "groar.dat: the disk has no room for a new copy, so it is rewritten in place; such a write is not "
              "crash-proof");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(top.path)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"filler", "groar.dat"}));

    // A file longer than the old one by more than the disk has room for
    // cannot be had in place either, and is not begun: the old table stays.
    unsigned notes = kNoteNone;
    const Bytes longer(16384, 0x33);
    EXPECT_EQ(WriteFileWhole(table, longer, WriteMode::Replace, notes, error), FileOutcome::Failed);
    EXPECT_EQ(error, "cannot write: No space left on device, nor is there room to rewrite it in place with its 16384 "
                     "bytes: No space left on device");
    ASSERT_TRUE(DecodeLowscores(ReadBytes(table), now, error)) << error;
    EXPECT_EQ(now.LowscoreNames[3][1], "VOLL");
}

// Someone who may only read the table holds every lock a reader can get on
// it, for as long as they like: a flock on the table and a read lock on all
// of it. A game still takes its lock at once and stores its entry.
TEST(HostileFiles, AReaderOfTheTableCannotKeepAWriterOut) {
    ASSERT_EQ(::geteuid(), 0u) << "a reader who is another user needs root";
    test::TempFolder folder("orbitex-reader");
    ::chmod(folder.path.c_str(), 0755);
    const std::string table = folder.path + "/groar.dat";
    WriteBytes(table, EncodeLowscores(AnyWinEnters()));
    ::chmod(table.c_str(), 0644);
    ::chown(table.c_str(), test::kNobody, test::kNoGroup);
    ::chown(folder.path.c_str(), test::kNobody, test::kNoGroup);

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t reader = Another(test::kOtherUser, test::kOtherGroup, [&] {
        const int a = ::open(table.c_str(), O_RDONLY);
        const int b = ::open(table.c_str(), O_RDONLY);
        struct flock whole {};
        whole.l_type = F_RDLCK;
        whole.l_whence = SEEK_SET;
        const bool held = a >= 0 && b >= 0 && ::flock(a, LOCK_EX | LOCK_NB) == 0 && ::fcntl(b, F_SETLK, &whole) == 0;
        // Nor can a reader make a lock file of its own beside the table.
        const int made = ::open((table + ".lock").c_str(), O_CREAT | O_WRONLY, 0666);
        const char said = held && made < 0 ? 'y' : 'n';
        if (::write(ready[1], &said, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    });
    ::close(ready[1]);
    char said = 0;
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(said, 'y') << "the reader could not take its locks";

    const std::string result = test::AsOrdinaryUser([&]() -> std::string {
        FileLock lock;
        std::string error;
        if (lock.Take(table, error) != FileOutcome::Done) return "the lock: " + error;
        lock.Release();
        HeadlessMachine machine(folder.path);
        StoredLowscoreTable game;
        if (!ReadLowscores(game, machine, error)) return error;
        InsertLowscore(game, 1, 2, "LESER");
        if (!StoreLowscores(game, machine, error)) return "the store: " + error;
        return "";
    });
    Stop(reader);
    EXPECT_EQ(result, "");
    LowscoreTable now;
    std::string error;
    ASSERT_TRUE(DecodeLowscores(ReadBytes(table), now, error)) << error;
    EXPECT_EQ(now.LowscoreNames[1][1], "LESER");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1) << "a lock file was left";
}

}  // namespace
}  // namespace orbitex
