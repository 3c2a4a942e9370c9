// SPDX-License-Identifier: GPL-3.0-or-later
// Where an installed game finds its pictures and keeps its lowscores, and the
// first start that copies the starting table.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AsOrdinaryUser.h"
#include "platform/DataPaths.h"
#include "sheets/LowscoreRecord.h"

namespace orbitex {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A fresh folder of its own, removed afterwards.
class Scratch {
public:
    // mkdtemp overwrites the six X's in place, so the pattern must be a writable string and not a
    // literal. The pointer it returns points into that local string, and path_ takes its copy
    // before the string goes away.
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "orbitex-paths-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    // Owner permissions are put back on the top folder first, because a folder that may not be
    // listed or written cannot be emptied. Only the top one is changed: a locked folder further
    // down can still be removed while it is empty. Both calls take an error_code, so a failed
    // removal does not throw out of the destructor.
    ~Scratch() {
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(path_, ec);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// Makes the folders above the file as needed, with modes that follow the current umask. An
// existing file is cut to nothing before the new bytes go in, so a shorter content leaves no tail
// of the old one.
void Write(const std::string& path, const Bytes& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A file that cannot be opened reads as no bytes at all, so a missing file shows up as a failed
// comparison and not as an exception.
Bytes Read(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

// Drops the file type bits and keeps the permission, set-id and sticky bits. If stat fails, the
// test is marked as failed but goes on with mode 0, since st starts zeroed.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Byte i is i * 7 modulo 256, so byte 36 is 252 and byte 37 wraps to 3. As 7 is odd, the pattern
// repeats only after 256 bytes, and a copy shifted by less than that would not compare equal.
Bytes StartingTable() {
    Bytes b(sheets::kLowscoreFileSize);
    for (size_t i = 0; i < b.size(); ++i) b[i] = uint8_t(i * 7);
    return b;
}

// An absolute XDG_DATA_HOME wins, then .local/share below an absolute HOME, and with neither the
// answer is the empty string. The result is tidied as text: /a/../data/./x becomes /data/x before
// orbitex is added.
TEST(LowscoreFolder, FollowsTheXdgRules) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        const char* folder;
    };
    const Case cases[] = {
        {"/data", "/home/kim", "/data/orbitex"},
        {"/data/", "/home/kim", "/data/orbitex"},
        {"/a/../data/./x", "/home/kim", "/data/x/orbitex"},
        {nullptr, "/home/kim", "/home/kim/.local/share/orbitex"},
        {"", "/home/kim", "/home/kim/.local/share/orbitex"},  // empty counts as unset
        {"data", "/home/kim", "/home/kim/.local/share/orbitex"},  // relative: ignored
        {"./data", "/home/kim/", "/home/kim/.local/share/orbitex"},
        {"~/data", "/home/kim", "/home/kim/.local/share/orbitex"},  // no shell expands it
        {nullptr, "/", "/.local/share/orbitex"},
        {"/data", nullptr, "/data/orbitex"},
        {nullptr, nullptr, ""},
        {"", "", ""},
        {"data", "home/kim", ""},
    };
    // The expected folder is a C string but the comparison is by content, because the other side
    // is a std::string. Null pointers are replaced before printing, since streaming a null char
    // pointer is undefined.
    for (const Case& c : cases)
        EXPECT_EQ(LowscoreFolder(c.xdgDataHome, c.home), c.folder)
            << "XDG_DATA_HOME=" << (c.xdgDataHome ? c.xdgDataHome : "(unset)")
            << " HOME=" << (c.home ? c.home : "(unset)");
}

// The program's file name is dropped, the relative path is joined to what is left, and the dots
// are resolved: /usr/games/orbitex with ../share/games/orbitex gives
// /usr/games/../share/games/orbitex, which is /usr/share/games/orbitex. A trailing slash does not
// survive, and a step above the root stays at the root.
TEST(DataFolderBeside, IsFoundFromTheProgramsOwnFolder) {
    struct Case {
        const char* program;
        const char* relative;
        const char* folder;
    };
    const Case cases[] = {
        {"/usr/games/orbitex", "../share/games/orbitex", "/usr/share/games/orbitex"},
        {"/usr/bin/orbitex", "../share/orbitex", "/usr/share/orbitex"},
        {"/usr/local/games/orbitex", "../share/games/orbitex", "/usr/local/share/games/orbitex"},
        {"/home/kim/moved/prefix/games/orbitex", "../share/games/orbitex", "/home/kim/moved/prefix/share/games/orbitex"},
        {"/opt/orbitex/orbitex", "data", "/opt/orbitex/data"},
        {"/opt/orbitex/orbitex", "data/", "/opt/orbitex/data"},
        {"/orbitex", "../share/orbitex", "/share/orbitex"},  // nothing above the root
    };
    for (const Case& c : cases) EXPECT_EQ(DataFolderBeside(c.program, c.relative), c.folder) << c.program;
}

// One non-empty value among the three is enough, whatever the other two hold. The value is taken
// at its word: nothing here runs a display called :99 or wayland-1.
TEST(HaveDisplay, NeedsXWaylandOrAChosenDriver) {
    struct Case {
        const char* display;
        const char* wayland;
        const char* driver;
        bool have;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, false},
        {"", "", "", false},  // set but empty names nothing
        {":0", nullptr, nullptr, true},
        {nullptr, "wayland-0", nullptr, true},
        {nullptr, nullptr, "kmsdrm", true},
        {nullptr, nullptr, "offscreen", true},
        {"", "wayland-1", "", true},
        {":99", "", nullptr, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HaveDisplay(c.display, c.wayland, c.driver), c.have)
            << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-") << " " << (c.driver ? c.driver : "-");
}

TEST(GameFiles, ARunFolderUsesEveryPathAsGiven) {
    // The fields are filled by position: whether the game is installed, its data folder, its
    // lowscore file. With the first one false, neither a path nor the path at the head of a
    // message is rewritten.
    const GameFiles run{false, "", "groar.dat"};
    for (const char* path : {"res/hgs/hg3.bmp", "groar.dat", "res/orbitex.bmp"}) EXPECT_EQ(run.Locate(path), path);
    for (const char* message : {"groar.dat: cannot write the lowscore table: No space left on device",
                                "res/hgs/hg3.bmp: truncated", "anything: else"})
        EXPECT_EQ(run.LocateMessage(message), message);
}

TEST(GameFiles, AnInstalledGameLocatesPicturesAndLowscores) {
    const GameFiles installed{true, "/usr/share/games/orbitex", "/home/kim/.local/share/orbitex/groar.dat"};
    struct Case {
        const char* given;
        const char* located;
    };
    // The two kinds of file are placed differently. A picture keeps its whole relative path, res/
    // included, below the data folder, while groar.dat is replaced outright by the full path of
    // the lowscore file.
    const Case paths[] = {
        {"res/hgs/hg3.bmp", "/usr/share/games/orbitex/res/hgs/hg3.bmp"},
        {"res/orbitex.bmp", "/usr/share/games/orbitex/res/orbitex.bmp"},
        {"groar.dat", "/home/kim/.local/share/orbitex/groar.dat"},
    };
    for (const Case& c : paths) EXPECT_EQ(installed.Locate(c.given), c.located);
    // The name is what stands before the first colon, and the rest is kept as it is, later colons
    // included, as in the message about record 3. The name must match whole, so groar.dat.bak is
    // no match, and a bare groar.dat without a colon is not a message about the file.
    const Case messages[] = {
        {"res/felder/alle3D2.bmp: not a BMP file", "/usr/share/games/orbitex/res/felder/alle3D2.bmp: not a BMP file"},
        {"groar.dat: cannot write the lowscore table: Permission denied; the new entry is kept",
         "/home/kim/.local/share/orbitex/groar.dat: cannot write the lowscore table: Permission denied; the new entry is kept"},
        {"groar.dat: record 3 (row 1, place 4): bad", "/home/kim/.local/share/orbitex/groar.dat: record 3 (row 1, place 4): bad"},
        // Only a message that begins with one of the game's files is changed.
        {"groar.dat.bak: x", "groar.dat.bak: x"},
        {"the sound: off", "the sound: off"},
        {"groar.dat", "groar.dat"},
        {"", ""},
    };
    for (const Case& c : messages) EXPECT_EQ(installed.LocateMessage(c.given), c.located);
}

// An installed game's files inside a scratch folder: data/ as installed, the
// lowscores somewhere below home/.
struct Installed {
    // Everything the paths in files point to lies in this folder and is removed with it, so they
    // are good only as long as the Installed object lives.
    Scratch scratch;
    GameFiles files;

    // The folder is given relative to the scratch folder. It is deliberately not created here, and
    // neither is the starting table: each test writes the table it needs, and PrepareLowscores has
    // to make the lowscore folders itself.
    explicit Installed(const std::string& lowscoreFolder = "home/.local/share/orbitex") {
        files = GameFiles{true, scratch.Path() + "/data", scratch.Path() + "/" + lowscoreFolder + "/groar.dat"};
        fs::create_directories(files.dataFolder + "/res");
    }
};

TEST(PrepareLowscores, TheFirstStartCopiesTheStartingTableIntoPrivateFolders) {
    Installed game;
    Write(game.files.dataFolder + "/groar.dat", StartingTable());
    // The umask belongs to the whole process, so it is fixed for this one call and then put back.
    // With 022 a file asked for as 0666 ends up as 0644, the mode expected below. The call is
    // checked with EXPECT, since an ASSERT that failed would leave before the mask is restored.
    const mode_t mask = ::umask(022);
    std::string error;
    EXPECT_TRUE(PrepareLowscores(game.files, error)) << error;
    ::umask(mask);
    EXPECT_EQ(Read(game.files.lowscoreFile), StartingTable());
    // Each folder made on the way must be private, not just the last. Under this umask an ordinary
    // 0777 request would give 0755, so 0700 has to be asked for.
    for (const char* made : {"/home", "/home/.local", "/home/.local/share", "/home/.local/share/orbitex"})
        EXPECT_EQ(ModeOf(game.scratch.Path() + made), 0700u) << made;
    EXPECT_EQ(ModeOf(game.files.lowscoreFile), 0644u);
    // Nothing but the table is left in its folder.
    int entries = 0;
    for (const auto& e : fs::directory_iterator(fs::path(game.files.lowscoreFile).parent_path())) {
        ++entries;
        EXPECT_EQ(e.path().filename(), "groar.dat");
    }
    // The loop checks nothing in an empty folder, so the count is what proves that the table is
    // there.
    EXPECT_EQ(entries, 1);
}

TEST(PrepareLowscores, ATableAlreadyThereIsThePlayersAndStays) {
    Installed game;
    Write(game.files.dataFolder + "/groar.dat", StartingTable());
    // The right size but other bytes than the starting table, so that an overwritten file would be
    // noticed.
    const Bytes players(sheets::kLowscoreFileSize, 3);
    Write(game.files.lowscoreFile, players);
    ::chmod(fs::path(game.files.lowscoreFile).parent_path().c_str(), 0755);
    std::string error;
    EXPECT_TRUE(PrepareLowscores(game.files, error)) << error;
    EXPECT_EQ(Read(game.files.lowscoreFile), players);
    // 0755 is not the 0700 that a newly made folder gets, so tightening an existing folder would
    // fail here.
    EXPECT_EQ(ModeOf(fs::path(game.files.lowscoreFile).parent_path()), 0755u) << "an existing folder keeps its mode";

    // Even a broken one: the start reads it and names its fault.
    const Bytes broken{1, 2, 3};
    Write(game.files.lowscoreFile, broken);
    // Three bytes still count as a table: its presence decides, and the size is checked for the
    // starting table alone.
    EXPECT_TRUE(PrepareLowscores(game.files, error)) << error;
    EXPECT_EQ(Read(game.files.lowscoreFile), broken);
}

TEST(PrepareLowscores, ABadStartingTableIsNotCopied) {
    struct Case {
        const char* name;
        bool present;
        size_t size;
        const char* fault;
    };
    // One byte too few and one too many pin the check to the exact size. The number 4208 is
    // written out in the expected texts, so they must change together with kLowscoreFileSize.
    const Case cases[] = {
        {"missing", false, 0, "cannot read the starting lowscore table: No such file or directory"},
        {"short", true, 4207, "the starting lowscore table holds 4207 bytes, not 4208"},
        {"long", true, 4209, "the starting lowscore table holds 4209 bytes, not 4208"},
        {"empty", true, 0, "the starting lowscore table holds 0 bytes, not 4208"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that no table from the case before can be found.
        Installed game;
        if (c.present) Write(game.files.dataFolder + "/groar.dat", Bytes(c.size, 9));
        std::string error;
        EXPECT_FALSE(PrepareLowscores(game.files, error)) << c.name;
        EXPECT_EQ(error, game.files.dataFolder + "/groar.dat: " + c.fault) << c.name;
        // This covers the table only, not whether the folders above it were made.
        EXPECT_FALSE(fs::exists(game.files.lowscoreFile)) << c.name;
    }
}

TEST(PrepareLowscores, AFolderThatCannotBeMadeIsNamed) {
    Installed game("home/.local/share/orbitex");
    Write(game.files.dataFolder + "/groar.dat", StartingTable());
    Write(game.scratch.Path() + "/home/.local", {1});  // a file where a folder belongs
    std::string error;
    EXPECT_FALSE(PrepareLowscores(game.files, error));
    // The folder named is the one that stood in the way, .local, and not the orbitex folder two
    // levels below it.
    EXPECT_EQ(error, game.scratch.Path() + "/home/.local: cannot make the folder for the lowscores: Not a directory");

    // As an ordinary user: root makes folders anywhere.
    Installed locked("locked/orbitex");
    Write(locked.files.dataFolder + "/groar.dat", StartingTable());
    // The parent exists and is then set to 0500, which lets its owner list and enter it but add
    // nothing, so making orbitex inside it is the step that fails.
    fs::create_directories(locked.scratch.Path() + "/locked");
    ::chmod((locked.scratch.Path() + "/locked").c_str(), 0500);
    // The lambda reports through its returned text, empty when all went as expected, and the
    // comparison after the call judges it.
    const std::string problem = test::AsOrdinaryUser(
        [&] {
            std::string why;
            if (PrepareLowscores(locked.files, why)) return std::string("the folder was made");
            const std::string expected =
                locked.scratch.Path() + "/locked/orbitex: cannot make the folder for the lowscores: Permission denied";
            return why == expected ? std::string() : "the fault reads: " + why;
        },
        {locked.scratch.Path()});
    EXPECT_EQ(problem, "");
}

TEST(PrepareLowscores, ARunFolderIsLeftAlone) {
    Scratch scratch;
    // The lowscore folder does not exist, yet the call succeeds and makes nothing, because the
    // game is not installed.
    const GameFiles run{false, "", scratch.Path() + "/nowhere/groar.dat"};
    std::string error;
    EXPECT_TRUE(PrepareLowscores(run, error)) << error;
    EXPECT_FALSE(fs::exists(scratch.Path() + "/nowhere"));
}

// The decision in a run folder: res/ and groar.dat there win, whatever the
// environment says.
TEST(ChooseGameFiles, ARunFolderKeepsItsOwnFiles) {
    Scratch scratch;
    fs::create_directories(scratch.Path() + "/res");
    Write(scratch.Path() + "/groar.dat", StartingTable());
    // The current folder belongs to the whole process. It is put back before the first ASSERT, so
    // that a failure cannot leave later tests standing in a folder that has been removed.
    const fs::path before = fs::current_path();
    fs::current_path(scratch.Path());
    ::setenv("XDG_DATA_HOME", (scratch.Path() + "/xdg").c_str(), 1);
    GameFiles files;
    std::string error;
    const bool chosen = ChooseGameFiles(files, error);
    // Takes no argument, so it has to be asked while the scratch folder is still the current one.
    const std::string described = DescribeLowscoreFile();
    fs::current_path(before);
    ASSERT_TRUE(chosen) << error;
    EXPECT_FALSE(files.installed);
    // The table by its absolute path, so a run folder made again is found again.
    EXPECT_EQ(files.Locate("groar.dat"), fs::canonical(scratch.Path()).string() + "/groar.dat");
    // Pictures keep their relative path, unlike the table, so they are found only while the run
    // folder is the current one.
    EXPECT_EQ(files.Locate("res/hgs/hg3.bmp"), "res/hgs/hg3.bmp");
    EXPECT_EQ(described, fs::canonical(scratch.Path()).string() + "/groar.dat");
    EXPECT_FALSE(fs::exists(scratch.Path() + "/xdg"));
}

// A start with no pictures anywhere names every place it looked and a way to
// start it that works.
TEST(DescribeMissingData, NamesWhereItLookedAndHowToStart) {
    struct Case {
        // Filled by position: the folder the game was started in, whether groar.dat is there, the
        // program, the folder for installed data, and the build's run folder. With a run folder
        // the advice is a command to copy, otherwise a general hint.
        DataSearch search;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {{"/tmp", false, "/b/orbitex", "/b/share/games/orbitex", "/b/run"},
         {"it finds no game data.",
          "  It looks in the folder it is started in for res/ and groar.dat: /tmp holds neither.",
          "  It looks for an installed game's data in /b/share/games/orbitex: not there.",
          "Start it in its build's run folder:", "  cd /b/run && /b/orbitex"}},
        {{"/home/kim", true, "/usr/games/orbitex", "/usr/share/games/orbitex", ""},
         {"it finds no game data.",
          "  It looks in the folder it is started in for res/ and groar.dat: /home/kim holds groar.dat but no res/.",
          "  It looks for an installed game's data in /usr/share/games/orbitex: not there.",
          "Start it in the folder that holds res/ and groar.dat (a build's run/ folder, where",
          "./scripts/run starts it), or install it (see the README)."}},
        {{"", false, "", "", ""},
         {"it finds no game data.",
          "  It looks in the folder it is started in for res/ and groar.dat: the current folder holds neither.",
          "  Where an installed game's data would be it cannot tell: the system does not say where the program is.",
          "Start it in the folder that holds res/ and groar.dat (a build's run/ folder, where",
          "./scripts/run starts it), or install it (see the README)."}},
    };
    for (const Case& c : cases) {
        std::string expected;
        // Puts a newline between lines but none before the first or after the last, so the lines
        // "a" and "b" give "a\nb".
        for (const std::string& line : c.lines) expected += (expected.empty() ? "" : "\n") + line;
        EXPECT_EQ(DescribeMissingData(c.search), expected);
    }
}

// A folder without res/ lacks the game's data, and so does one whose res/ is
// empty or cannot be read; a run folder without groar.dat is left to the
// table's own message.
TEST(HaveGameData, ResHereOrAnInstalledGame) {
    Scratch scratch;
    const fs::path before = fs::current_path();
    fs::current_path(scratch.Path());
    GameFiles run{false, "", "groar.dat"};
    std::string message;
    // The calls depend on the current folder and on what is in it at that moment, so the order of
    // these steps matters. Each result and message is kept and checked only after the old folder
    // is back; the message is copied each time because the next call may replace it.
    const bool withoutAnything = HaveGameData(run, message);
    const std::string withoutAnythingSays = message;
    Write(scratch.Path() + "/groar.dat", StartingTable());
    const bool withTableOnly = HaveGameData(run, message);
    const std::string withTableOnlySays = message;
    fs::create_directories(scratch.Path() + "/data/res");
    // The file holds no picture data, so the check can only be looking for an entry in res/, not
    // at its contents.
    Write(scratch.Path() + "/data/res/a.bmp", StartingTable());
    // The lowscore file named here does not exist, and the game's data still counts as present.
    const bool installed = HaveGameData(GameFiles{true, scratch.Path() + "/data", "/nowhere/groar.dat"}, message);
    const bool installedNowhere = HaveGameData(GameFiles{true, "/nowhere", "/nowhere/groar.dat"}, message);
    const std::string installedNowhereSays = message;
    fs::create_directories(scratch.Path() + "/res");
    // With the table gone, the next two calls show that it is the pictures that decide.
    fs::remove(scratch.Path() + "/groar.dat");
    const bool withEmptyPictures = HaveGameData(run, message);
    const std::string withEmptyPicturesSays = message;
    Write(scratch.Path() + "/res/a.bmp", StartingTable());
    // Clears the text of the last failure, so that an empty message afterwards shows that success
    // writes none.
    message.clear();
    const bool withPicturesOnly = HaveGameData(run, message);
    fs::current_path(before);

    EXPECT_FALSE(withoutAnything);
    const std::string here = fs::canonical(scratch.Path()).string();
    // Only this part is compared, since other lines of the message depend on where the test
    // program lies.
    EXPECT_NE(withoutAnythingSays.find(": " + here + " holds neither."), std::string::npos) << withoutAnythingSays;
    // No run folder beside this test program (the game's own is checked by tests/window/cli_test.sh).
    EXPECT_NE(withoutAnythingSays.find("Start it in the folder that holds res/ and groar.dat"), std::string::npos)
        << withoutAnythingSays;
    EXPECT_FALSE(withTableOnly);
    EXPECT_NE(withTableOnlySays.find(" holds groar.dat but no res/."), std::string::npos) << withTableOnlySays;
    EXPECT_TRUE(installed);
    // A res/ that cannot be read, or holds nothing, is one line.
    EXPECT_FALSE(installedNowhere);
    // An installed game gets the one fault with its full path, and not the long account of where
    // it looked.
    EXPECT_EQ(installedNowhereSays, "/nowhere/res/: cannot read the folder of the game's pictures: No such file or directory");
    EXPECT_FALSE(withEmptyPictures);
    EXPECT_EQ(withEmptyPicturesSays, "res/: none of the game's pictures is there (the folder is empty)");
    EXPECT_TRUE(withPicturesOnly);
    EXPECT_TRUE(message.empty());
}

}  // namespace
}  // namespace orbitex
