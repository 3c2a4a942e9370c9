// SPDX-License-Identifier: GPL-3.0-or-later
// "groar.dat" byte for byte: the record layout, files from elsewhere in that
// layout, files the game must refuse at start, failed writes, and writes cut
// off by a killed process.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "AsOrdinaryUser.h"
#include "TestSupport.h"
#include "lowscore/LowscoreFile.h"
#include "rules/LowscoreCodec.h"
#include "platform/HeadlessMachine.h"
#include "sheets/LowscoreRecord.h"

namespace orbitex {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A fresh folder of the test's own, with the lowscore file's place in it.
struct Folder : test::TempFolder {
    Folder() : TempFolder("orbitex-lowscore") {}
    std::string File() const { return path + "/groar.dat"; }
};

using test::ReadBytes;
using test::WriteBytes;

size_t Offset(int row, int place) { return size_t(sheets::RecordIndex(row, place)) * sheets::kRecordSize; }

// A table in which every entry differs: names of 1 to 8 letters, scores by
// row and place, plus `seed` so two tables differ everywhere.
LowscoreTable SampleTable(int32_t seed = 0) {
    LowscoreTable t;
    for (int row = 1; row <= kLowscoreRows; ++row) {
        for (int place = 1; place <= kLowscorePlaces; ++place) {
            const int length = 1 + (row + place + seed) % 8;
            std::string name;
            for (int i = 0; i < length; ++i) name += char('A' + (row * 7 + place * 3 + i + seed) % 26);
            t.LowscoreNames[size_t(row)][size_t(place)] = name;
            t.LowscoreScores[size_t(row)][size_t(place)] = row * 100 + place + seed * 10000;
        }
    }
    return t;
}

bool SameEntries(const LowscoreTable& a, const LowscoreTable& b) {
    return a.LowscoreNames == b.LowscoreNames && a.LowscoreScores == b.LowscoreScores;
}

TEST(LowscoreFile, TheRecordOfADashWithTwelveAttemptsInRowOnePlaceOne) {
    LowscoreTable t;
    t.LowscoreNames[1][1] = "-";
    t.LowscoreScores[1][1] = 12;
    const Bytes b = EncodeLowscores(t);
    ASSERT_EQ(b.size(), 4208u);
    const Bytes record0(b.begin(), b.begin() + 16);
    EXPECT_EQ(record0, (Bytes{1, '-', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0C, 0, 0, 0}));
}

TEST(LowscoreFile, RecordsStandByRowAndPlaceWithZeroHolesAndNamesCutToEightBytes) {
    LowscoreTable t = SampleTable();
    t.LowscoreNames[2][1] = "ABCDEFGHIJK";
    t.LowscoreScores[2][1] = -5;
    t.LowscoreNames[33][7] = "";
    t.LowscoreScores[33][7] = 0x01020304;
    const Bytes b = EncodeLowscores(t);
    ASSERT_EQ(b.size(), 4208u);
    // Row 2 starts at byte 128: record 8.
    EXPECT_EQ(Offset(2, 1), 128u);
    EXPECT_EQ(b[128], 8);
    EXPECT_EQ(std::string(b.begin() + 129, b.begin() + 137), "ABCDEFGH");
    EXPECT_EQ((Bytes(b.begin() + 140, b.begin() + 144)), (Bytes{0xFB, 0xFF, 0xFF, 0xFF}));
    // The last record written is row 33, place 7, ending the file.
    EXPECT_EQ(Offset(33, 7), 4192u);
    EXPECT_EQ((Bytes(b.begin() + 4192, b.end())), (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 3, 2, 1}));
    // Every eighth record of a row is a hole of zero bytes, and so is every
    // byte after a name and the padding.
    for (int k = 0; k < 32; ++k) {
        const size_t at = size_t(8 * k + 7) * 16;
        for (size_t i = 0; i < 16; ++i) ASSERT_EQ(b[at + i], 0) << "hole " << 8 * k + 7 << " byte " << i;
    }
    for (int row = 1; row <= kLowscoreRows; ++row) {
        for (int place = 1; place <= kLowscorePlaces; ++place) {
            const size_t at = Offset(row, place);
            for (size_t i = 1 + b[at]; i < 12; ++i) ASSERT_EQ(b[at + i], 0) << row << "/" << place << " byte " << i;
        }
    }
}

TEST(LowscoreFile, EveryTableSurvivesAWriteAndARead) {
    LowscoreTable t = SampleTable(3);
    t.LowscoreScores[5][2] = -1;
    t.LowscoreScores[6][3] = INT32_MIN;
    t.LowscoreScores[7][4] = INT32_MAX;
    t.LowscoreNames[8][5] = "";
    t.LowscoreNames[33][1] = "\xC4\xD6\xDC-X";  // row 33 is carried through, whatever it holds
    t.LowscoreScores[33][1] = -77;
    LowscoreTable back;
    std::string fault;
    ASSERT_TRUE(DecodeLowscores(EncodeLowscores(t), back, fault)) << fault;
    EXPECT_TRUE(SameEntries(t, back));
}

// A file in this layout from elsewhere may carry anything in the bytes that
// mean nothing; it reads the same, and written again it keeps every entry.
TEST(LowscoreFile, InsignificantBytesOfAForeignFileAreIgnored) {
    const LowscoreTable t = SampleTable(1);
    Bytes b = EncodeLowscores(t);
    for (int row = 1; row <= kLowscoreRows; ++row) {
        for (int place = 1; place <= kLowscorePlaces; ++place) {
            const size_t at = Offset(row, place);
            for (size_t i = 1 + b[at]; i < 12; ++i) b[at + i] = 0xA5;
        }
    }
    for (int k = 0; k < 32; ++k) b[size_t(8 * k + 7) * 16] = 200;  // a hole's length byte is never read
    b.resize(5000, 0x5A);  // a longer file is read as usual
    LowscoreTable back;
    std::string fault;
    ASSERT_TRUE(DecodeLowscores(b, back, fault)) << fault;
    EXPECT_TRUE(SameEntries(t, back));
    EXPECT_EQ(EncodeLowscores(back), EncodeLowscores(t));
}

TEST(LowscoreFile, ShortFilesAndLongNamesAreRefusedAndLeaveTheTableAlone) {
    const Bytes good = EncodeLowscores(SampleTable());
    const struct {
        const char* what;
        size_t size;     // the file cut to this size
        size_t badAt;    // a length byte set to `length` here (0: none)
        uint8_t length;
        const char* fault;
    } cases[] = {
        {"empty", 0, 0, 0, "cut short: 0 bytes"},
        {"one byte short", 4207, 0, 0, "cut short: 4207 bytes"},
        {"half a table", 2104, 0, 0, "cut short: 2104 bytes"},
        {"length 9 in row 1, place 1", 4208, Offset(1, 1), 9, "record 0 (row 1, place 1) gives a name length of 9"},
        {"length 255 in row 33, place 7", 4208, Offset(33, 7), 255, "record 262 (row 33, place 7) gives a name length of 255"},
        {"length 9 in row 4, place 3", 6000, Offset(4, 3), 9, "record 26 (row 4, place 3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes b = good;
        b.resize(c.size, 0);
        if (c.badAt != 0 || c.length != 0) b[c.badAt] = c.length;
        LowscoreTable t = SampleTable(7);
        std::string fault;
        EXPECT_FALSE(DecodeLowscores(b, t, fault));
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        EXPECT_TRUE(SameEntries(t, SampleTable(7)));
    }
    // Eight is the longest name, and it is taken.
    Bytes b = good;
    b[Offset(3, 3)] = 8;
    LowscoreTable t;
    std::string fault;
    EXPECT_TRUE(DecodeLowscores(b, t, fault)) << fault;
    EXPECT_EQ(t.LowscoreNames[3][3].size(), 8u);
}

TEST(LowscoreFile, AWriteReplacesALongerFileWithExactlyTheTable) {
    Folder folder;
    HeadlessMachine machine(folder.path);
    LowscoreTable t = SampleTable(2);
    t.LowscoreScores[9][4] = -12;
    t.LowscoreNames[33][2] = "ZEILE33";
    t.LowscoreScores[33][2] = -2147483647 - 1;
    Bytes longer = EncodeLowscores(SampleTable(5));
    longer.resize(6000, 0x77);
    WriteBytes(folder.File(), longer);

    LowscoreTable read;
    std::string error;
    ASSERT_TRUE(ReadLowscores(read, machine, error)) << error;
    EXPECT_TRUE(SameEntries(read, SampleTable(5)));
    ASSERT_TRUE(WriteLowscores(t, machine, error)) << error;
    const Bytes written = ReadBytes(folder.File());
    EXPECT_EQ(written.size(), 4208u);
    EXPECT_EQ(written, EncodeLowscores(t));
    // Read back through the file: the negative scores and row 33 as they were.
    ASSERT_TRUE(ReadLowscores(read, machine, error)) << error;
    EXPECT_TRUE(SameEntries(read, t));
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1);
}

// Each file the game cannot work with stops the start with the file's name
// and the fault, and is left exactly as it was.
TEST(LowscoreFile, BadFilesAtStartAreRefusedWithTheirFaultAndLeftAlone) {
    const Bytes good = EncodeLowscores(SampleTable());
    struct Case {
        const char* what;
        const char* fault;
    };
    const Case cases[] = {
        {"missing", "cannot read the lowscore table: No such file or directory"},
        {"short", "cut short: 4000 bytes, it needs 4208"},
        {"length 9", "record 9 (row 2, place 2) gives a name length of 9, more than 8"},
        {"a folder", "cannot read the lowscore table: not a regular file"},
        {"read-only", "cannot open the lowscore table for writing: Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string what = c.what;
        Folder folder;
        Bytes before = good;
        if (what == "short") before.resize(4000);
        if (what == "length 9") before[Offset(2, 2)] = 9;
        if (what == "a folder") {
            fs::create_directory(folder.File());
        } else if (what != "missing") {
            WriteBytes(folder.File(), before);
        }
        if (what == "read-only") fs::permissions(folder.File(), fs::perms::owner_read | fs::perms::group_read);
        struct stat st0 {};
        ::stat(folder.File().c_str(), &st0);

        // As an ordinary user: root may open any file for writing.
        const std::string problem = test::AsOrdinaryUser(
            [&] {
                HeadlessMachine machine(folder.path);
                LowscoreTable t = SampleTable(4);
                std::string error;
                if (ReadLowscores(t, machine, error)) return std::string("the table was accepted");
                if (error.rfind("groar.dat: ", 0) != 0 || error.find(c.fault) == std::string::npos)
                    return "the fault reads: " + error;
                if (!SameEntries(t, SampleTable(4))) return std::string("the table in memory changed");
                return std::string();
            },
            {folder.path});
        EXPECT_EQ(problem, "");

        // Never created, never changed.
        if (what == "missing") {
            EXPECT_FALSE(fs::exists(folder.File()));
        } else if (what != "a folder") {
            EXPECT_EQ(ReadBytes(folder.File()), before);
            struct stat st1 {};
            ::stat(folder.File().c_str(), &st1);
            EXPECT_EQ(st1.st_mtim.tv_sec, st0.st_mtim.tv_sec);
            EXPECT_EQ(st1.st_mtim.tv_nsec, st0.st_mtim.tv_nsec);
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), what == "missing" ? 0 : 1);
    }
}

// A write that cannot be made says why and leaves the old file whole, with no
// temporary file beside it. The folder that vanished under the game is
// replaced by a plain file, which stops every write, even one made as root.
TEST(LowscoreFile, AFailedWriteLeavesTheOldFileAndSaysWhy) {
    Folder folder;
    const std::string game = folder.path + "/game";
    fs::create_directory(game);
    const Bytes old = EncodeLowscores(SampleTable(1));
    WriteBytes(game + "/groar.dat", old);
    HeadlessMachine machine(game);

    struct Case {
        const char* what;
        const char* reason;
    };
    const Case cases[] = {
        {"the folder is a file now", "Not a directory"},
        // With the table writable, such a folder gets it rewritten in place.
        {"the folder and the table are read-only", "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string what = c.what;
        if (what == "the folder is a file now") {
            fs::rename(game, game + ".away");
            WriteBytes(game, Bytes{1, 2, 3});
        } else {
            fs::permissions(game, fs::perms::owner_read | fs::perms::owner_exec);
            fs::permissions(game + "/groar.dat", fs::perms::owner_read);
        }
        // As an ordinary user: root may write into any folder.
        const std::string problem = test::AsOrdinaryUser(
            [&] {
                std::string error;
                if (WriteLowscores(SampleTable(2), machine, error)) return std::string("the write succeeded");
                if (error.rfind("groar.dat: cannot write the lowscore table: ", 0) != 0 ||
                    error.find(c.reason) == std::string::npos)
                    return "the fault reads: " + error;
                return std::string();
            },
            {folder.path});
        EXPECT_EQ(problem, "");
        if (what == "the folder is a file now") {
            fs::remove(game);
            fs::rename(game + ".away", game);
        } else {
            fs::permissions(game, fs::perms::owner_all);
            fs::permissions(game + "/groar.dat", fs::perms::owner_read | fs::perms::owner_write);
        }
        EXPECT_EQ(ReadBytes(game + "/groar.dat"), old);
        EXPECT_EQ(std::distance(fs::directory_iterator(game), fs::directory_iterator()), 1);
    }
    // Once the folder is back, the same table is written.
    std::string error;
    EXPECT_TRUE(WriteLowscores(SampleTable(2), machine, error)) << error;
    EXPECT_EQ(ReadBytes(game + "/groar.dat"), EncodeLowscores(SampleTable(2)));
}

// A child process writes two tables in turn and is killed at random moments;
// after every kill the file holds one of the two tables, whole.
TEST(LowscoreFile, AWriteKilledAtAnyMomentLeavesTheOldOrTheNewTableWhole) {
    Folder folder;
    const LowscoreTable tables[2] = {SampleTable(1), SampleTable(2)};
    const Bytes bytes[2] = {EncodeLowscores(tables[0]), EncodeLowscores(tables[1])};
    ASSERT_NE(bytes[0], bytes[1]);
    HeadlessMachine machine(folder.path);
    std::string error;
    ASSERT_TRUE(WriteLowscores(tables[0], machine, error)) << error;

    // Kill within about two writes of the start, wherever that falls; how
    // long a write takes depends on the disk.
    const auto t0 = std::chrono::steady_clock::now();
    constexpr int kProbes = 20;
    for (int i = 0; i < kProbes; ++i) ASSERT_TRUE(WriteLowscores(tables[i % 2], machine, error)) << error;
    const auto perWrite = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0) / kProbes;
    const int64_t window = std::max<int64_t>(2 * perWrite.count(), 200);

    std::mt19937 random(12345);
    std::uniform_int_distribution<int64_t> delay(0, window);
    constexpr int kKills = 200;
    int seen[2] = {0, 0};
    int leftovers = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            HeadlessMachine writer(folder.path);
            const char go = 1;
            if (::write(ready[1], &go, 1) != 1) ::_exit(3);
            for (int i = 0;; ++i) {
                std::string why;
                if (!WriteLowscores(tables[(kill + i + 1) % 2], writer, why)) ::_exit(4);
            }
        }
        ::close(ready[1]);
        char go = 0;
        ASSERT_EQ(::read(ready[0], &go, 1), 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself with " << WEXITSTATUS(status);

        const Bytes now = ReadBytes(folder.File());
        const int which = now == bytes[0] ? 0 : now == bytes[1] ? 1 : -1;
        ASSERT_NE(which, -1) << "kill " << kill << ": the file is neither table (" << now.size() << " bytes)";
        ++seen[which];
        LowscoreTable back;
        ASSERT_TRUE(ReadLowscores(back, machine, error)) << error;
        EXPECT_TRUE(SameEntries(back, tables[which]));
        // A write cut short leaves its temporary file; the game never reads it,
        // and the next start removes it once it is a few seconds old (here at once).
        int left = 0;
        for (const auto& e : fs::directory_iterator(folder.path)) left += e.path().filename() != "groar.dat";
        EXPECT_EQ(RemoveStaleTemporaries(folder.File(), 0), left);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path), fs::directory_iterator()), 1);
        leftovers += left;
    }
    std::printf("%d kills within %lld us of the start, one write taking %lld us: old table %d, new table %d, "
                "cut writes %d\n",
                kKills, static_cast<long long>(window), static_cast<long long>(perWrite.count()), seen[0], seen[1],
                leftovers);
}

}  // namespace
}  // namespace orbitex
