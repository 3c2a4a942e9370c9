// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads, locks and writes of files on a POSIX file system, shared by the SDL
// and the headless machines. Every file the game writes goes through
// WriteFileWhole, and every system call that changes a file goes through
// FileCalls, so that a test can fail any one of them and check their order.
//
// No write ever follows a symbolic link it did not mean to: a path is walked
// folder by folder from open descriptors, and a link is followed only where it
// lies in a folder that no one but the player (or root) can change; the file
// is made, renamed and locked relative to its folder's descriptor, never by a
// path looked up again.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/Machine.h"

namespace orbitex {

// No file the game reads as data comes near this size ("groar.dat" has 4208
// bytes); a larger one is refused before it can fill the memory.
constexpr size_t kMaxDataFileBytes = size_t(1) << 20;

// How long a game waits for another to finish with a file it holds locked.
// A real write of the table (two syncs) takes a few milliseconds, and some
// tenths of a second on a busy disk; beyond this the holder is stuck.
constexpr int kLockWaitMs = 3000;

// The system calls that create, change, lock or remove files, each relative to
// an open folder. The game uses SystemFileCalls(); a test derives its own to
// fail or record single calls. Each returns what the system call returns,
// with errno set on failure.
class FileCalls {
public:
    virtual ~FileCalls() = default;
    // A new file only this user may read, in `folder`, named from `name`
    // (ending in XXXXXX, which is replaced by the name taken), open for writing.
    virtual int OpenTemporary(int folder, std::string& name);
    // openat of `name` in `folder`; a symbolic link there is never followed.
    virtual int Open(int folder, const std::string& name, int flags, mode_t mode = 0);
    virtual ssize_t Write(int fd, const uint8_t* data, size_t size);
    virtual ssize_t WriteAt(int fd, const uint8_t* data, size_t size, off_t offset);
    virtual int Truncate(int fd, off_t size);
    virtual int Chown(int fd, uid_t owner, gid_t group);
    virtual int Chmod(int fd, mode_t mode);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int Rename(int folder, const std::string& from, const std::string& to);  // renameat within `folder`
    virtual int Link(int folder, const std::string& from, const std::string& to);    // linkat within `folder`
    virtual int Unlink(int folder, const std::string& name);                         // unlinkat
    virtual int Lock(int fd, int operation);                                         // flock
    // A write lock on all of the file open for writing at `fd`, without waiting.
    virtual int WriteLock(int fd);
};

FileCalls& SystemFileCalls();

// Reads the regular file at `path` whole, in one read of at most `limit` bytes.
// Anything else (missing, a folder, a pipe, a device, unreadable, larger than
// `limit`) gives false and a reason. Nothing but a regular file is ever opened,
// so a pipe cannot hang the caller and a device cannot fill the memory.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error,
                   size_t limit = kMaxDataFileBytes);

// Reads at most the first `most` bytes of the regular file at `path`, however
// long it is. The same refusals as ReadWholeFile otherwise.
bool ReadFileStart(const std::string& path, size_t most, std::vector<uint8_t>& bytes, std::string& error);

// What a file is to the game, which decides the links a write follows and
// whose file it may replace.
enum class FileKind {
    // A file the game keeps ("groar.dat", and any other it keeps between runs):
    // a symbolic link at its name is followed, to the file it finally leads
    // to, where the link lies in a folder no one else can change; in any other
    // folder the write is refused. The new file keeps the old one's owner,
    // group and mode.
    Kept,
    // A file the player asked for (a record, the replay tool's dumps and
    // shots): a new file, or a regular file of the player's own replaced;
    // never through a symbolic link at its name, never a pipe, a device or a
    // folder, never another user's file.
    Output,
};

// Whether the existing file at `path` can be opened for reading and writing,
// reached as a write of a kept file reaches it: it is opened so and closed at
// once, never created, emptied or changed. False with a reason otherwise.
bool CheckReadWrite(const std::string& path, std::string& error);

// The file a write to `path` of `kind` changes: `path` itself, or where the
// symbolic links at `path` finally lead (a link to a link is followed too),
// so that a link stays a link and its target takes the new contents. False
// with the reason the write would give when it may not be written.
bool WriteTarget(const std::string& path, std::string& target, std::string& error, FileKind kind = FileKind::Kept);

// What a write to `path` of `kind` would find at its target, looked at from
// the target's folder, open (not by its path again): Done with `st` (never a
// link), Missing when nothing is there, Failed with the reason the write
// would give when it may not be written.
FileOutcome InspectTarget(const std::string& path, FileKind kind, struct stat& st, std::string& error);

// How WriteFileWhole puts the new file in place.
enum class WriteMode {
    Replace,    // over the file there, if any
    CreateNew,  // only where there is none: never over a file made meanwhile
};

// What a write that succeeded has to tell the player.
enum WriteNote : unsigned {
    kNoteNone = 0,
    kNoteOwnerNotKept = 1,     // the old file's owner or group could not be given to the new one
    kNoteInPlace = 2,          // the folder takes no new file: rewritten in place, not crash-proof
    kNoteFolderNotSynced = 4,  // in place, but the folder's new entry may not survive a crash
    kNoteInPlaceNoRoom = 8,    // the disk has no room for a new copy: rewritten in place, not crash-proof
    kNoteLast = kNoteInPlaceNoRoom,
};

// Writes `bytes` to the file at `path` whole or not at all: a temporary file
// beside it (beside the link's target for a followed link), written, given
// the old file's owner, group and mode (a new file the mode the umask leaves
// of 0666), synced, closed, renamed over the file (or linked to its name for
// CreateNew), then the folder synced. On failure the old file is as it was,
// no temporary file is left, `error` says why, and the result is Failed
// (Exists when CreateNew finds a file). A folder that cannot take a temporary
// file while the file itself can be written (kNoteInPlace), or a disk without
// room for a second copy (kNoteInPlaceNoRoom), gets the file rewritten in
// place. `notes` collects what a successful write has to tell. With
// `keepOpen`, the new file is not closed: it is handed over there, open for
// writing at its end.
FileOutcome WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes, WriteMode mode, unsigned& notes,
                           std::string& error, FileCalls& calls = SystemFileCalls(), FileKind kind = FileKind::Kept,
                           int* keepOpen = nullptr);

// The same for a file the player asked for (FileKind::Output), with nothing to
// tell but a failure: a record's start, a dump, a screenshot.
bool WriteOutputFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// The line that tells the player about `note` (one of WriteNote).
std::string WriteNoteText(unsigned note);

// What a killed write left beside `path` (temporary files named
// `path`.XXXXXX, beside the link's target for a followed link, and a lock
// file nobody holds): removed when they were last changed at least
// `olderThanSeconds` ago; a younger one may belong to a write under way in
// another game. Returns how many temporary files were removed.
int RemoveStaleTemporaries(const std::string& path, int olderThanSeconds = 5, FileCalls& calls = SystemFileCalls());

// The lock that every writer of a kept file takes around reading it again and
// writing it, so that two games merge their writes instead of undoing each
// other's. It is a flock on a lock file beside the file (`path`.lock, beside
// the link's target for a followed link) that the writer makes and removes
// while it holds it: the lock file can be opened for writing only, and only by
// those who may write the file, so a process that may only read the file can
// never hold it. Where the folder takes no new file, it is a write lock on the
// file itself, opened for writing (there a reader holding a read lock on the
// file delays the writer up to the wait, then the write is reported failed).
// Another holder is waited for up to `waitMs`, never longer: the game must not
// freeze behind a stuck one.
class FileLock {
public:
    explicit FileLock(FileCalls& calls = SystemFileCalls()) : calls_(calls) {}
    ~FileLock() { Release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Done, Missing (no file at `path`; nothing is created) or Failed with a reason.
    FileOutcome Take(const std::string& path, std::string& error, int waitMs = kLockWaitMs);
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    FileCalls& calls_;
    int fd_ = -1;      // the lock file's, or the file's for a write lock
    int folder_ = -1;  // the lock file's folder, to remove it from
    std::string name_;  // the lock file's name in it; empty for a write lock on the file
};

// The file side of a machine: reads, the lock, whole writes of kept files, and
// the notes of a write, each said once a run through `report`.
class MachineFiles {
public:
    explicit MachineFiles(FileCalls& calls = SystemFileCalls()) : calls_(calls), lock_(calls) {}

    bool Read(const std::string& path, size_t most, std::vector<uint8_t>& bytes, std::string& error) const {
        return ReadFileStart(path, most, bytes, error);
    }
    FileOutcome Lock(const std::string& path, std::string& error) { return lock_.Take(path, error); }
    void Unlock() { lock_.Release(); }
    // `shown` is the name the player knows the file by, for the notes.
    FileOutcome Write(const std::string& path, const std::string& shown, const std::vector<uint8_t>& bytes,
                      WriteMode mode, std::string& error, Machine& report);

private:
    FileCalls& calls_;
    FileLock lock_;
    unsigned said_ = kNoteNone;
};

}  // namespace orbitex
