// SPDX-License-Identifier: GPL-3.0-or-later
// Storing won places when other games write the same table: two games on one
// file keep both entries in any order and any rows, an entry whose write
// failed stays unsaved (and says so) until a later store, and a table that
// vanished with its folder is made again.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "lowscore/LowscoreFile.h"
#include "lowscore/LowscoreStore.h"
#include "rules/LowscoreCodec.h"
#include "rules/LowscoreTable.h"
#include "platform/Files.h"
#include "platform/HeadlessMachine.h"

namespace orbitex {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using test::ReadBytes;
using test::WriteBytes;

// A table whose row r holds places 1..7 with scores 10 + place, named by row
// and place, so that any win with fewer than 17 attempts enters.
LowscoreTable Starting() {
    LowscoreTable t;
    for (int row = 1; row <= kLowscoreRows; ++row) {
        for (int place = 1; place <= kLowscorePlaces; ++place) {
            t.LowscoreNames[size_t(row)][size_t(place)] = "R" + std::to_string(row) + "P" + std::to_string(place);
            t.LowscoreScores[size_t(row)][size_t(place)] = 10 + place;
        }
    }
    return t;
}

struct Folder : test::TempFolder {
    Folder() : TempFolder("orbitex-store") { WriteBytes(File(), EncodeLowscores(Starting())); }
    std::string File() const { return path + "/groar.dat"; }
    LowscoreTable Table() const {
        LowscoreTable t;
        std::string fault;
        EXPECT_TRUE(DecodeLowscores(ReadBytes(File()), t, fault)) << fault;
        return t;
    }
    size_t Entries() const { return size_t(std::distance(fs::directory_iterator(path), fs::directory_iterator())); }
};

// One game on the table: its machine and its lowscores, read at its start.
struct Player {
    explicit Player(const std::string& folder, FileCalls& calls = SystemFileCalls()) : machine(folder, calls) {
        std::string error;
        EXPECT_TRUE(ReadLowscores(table, machine, error)) << error;
    }
    // A won game entered and named, as the lowscore page and ENTER do it.
    int32_t Win(int32_t row, int32_t attempts, const std::string& name) { return InsertLowscore(table, row, attempts, name); }
    bool Store() {
        error.clear();
        return StoreLowscores(table, machine, error);
    }
    HeadlessMachine machine;
    StoredLowscoreTable table;
    std::string error;
};

// Where `name` stands in `row` of `t` with `score`: its place, or 0.
int PlaceOf(const LowscoreTable& t, int row, const std::string& name, int32_t score) {
    for (int place = 1; place <= kLowscorePlaces; ++place)
        if (t.LowscoreNames[size_t(row)][size_t(place)] == name && t.LowscoreScores[size_t(row)][size_t(place)] == score)
            return place;
    return 0;
}

bool SameEntries(const LowscoreTable& a, const LowscoreTable& b) {
    return a.LowscoreNames == b.LowscoreNames && a.LowscoreScores == b.LowscoreScores;
}

// Two games started on one table, each winning and confirming a name, in
// either order, in one row or in two: the file holds both entries at the
// places the insertion rule gives, and each game shows the table as written.
TEST(LowscoreStore, TwoGamesOnOneTableKeepBothEntriesInAnyOrderAndRow) {
    struct Case {
        const char* what;
        int rowA, scoreA, rowB, scoreB;
        bool aFirst;
        int placeA, placeB;  // in the file afterwards
    };
    const Case cases[] = {
        {"one row, A first, B better", 1, 5, 1, 3, true, 2, 1},
        {"one row, B first, B better", 1, 5, 1, 3, false, 2, 1},
        {"one row, equal scores, A first", 4, 12, 4, 12, true, 3, 4},
        {"one row, equal scores, B first", 4, 12, 4, 12, false, 4, 3},
        {"two rows, A first", 1, 2, 30, 16, true, 1, 7},
        {"two rows, B first", 1, 2, 30, 16, false, 1, 7},
        {"row 32 and row 1", 32, 1, 1, 11, true, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        Player a(folder.path), b(folder.path);
        a.Win(c.rowA, c.scoreA, "ANNA");
        b.Win(c.rowB, c.scoreB, "BERT");
        Player& first = c.aFirst ? a : b;
        Player& second = c.aFirst ? b : a;
        ASSERT_TRUE(first.Store()) << first.error;
        ASSERT_TRUE(second.Store()) << second.error;

        const LowscoreTable file = folder.Table();
        EXPECT_EQ(PlaceOf(file, c.rowA, "ANNA", c.scoreA), c.placeA);
        EXPECT_EQ(PlaceOf(file, c.rowB, "BERT", c.scoreB), c.placeB);
        EXPECT_TRUE(SameEntries(second.table, file)) << "the second game shows the table as written";
        EXPECT_FALSE(HasUnsavedLowscores(a.table));
        EXPECT_FALSE(HasUnsavedLowscores(b.table));
        EXPECT_EQ(folder.Entries(), 1u);
    }
}

// What the store is for: the whole-table write of each game's own table
// loses the entry of whichever game wrote first.
TEST(LowscoreStore, WritingEachGamesWholeTableWouldLoseAnEntry) {
    Folder folder;
    Player a(folder.path), b(folder.path);
    a.Win(1, 5, "ANNA");
    b.Win(2, 3, "BERT");
    std::string error;
    ASSERT_TRUE(WriteLowscores(a.table, a.machine, error)) << error;
    ASSERT_TRUE(WriteLowscores(b.table, b.machine, error)) << error;
    EXPECT_EQ(PlaceOf(folder.Table(), 1, "ANNA", 5), 0);
    EXPECT_EQ(PlaceOf(folder.Table(), 2, "BERT", 3), 1);
}

// The unsaved entries are what the game put in since it last read or wrote
// the file, counted place by place.
TEST(LowscoreStore, UnsavedEntriesAreThisGamesNewPlacesCountedOneByOne) {
    Folder folder;
    Player p(folder.path);
    EXPECT_TRUE(UnsavedLowscores(p.table).empty());
    EXPECT_FALSE(HasUnsavedLowscores(p.table));
    p.Win(3, 4, "KIM");
    p.Win(3, 4, "KIM");   // the same name and score again: an entry of its own
    p.Win(3, 20, "NIX");  // beats no place: nothing
    p.Win(7, 15, "-");    // left without a name
    const std::vector<LowscoreEntry> unsaved = UnsavedLowscores(p.table);
    ASSERT_EQ(unsaved.size(), 3u);
    EXPECT_EQ(unsaved[0].Row, 3);
    EXPECT_EQ(unsaved[0].Place, 1);
    EXPECT_EQ(unsaved[0].Name, "KIM");
    EXPECT_EQ(unsaved[1].Place, 2);
    EXPECT_EQ(unsaved[1].Name, "KIM");
    EXPECT_EQ(unsaved[2].Row, 7);
    EXPECT_EQ(unsaved[2].Place, 6);
    EXPECT_EQ(unsaved[2].Score, 15);
    EXPECT_EQ(unsaved[2].Name, "-");
    EXPECT_TRUE(HasUnsavedLowscores(p.table));

    ASSERT_TRUE(p.Store()) << p.error;
    const LowscoreTable file = folder.Table();
    EXPECT_EQ(file.LowscoreNames[3][1], "KIM");
    EXPECT_EQ(file.LowscoreNames[3][2], "KIM");
    EXPECT_EQ(file.LowscoreNames[3][3], "R3P1");
    EXPECT_EQ(file.LowscoreNames[7][6], "-");
    EXPECT_FALSE(HasUnsavedLowscores(p.table));

    // Nothing unsaved: the file is not touched at all.
    struct Counting : FileCalls {
        int calls = 0;
        int Open(int folder, const std::string& name, int flags, mode_t mode) override {
            ++calls;
            return FileCalls::Open(folder, name, flags, mode);
        }
        int OpenTemporary(int folder, std::string& name) override {
            ++calls;
            return FileCalls::OpenTemporary(folder, name);
        }
    } counting;
    Player idle(folder.path, counting);
    EXPECT_TRUE(idle.Store()) << idle.error;
    EXPECT_EQ(counting.calls, 0);
}

// Another game filled the row with better games meanwhile: this game's entry
// beats no place any more and stays out, by the same rule as on the page.
TEST(LowscoreStore, AnEntryThatNoLongerBeatsAPlaceStaysOut) {
    Folder folder;
    Player slow(folder.path), fast(folder.path);
    slow.Win(5, 16, "SPAET");
    for (int i = 0; i < 7; ++i) fast.Win(5, 2, "FLINK");
    ASSERT_TRUE(fast.Store()) << fast.error;
    ASSERT_TRUE(slow.Store()) << slow.error;
    EXPECT_EQ(PlaceOf(folder.Table(), 5, "SPAET", 16), 0);
    EXPECT_EQ(folder.Table().LowscoreNames[5][7], "FLINK");
    EXPECT_TRUE(SameEntries(slow.table, folder.Table()));
}

// A write that fails is reported as failed: the file as it was, the entry
// kept in memory and unsaved; the next store writes it (with anything new).
TEST(LowscoreStore, AFailedWriteKeepsTheEntryUnsavedUntilTheNextStore) {
    struct Failing : FileCalls {
        bool fail = true;
        int Rename(int folder, const std::string& from, const std::string& to) override {
            if (!fail) return FileCalls::Rename(folder, from, to);
            errno = EIO;
            return -1;
        }
    };
    Folder folder;
    const Bytes before = ReadBytes(folder.File());
    Failing calls;
    Player p(folder.path, calls);
    p.Win(1, 3, "ERSTER");
    EXPECT_FALSE(p.Store());
    EXPECT_EQ(p.error, "groar.dat: cannot write the lowscore table: cannot replace it: Input/output error");
    EXPECT_EQ(ReadBytes(folder.File()), before);
    EXPECT_EQ(folder.Entries(), 1u);
    EXPECT_EQ(p.table.LowscoreNames[1][1], "ERSTER");
    EXPECT_TRUE(HasUnsavedLowscores(p.table));

    // Meanwhile another game stores its own; then this one's write works again.
    Player other(folder.path);
    other.Win(1, 2, "ANDERER");
    ASSERT_TRUE(other.Store()) << other.error;
    calls.fail = false;
    p.Win(1, 4, "ZWEITER");
    ASSERT_TRUE(p.Store()) << p.error;
    const LowscoreTable file = folder.Table();
    EXPECT_EQ(file.LowscoreNames[1][1], "ANDERER");
    EXPECT_EQ(file.LowscoreNames[1][2], "ERSTER");
    EXPECT_EQ(file.LowscoreNames[1][3], "ZWEITER");
    EXPECT_FALSE(HasUnsavedLowscores(p.table));
}

// Faults before the write: the lock held by another game past the moment
// the game waits, and a file that another program broke meanwhile.
TEST(LowscoreStore, ALockHeldElsewhereOrABrokenFileFailsTheStoreAndChangesNothing) {
    Folder folder;
    Player p(folder.path);
    p.Win(2, 1, "WARTE");
    {
        FileLock stuck;
        std::string error;
        ASSERT_EQ(stuck.Take(folder.File(), error), FileOutcome::Done) << error;
        EXPECT_FALSE(p.Store());
        EXPECT_EQ(p.error, "groar.dat: cannot write the lowscore table: cannot lock it: another game has held it for " +
                               std::to_string(kLockWaitMs) + " ms");
        EXPECT_TRUE(HasUnsavedLowscores(p.table));
    }
    const Bytes whole = ReadBytes(folder.File());
    const Bytes shortened(whole.begin(), whole.begin() + 100);
    WriteBytes(folder.File(), shortened);
    EXPECT_FALSE(p.Store());
    EXPECT_EQ(p.error,
              "groar.dat: cannot write the lowscore table: cannot read it again: the lowscore table is cut short: 100 "
              "bytes, it needs 4208");
    EXPECT_EQ(ReadBytes(folder.File()), shortened);
    EXPECT_TRUE(HasUnsavedLowscores(p.table));
    EXPECT_EQ(p.table.LowscoreNames[2][1], "WARTE");
}

// The run folder removed while the game runs: made again with a table, the
// entry goes into that table; made again empty, the game's table is written
// there whole.
TEST(LowscoreStore, AFolderMadeAgainIsUsedAgain) {
    Folder folder;
    Player p(folder.path);
    p.Win(1, 1, "WIEDER");
    fs::remove_all(folder.path);
    fs::create_directory(folder.path);
    LowscoreTable fresh = Starting();
    fresh.LowscoreNames[9][1] = "NEU";
    WriteBytes(folder.File(), EncodeLowscores(fresh));
    ASSERT_TRUE(p.Store()) << p.error;
    EXPECT_EQ(folder.Table().LowscoreNames[1][1], "WIEDER");
    EXPECT_EQ(folder.Table().LowscoreNames[9][1], "NEU");

    fs::remove_all(folder.path);
    fs::create_directory(folder.path);
    p.Win(1, 1, "LEER");
    ASSERT_TRUE(p.Store()) << p.error;
    EXPECT_TRUE(SameEntries(folder.Table(), p.table));
    EXPECT_EQ(folder.Table().LowscoreNames[1][1], "WIEDER");
    EXPECT_EQ(folder.Table().LowscoreNames[1][2], "LEER");
    EXPECT_FALSE(HasUnsavedLowscores(p.table));
    EXPECT_EQ(folder.Entries(), 1u);
}

// A table longer than 1 MiB is read as usual (its first 4208 bytes), and
// the next store shortens it to the table.
TEST(LowscoreStore, ATableOverOneMebibyteIsReadAndTheNextWriteShortensIt) {
    Folder folder;
    Bytes longer = EncodeLowscores(Starting());
    longer.resize((size_t(1) << 20) + 1, 0x5A);
    WriteBytes(folder.File(), longer);
    Player p(folder.path);
    EXPECT_TRUE(SameEntries(p.table, Starting()));
    p.Win(6, 1, "LANG");
    ASSERT_TRUE(p.Store()) << p.error;
    EXPECT_EQ(ReadBytes(folder.File()).size(), 4208u);
    EXPECT_EQ(folder.Table().LowscoreNames[6][1], "LANG");
}

// Mode and link of the table survive a store; what the machine has to tell
// about a write (here: rewritten in place) is said once a run.
TEST(LowscoreStore, AStoreKeepsModeAndLinkAndTellsAnInPlaceWriteOnce) {
    Folder folder;
    fs::create_directory(folder.path + "/real");
    fs::rename(folder.File(), folder.path + "/real/groar.dat");
    fs::create_symlink("real/groar.dat", folder.File());
    ::chmod((folder.path + "/real/groar.dat").c_str(), 0640);
    Player p(folder.path);
    p.Win(1, 1, "LINK");
    ASSERT_TRUE(p.Store()) << p.error;
    EXPECT_TRUE(fs::is_symlink(folder.File()));
    EXPECT_EQ(folder.Table().LowscoreNames[1][1], "LINK");
    struct stat st {};
    ::stat(folder.File().c_str(), &st);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_TRUE(p.machine.Reports().empty());

    struct NoTemporary : FileCalls {
        int OpenTemporary(int, std::string&) override {
            errno = EACCES;
            return -1;
        }
    } readOnlyFolder;
    Player q(folder.path, readOnlyFolder);
    q.Win(1, 1, "EINS");
    ASSERT_TRUE(q.Store()) << q.error;
    q.Win(1, 1, "ZWEI");
    ASSERT_TRUE(q.Store()) << q.error;
    ASSERT_EQ(q.machine.Reports().size(), 1u);
    EXPECT_EQ(q.machine.Reports()[0],
              "groar.dat: its folder takes no new file, so it is rewritten in place; such a write is not crash-proof");
    EXPECT_EQ(folder.Table().LowscoreNames[1][1], "LINK");
    EXPECT_EQ(folder.Table().LowscoreNames[1][2], "EINS");
    EXPECT_EQ(folder.Table().LowscoreNames[1][3], "ZWEI");
}

}  // namespace
}  // namespace orbitex
