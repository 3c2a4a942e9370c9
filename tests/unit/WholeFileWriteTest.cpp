// SPDX-License-Identifier: GPL-3.0-or-later
// The one write every file of the game goes through: the order of its system
// calls, each of them failing in turn, the file's mode, owner and links kept,
// a folder that takes no new file, temporary files a killed write left, and
// the lock around reading and writing a table.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "AsOrdinaryUser.h"
#include "TestSupport.h"
#include "platform/Files.h"

namespace orbitex {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using test::ReadBytes;
using test::WriteBytes;

// The real calls, each logged by what it did and to what ("fsync temp",
// "rename", "fsync folder"); any one of them can be made to fail once.
class RecordingCalls : public FileCalls {
public:
    std::vector<std::string> log;
    std::string failing;  // the log entry that fails, with `failErrno`
    int failErrno = EIO;

    int OpenTemporary(int folder, std::string& name) override {
        if (Fails("open temp")) return -1;
        const int fd = FileCalls::OpenTemporary(folder, name);
        if (fd >= 0) names_[fd] = "temp";
        return fd;
    }
    int Open(int folder, const std::string& name, int flags, mode_t mode) override {
        const std::string what = (flags & O_DIRECTORY) != 0 ? "folder" : "file";
        if (Fails("open " + what)) return -1;
        const int fd = FileCalls::Open(folder, name, flags, mode);
        if (fd >= 0) names_[fd] = what;
        return fd;
    }
    ssize_t Write(int fd, const uint8_t* data, size_t size) override {
        return Fails("write " + names_[fd]) ? -1 : FileCalls::Write(fd, data, size);
    }
    ssize_t WriteAt(int fd, const uint8_t* data, size_t size, off_t offset) override {
        return Fails("pwrite " + names_[fd]) ? -1 : FileCalls::WriteAt(fd, data, size, offset);
    }
    int Truncate(int fd, off_t size) override { return Fails("ftruncate " + names_[fd]) ? -1 : FileCalls::Truncate(fd, size); }
    int Chown(int fd, uid_t owner, gid_t group) override {
        return Fails("fchown " + names_[fd]) ? -1 : FileCalls::Chown(fd, owner, group);
    }
    int Chmod(int fd, mode_t mode) override { return Fails("fchmod " + names_[fd]) ? -1 : FileCalls::Chmod(fd, mode); }
    int Sync(int fd) override { return Fails("fsync " + names_[fd]) ? -1 : FileCalls::Sync(fd); }
    int Close(int fd) override {
        const std::string what = names_[fd];
        names_.erase(fd);
        // A failed close still releases the descriptor, as the system's does.
        if (Fails("close " + what)) {
            FileCalls::Close(fd);
            return -1;
        }
        return FileCalls::Close(fd);
    }
    int Rename(int folder, const std::string& from, const std::string& to) override {
        return Fails("rename") ? -1 : FileCalls::Rename(folder, from, to);
    }
    int Link(int folder, const std::string& from, const std::string& to) override {
        return Fails("link") ? -1 : FileCalls::Link(folder, from, to);
    }
    int Unlink(int folder, const std::string& name) override { return Fails("unlink") ? -1 : FileCalls::Unlink(folder, name); }
    int Lock(int fd, int operation) override { return Fails("flock " + names_[fd]) ? -1 : FileCalls::Lock(fd, operation); }
    int WriteLock(int fd) override { return Fails("write lock " + names_[fd]) ? -1 : FileCalls::WriteLock(fd); }

private:
    bool Fails(const std::string& what) {
        log.push_back(what);
        if (what != failing) return false;
        failing.clear();
        errno = failErrno;
        return true;
    }
    std::map<int, std::string> names_;
};

struct Folder : test::TempFolder {
    Folder() : TempFolder("orbitex-write") {}
    std::string File() const { return path + "/groar.dat"; }
    // Every entry of the folder but `except`.
    std::vector<std::string> Others(const std::string& except = "groar.dat") const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path))
            if (e.path().filename() != except) names.push_back(e.path().filename());
        return names;
    }
};

mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::lstat(path.c_str(), &st);
    return st.st_mode & 07777;
}

ino_t InodeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_ino;
}

const Bytes kOld(4208, 0x11);
const Bytes kNew(4208, 0x22);

// The calls a write makes, in order: the temporary file is synced before it
// takes the name and the folder after, so a missing sync anywhere fails this.
TEST(WholeFileWrite, CallsComeInTheOrderThatMakesTheWriteDurable) {
    struct Case {
        const char* what;
        bool old;
        WriteMode mode;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"replace", true, WriteMode::Replace,
         {"open temp", "write temp", "fchmod temp", "fsync temp", "close temp", "rename", "open folder", "fsync folder",
          "close folder"}},
        {"a new file", false, WriteMode::Replace,
         {"open temp", "write temp", "fchmod temp", "fsync temp", "close temp", "rename", "open folder", "fsync folder",
          "close folder"}},
        {"create only", false, WriteMode::CreateNew,
         {"open temp", "write temp", "fchmod temp", "fsync temp", "close temp", "link", "unlink", "open folder",
          "fsync folder", "close folder"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        if (c.old) WriteBytes(folder.File(), kOld);
        RecordingCalls calls;
        unsigned notes = kNoteNone;
        std::string error;
        ASSERT_EQ(WriteFileWhole(folder.File(), kNew, c.mode, notes, error, calls), FileOutcome::Done) << error;
        EXPECT_EQ(calls.log, c.calls);
        EXPECT_EQ(notes, kNoteNone);
        EXPECT_EQ(ReadBytes(folder.File()), kNew);
        EXPECT_TRUE(folder.Others().empty());
    }
}

// Each call failing in turn: before the rename the old file stays whole and
// the temporary file goes; after it (the folder's sync) the new file is in
// place whole, and the player is told it may not survive a crash.
TEST(WholeFileWrite, EachFailingCallLeavesOneWholeFileAndNoTemporaryFile) {
    struct Case {
        const char* call;
        FileOutcome result;
        const char* reason;  // in the error, or the note for a write that went through
    };
    const Case cases[] = {
        {"open temp", FileOutcome::Failed, "cannot create a temporary file beside it: Input/output error"},
        {"write temp", FileOutcome::Failed, "cannot write: Input/output error"},
        {"fchmod temp", FileOutcome::Failed, "cannot set its permissions: Input/output error"},
        {"fsync temp", FileOutcome::Failed, "cannot sync: Input/output error"},
        {"close temp", FileOutcome::Failed, "cannot close: Input/output error"},
        {"rename", FileOutcome::Failed, "cannot replace it: Input/output error"},
        {"open folder", FileOutcome::Done, "its folder could not be synced"},
        {"fsync folder", FileOutcome::Done, "its folder could not be synced"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        Folder folder;
        WriteBytes(folder.File(), kOld);
        RecordingCalls calls;
        calls.failing = c.call;
        calls.failErrno = EIO;
        unsigned notes = kNoteNone;
        std::string error;
        EXPECT_EQ(WriteFileWhole(folder.File(), kNew, WriteMode::Replace, notes, error, calls), c.result);
        EXPECT_TRUE(calls.failing.empty()) << "the call was never made";
        if (c.result == FileOutcome::Failed) {
            EXPECT_EQ(error, c.reason);
            EXPECT_EQ(ReadBytes(folder.File()), kOld);
            EXPECT_EQ(notes, kNoteNone);
        } else {
            EXPECT_EQ(ReadBytes(folder.File()), kNew);
            EXPECT_EQ(notes, unsigned(kNoteFolderNotSynced));
            EXPECT_NE(WriteNoteText(notes).find(c.reason), std::string::npos);
        }
        EXPECT_TRUE(folder.Others().empty()) << folder.Others().front();
    }
}

// A disk without room for the new copy (or a quota without it), at whichever
// call that shows: the temporary file goes and the file is rewritten in place,
// which needs no more room than it has, and the player is told it is not
// crash-proof. A new file (nothing to rewrite) fails as any failed write does.
TEST(WholeFileWrite, NoRoomForTheNewCopyGetsTheFileRewrittenInPlace) {
    const struct {
        const char* call;
        int why;
    } cases[] = {
        {"open temp", ENOSPC}, {"write temp", ENOSPC}, {"fsync temp", ENOSPC},
        {"close temp", EDQUOT}, {"write temp", EDQUOT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.call << " " << std::strerror(c.why));
        Folder folder;
        WriteBytes(folder.File(), kOld);
        const ino_t before = InodeOf(folder.File());
        RecordingCalls calls;
        calls.failing = c.call;
        calls.failErrno = c.why;
        unsigned notes = kNoteNone;
        std::string error;
        ASSERT_EQ(WriteFileWhole(folder.File(), kNew, WriteMode::Replace, notes, error, calls), FileOutcome::Done) << error;
        EXPECT_EQ(notes, unsigned(kNoteInPlaceNoRoom));
        EXPECT_NE(WriteNoteText(notes).find("not crash-proof"), std::string::npos);
        EXPECT_EQ(ReadBytes(folder.File()), kNew);
        EXPECT_EQ(InodeOf(folder.File()), before);
        EXPECT_TRUE(folder.Others().empty()) << folder.Others().front();
        const auto tail = std::find(calls.log.begin(), calls.log.end(), "open file");
        EXPECT_EQ(std::vector<std::string>(tail, calls.log.end()),
                  (std::vector<std::string>{"open file", "pwrite file", "fsync file", "close file"}));

        Folder empty;
        RecordingCalls again;
        again.failing = c.call;
        again.failErrno = c.why;
        EXPECT_EQ(WriteFileWhole(empty.File(), kNew, WriteMode::Replace, notes, error, again), FileOutcome::Failed);
        EXPECT_FALSE(fs::exists(empty.File()));
        EXPECT_TRUE(empty.Others(".").empty());
    }
}

// The first-start copy never lands on a table another start made meanwhile,
// and a link that fails leaves nothing behind.
TEST(WholeFileWrite, CreateOnlyNeverReplacesAFile) {
    Folder folder;
    WriteBytes(folder.File(), kOld);
    unsigned notes = kNoteNone;
    std::string error;
    EXPECT_EQ(WriteFileWhole(folder.File(), kNew, WriteMode::CreateNew, notes, error), FileOutcome::Exists);
    EXPECT_EQ(ReadBytes(folder.File()), kOld);

    // Made between the look and the link: the link finds it.
    fs::remove(folder.File());
    struct MadeMeanwhile : RecordingCalls {
        std::string file;
        int Link(int folder, const std::string& from, const std::string& to) override {
            WriteBytes(file, kOld);
            return RecordingCalls::Link(folder, from, to);
        }
    } meanwhile;
    meanwhile.file = folder.File();
    EXPECT_EQ(WriteFileWhole(folder.File(), kNew, WriteMode::CreateNew, notes, error, meanwhile), FileOutcome::Exists);
    EXPECT_EQ(ReadBytes(folder.File()), kOld);
    EXPECT_TRUE(folder.Others().empty());

    fs::remove(folder.File());
    RecordingCalls failing;
    failing.failing = "link";
    EXPECT_EQ(WriteFileWhole(folder.File(), kNew, WriteMode::CreateNew, notes, error, failing), FileOutcome::Failed);
    EXPECT_EQ(error, "cannot put it in place: Input/output error");
    EXPECT_FALSE(fs::exists(folder.File()));
    EXPECT_TRUE(folder.Others().empty());
}

TEST(WholeFileWrite, TheNewFileKeepsTheOldOnesMode) {
    for (const mode_t mode : {0600u, 0640u, 0664u, 0444u, 02755u}) {
        SCOPED_TRACE(mode);
        Folder folder;
        WriteBytes(folder.File(), kOld);
        ::chmod(folder.File().c_str(), mode);
        unsigned notes = kNoteNone;
        std::string error;
        ASSERT_EQ(WriteFileWhole(folder.File(), kNew, WriteMode::Replace, notes, error), FileOutcome::Done) << error;
        EXPECT_EQ(ModeOf(folder.File()), mode);
        EXPECT_EQ(ReadBytes(folder.File()), kNew);
    }
    // A new file gets what the umask leaves, like any file the player makes.
    Folder folder;
    const mode_t mask = ::umask(027);
    unsigned notes = kNoteNone;
    std::string error;
    EXPECT_EQ(WriteFileWhole(folder.File(), kNew, WriteMode::Replace, notes, error), FileOutcome::Done) << error;
    ::umask(mask);
    EXPECT_EQ(ModeOf(folder.File()), 0640u);
}

// Root gives the new file the old one's owner and group; a player who may not
// keeps the group where they belong to it and is told once that the owner
// changed (the group-shared table must not lock the others out silently).
TEST(WholeFileWrite, TheNewFileKeepsTheOwnerWherePermittedAndSaysSoOtherwise) {
    ASSERT_EQ(::geteuid(), 0u) << "giving a file to another user for this test needs root";
    Folder folder;
    WriteBytes(folder.File(), kOld);
    ASSERT_EQ(::chown(folder.File().c_str(), 1, 4), 0);  // daemon, adm
    ::chmod(folder.File().c_str(), 0660);
    unsigned notes = kNoteNone;
    std::string error;
    ASSERT_EQ(WriteFileWhole(folder.File(), kNew, WriteMode::Replace, notes, error), FileOutcome::Done) << error;
    struct stat st {};
    ::stat(folder.File().c_str(), &st);
    EXPECT_EQ(st.st_uid, 1u);
    EXPECT_EQ(st.st_gid, 4u);
    EXPECT_EQ(st.st_mode & 07777, 0660u);
    EXPECT_EQ(notes, kNoteNone);

    // nobody writes a table of daemon's, shared with the group nogroup.
    ::chmod(folder.path.c_str(), 0777);
    ASSERT_EQ(::chown(folder.File().c_str(), 1, test::kNoGroup), 0);
    ::chmod(folder.File().c_str(), 0664);
    const std::string file = folder.File();
    EXPECT_EQ(test::AsOrdinaryUser([&]() -> std::string {
                  unsigned n = kNoteNone;
                  std::string why;
                  if (WriteFileWhole(file, kNew, WriteMode::Replace, n, why) != FileOutcome::Done) return "failed: " + why;
                  if (n != kNoteOwnerNotKept) return "notes " + std::to_string(n);
                  return "";
              }),
              "");
    ::stat(folder.File().c_str(), &st);
    EXPECT_EQ(st.st_uid, test::kNobody);
    EXPECT_EQ(st.st_gid, test::kNoGroup);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
    EXPECT_EQ(ReadBytes(folder.File()), kNew);
    EXPECT_TRUE(folder.Others().empty());
}

// A symbolic link stays a link: the temporary file is made in the folder of
// its final target, which takes the new contents.
TEST(WholeFileWrite, ALinkedFileIsWrittenThroughToItsTarget) {
    Folder folder;
    fs::create_directories(folder.path + "/real");
    fs::create_directories(folder.path + "/game");
    // Folders of the player's own, whatever the umask: a link in a folder its
    // group may write is not followed.
    ::chmod((folder.path + "/game").c_str(), 0755);
    const std::string target = folder.path + "/real/table.dat";
    WriteBytes(target, kOld);
    ::chmod(target.c_str(), 0600);
    struct Case {
        const char* what;
        std::string link;   // what the game's name points to
        std::string hop;    // a link between, if any
    };
    const Case cases[] = {
        {"relative", "../real/table.dat", ""},
        {"absolute", target, ""},
        {"through another link", "hop.dat", "../real/table.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = folder.path + "/game/groar.dat";
        fs::remove(name);
        fs::remove(folder.path + "/game/hop.dat");
        if (!c.hop.empty()) fs::create_symlink(c.hop, folder.path + "/game/hop.dat");
        fs::create_symlink(c.link, name);
        unsigned notes = kNoteNone;
        std::string error;
        std::string resolved;
        ASSERT_TRUE(WriteTarget(name, resolved, error)) << error;
        EXPECT_EQ(fs::canonical(resolved), fs::canonical(target));
        const Bytes bytes(4208, uint8_t(c.what[0]));
        ASSERT_EQ(WriteFileWhole(name, bytes, WriteMode::Replace, notes, error), FileOutcome::Done) << error;
        EXPECT_TRUE(fs::is_symlink(name));
        EXPECT_EQ(fs::read_symlink(name), c.link);
        EXPECT_EQ(ReadBytes(target), bytes);
        EXPECT_EQ(ModeOf(target), 0600u);
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path + "/real"), fs::directory_iterator()), 1);
    }
    // A loop of links is refused, and nothing is written.
    const std::string a = folder.path + "/game/a", b = folder.path + "/game/b";
    fs::create_symlink("b", a);
    fs::create_symlink("a", b);
    unsigned notes = kNoteNone;
    std::string error;
    EXPECT_EQ(WriteFileWhole(a, kNew, WriteMode::Replace, notes, error), FileOutcome::Failed);
    EXPECT_EQ(error, "cannot follow its links: Too many levels of symbolic links");
}

// A folder that takes no new file beside a file that can be written: the file
// is rewritten in place, cut to its new length and synced, and that is said.
TEST(WholeFileWrite, AFolderThatTakesNoNewFileGetsTheFileRewrittenInPlace) {
    Folder folder;
    Bytes longer(1 << 20, 0x33);  // a longer file is cut to the new contents
    WriteBytes(folder.File(), longer);
    RecordingCalls calls;
    calls.failing = "open temp";
    calls.failErrno = EACCES;
    const ino_t before = InodeOf(folder.File());
    unsigned notes = kNoteNone;
    std::string error;
    ASSERT_EQ(WriteFileWhole(folder.File(), kNew, WriteMode::Replace, notes, error, calls), FileOutcome::Done) << error;
    EXPECT_EQ(calls.log, (std::vector<std::string>{"open temp", "open file", "pwrite file", "ftruncate file", "fsync file",
                                                   "close file"}));
    EXPECT_EQ(notes, unsigned(kNoteInPlace));
    EXPECT_EQ(ReadBytes(folder.File()), kNew);
    EXPECT_EQ(InodeOf(folder.File()), before);

    // For real: a read-only folder, as a player who cannot write there.
    ::chmod(folder.path.c_str(), 0777);
    WriteBytes(folder.File(), kOld);
    ::chown(folder.File().c_str(), test::kNobody, test::kNoGroup);
    ::chown(folder.path.c_str(), test::kNobody, test::kNoGroup);
    ::chmod(folder.path.c_str(), 0555);
    const std::string file = folder.File();
    EXPECT_EQ(test::AsOrdinaryUser([&]() -> std::string {
                  unsigned n = kNoteNone;
                  std::string why;
                  if (WriteFileWhole(file, kNew, WriteMode::Replace, n, why) != FileOutcome::Done) return "failed: " + why;
                  return n == kNoteInPlace ? "" : "notes " + std::to_string(n);
              }),
              "");
    EXPECT_EQ(ReadBytes(folder.File()), kNew);
    // And with the file read-only too, nothing can be written: said as such.
    ::chmod(folder.File().c_str(), 0444);
    EXPECT_EQ(test::AsOrdinaryUser([&]() -> std::string {
                  unsigned n = kNoteNone;
                  std::string why;
                  if (WriteFileWhole(file, kOld, WriteMode::Replace, n, why) != FileOutcome::Failed) return "written";
                  return why == "cannot create a temporary file beside it: Permission denied, nor can the file itself "
                                "be opened for writing: Permission denied"
                             ? ""
                             : why;
              }),
              "");
    ::chmod(folder.path.c_str(), 0700);
    EXPECT_EQ(ReadBytes(folder.File()), kNew);
    EXPECT_TRUE(folder.Others().empty());
}

// A failing call of the in-place write says so, and that the file may be damaged.
TEST(WholeFileWrite, AFailedRewriteInPlaceSaysTheFileMayBeDamaged) {
    const struct {
        const char* call;
        const char* error;
    } cases[] = {
        {"open file", "nor can the file itself be opened for writing: Input/output error"},
        {"pwrite file", "cannot rewrite it in place, and it may be damaged: Input/output error"},
        {"fsync file", "cannot sync it: Input/output error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        Folder folder;
        WriteBytes(folder.File(), kOld);
        struct NoTemporary : RecordingCalls {
            int OpenTemporary(int, std::string&) override {
                errno = EROFS;
                return -1;
            }
        } calls;
        calls.failing = c.call;
        unsigned notes = kNoteNone;
        std::string error;
        EXPECT_EQ(WriteFileWhole(folder.File(), kNew, WriteMode::Replace, notes, error, calls), FileOutcome::Failed);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(notes, kNoteNone);
        EXPECT_TRUE(folder.Others().empty());
    }
}

// What a killed write leaves is removed at the next start once it is a few
// seconds old; a younger one may be another game's write under way.
TEST(WholeFileWrite, StaleTemporaryFilesAreRemovedAndFreshOnesLeft) {
    Folder folder;
    WriteBytes(folder.File(), kOld);
    const auto aged = [&](const std::string& name, int seconds, bool folderToo = false) {
        const std::string path = folder.path + "/" + name;
        if (folderToo) fs::create_directory(path);
        else WriteBytes(path, kOld);
        fs::last_write_time(path, fs::last_write_time(path) - std::chrono::seconds(seconds));
    };
    aged("groar.dat.a1B2c3", 60);
    aged("groar.dat.XyZ789", 6);
    aged("groar.dat.fresh1", 0);      // young: a write under way
    aged("groar.dat.Qq1234", 2);      // younger than the few seconds
    aged("groar.dat.old000", 60, true);  // a folder is nobody's temporary file
    aged("groar.dat.toolong", 60);    // not a name mkstemp makes
    aged("groar.dat.bak", 60);
    aged("other.dat.abcdef", 60);
    aged("groar.dat.ab-cde", 60);
    EXPECT_EQ(RemoveStaleTemporaries(folder.File(), 5), 2);
    std::vector<std::string> left = folder.Others();
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"groar.dat.Qq1234", "groar.dat.ab-cde", "groar.dat.bak", "groar.dat.fresh1",
                                              "groar.dat.old000", "groar.dat.toolong", "other.dat.abcdef"}));

    // Beside a linked table, its target's folder is the one tidied.
    Folder elsewhere;
    WriteBytes(elsewhere.File(), kOld);
    const std::string stale = elsewhere.File() + ".k1LLed";
    WriteBytes(stale, kOld);
    fs::last_write_time(stale, fs::last_write_time(stale) - std::chrono::seconds(60));
    fs::remove(folder.File());
    fs::create_symlink(elsewhere.File(), folder.File());
    EXPECT_EQ(RemoveStaleTemporaries(folder.File(), 5), 1);
    EXPECT_FALSE(fs::exists(stale));
}

// The lock around reading and writing a table: a second taker waits a moment,
// then gives up; a lock whose file was replaced meanwhile is taken again on
// the new file.
TEST(FileLock, ASecondTakerWaitsAMomentAndAReplacedFileIsLockedAnew) {
    Folder folder;
    WriteBytes(folder.File(), kOld);
    FileLock first, second;
    std::string error;
    ASSERT_EQ(first.Take(folder.File(), error), FileOutcome::Done) << error;
    EXPECT_EQ(second.Take(folder.File(), error, 50), FileOutcome::Failed);
    EXPECT_EQ(error, "cannot lock it: another game has held it for 50 ms");
    first.Release();
    EXPECT_EQ(second.Take(folder.File(), error, 50), FileOutcome::Done) << error;
    second.Release();

    // The second taker opens the old file, the holder renames a new one over
    // it and lets go: the second ends up holding the new file.
    ASSERT_EQ(first.Take(folder.File(), error), FileOutcome::Done) << error;
    FileOutcome taken = FileOutcome::Failed;
    std::string why;
    std::thread waiter([&] { taken = second.Take(folder.File(), why, 5000); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    unsigned notes = kNoteNone;
    ASSERT_EQ(WriteFileWhole(folder.File(), kNew, WriteMode::Replace, notes, error), FileOutcome::Done) << error;
    first.Release();
    waiter.join();
    ASSERT_EQ(taken, FileOutcome::Done) << why;
    FileLock third;
    EXPECT_EQ(third.Take(folder.File(), error, 0), FileOutcome::Failed) << "the second does not hold the new file";
    second.Release();
    EXPECT_EQ(third.Take(folder.File(), error, 0), FileOutcome::Done) << error;

    // No file: nothing is made.
    FileLock none;
    EXPECT_EQ(none.Take(folder.path + "/missing.dat", error), FileOutcome::Missing);
    EXPECT_FALSE(fs::exists(folder.path + "/missing.dat"));
    EXPECT_EQ(none.Take(folder.path, error), FileOutcome::Failed);
    EXPECT_EQ(error, "cannot lock it: not a regular file");
}

// The reader of the table takes the start of a file of any length, and only
// regular files.
TEST(ReadFileStart, TakesTheStartOfAFileOfAnyLength) {
    Folder folder;
    Bytes big((1 << 20) + 1, 0x44);
    big[0] = 1;
    WriteBytes(folder.File(), big);
    Bytes bytes;
    std::string error;
    ASSERT_TRUE(ReadFileStart(folder.File(), 4208, bytes, error)) << error;
    EXPECT_EQ(bytes, Bytes(big.begin(), big.begin() + 4208));
    ASSERT_TRUE(ReadFileStart(folder.File(), 1 << 22, bytes, error)) << error;
    EXPECT_EQ(bytes, big);
    EXPECT_FALSE(ReadFileStart("/dev/zero", 4208, bytes, error));
    EXPECT_EQ(error, "not a regular file");
    ASSERT_EQ(::mkfifo((folder.path + "/pipe").c_str(), 0600), 0);
    EXPECT_FALSE(ReadFileStart(folder.path + "/pipe", 4208, bytes, error));
    EXPECT_EQ(error, "not a regular file");
}

}  // namespace
}  // namespace orbitex
