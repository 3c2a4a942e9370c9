// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads, locks and writes of the files the game keeps on a POSIX file system,
// shared by the SDL and the headless machines. Every file the game writes goes
// through WriteFileWhole, and every system call that changes a file goes
// through FileCalls, so that a test can fail any one of them and check their
// order.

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

// The system calls that create, change, lock or remove files. The game uses
// SystemFileCalls(); a test derives its own to fail or record single calls.
// Each returns what the system call returns, with errno set on failure.
class FileCalls {
public:
    virtual ~FileCalls() = default;
    // mkostemp: a new private file named from `pattern` (ending in XXXXXX, which
    // is replaced by the name taken).
    virtual int OpenTemporary(std::string& pattern);
    virtual int Open(const std::string& path, int flags);
    virtual ssize_t Write(int fd, const uint8_t* data, size_t size);
    virtual ssize_t WriteAt(int fd, const uint8_t* data, size_t size, off_t offset);
    virtual int Truncate(int fd, off_t size);
    virtual int Chown(int fd, uid_t owner, gid_t group);
    virtual int Chmod(int fd, mode_t mode);
    virtual int Sync(int fd);
    virtual int Close(int fd);
    virtual int Rename(const std::string& from, const std::string& to);
    virtual int Link(const std::string& from, const std::string& to);
    virtual int Unlink(const std::string& path);
    virtual int Lock(int fd, int operation);  // flock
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

// Opens the existing file at `path` for reading and writing and closes it
// again, without creating or changing it. False with a reason otherwise.
bool CheckReadWrite(const std::string& path, std::string& error);

// The file a write to `path` changes: `path` itself, or where the symbolic
// links at `path` finally lead (a link to a link is followed too), so that a
// link stays a link and its target takes the new contents. False with a reason
// for a loop of links.
bool WriteTarget(const std::string& path, std::string& target, std::string& error);

// How WriteFileWhole puts the new file in place.
enum class WriteMode {
    Replace,    // over the file there, if any
    CreateNew,  // only where there is none: never over a file made meanwhile
};

// What a write that succeeded has to tell the player.
enum WriteNote : unsigned {
    kNoteNone = 0,
    kNoteOwnerNotKept = 1,   // the old file's owner or group could not be given to the new one
    kNoteInPlace = 2,        // the folder takes no new file: rewritten in place, not crash-proof
    kNoteFolderNotSynced = 4,  // in place, but the folder's new entry may not survive a crash
};

// Writes `bytes` to the file at `path` whole or not at all: a temporary file
// beside it (in the folder of the link's target for a symbolic link), written,
// given the old file's owner, group and mode (a new file the mode the umask
// leaves of 0666), synced, closed, renamed over the file (or linked to its name
// for CreateNew), then the folder synced. On failure the old file is as it
// was, no temporary file is left, `error` says why, and the result is Failed
// (Exists when CreateNew finds a file). A folder that cannot take a temporary
// file while the file itself can be written gets the file rewritten in place
// (kNoteInPlace). `notes` collects what a successful write has to tell.
FileOutcome WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes, WriteMode mode, unsigned& notes,
                           std::string& error, FileCalls& calls = SystemFileCalls());

// The line that tells the player about `note` (one of WriteNote) for `path`.
std::string WriteNoteText(unsigned note);

// Temporary files that a killed write left beside `path` (named `path`.XXXXXX,
// in the folder of the link's target for a symbolic link): removed when they
// were last changed at least `olderThanSeconds` ago; a younger one may belong
// to a write under way in another game. Returns how many were removed.
int RemoveStaleTemporaries(const std::string& path, int olderThanSeconds = 5, FileCalls& calls = SystemFileCalls());

// An advisory lock (flock) on an existing file, held between Take and Release
// by everyone who merges into the file. Another holder is waited for up to
// `waitMs`, never longer: the game must not freeze behind a stuck one. The
// lock is taken on the file the name leads to, and taken again when the name
// was given to a new file (a write by rename) in the meantime.
class FileLock {
public:
    explicit FileLock(FileCalls& calls = SystemFileCalls()) : calls_(calls) {}
    ~FileLock() { Release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Done, Missing (no file at `path`; nothing is created) or Failed with a reason.
    FileOutcome Take(const std::string& path, std::string& error, int waitMs = 500);
    void Release();
    bool Held() const { return fd_ >= 0; }

private:
    FileCalls& calls_;
    int fd_ = -1;
};

// The file side of a machine: reads, the lock, whole writes, and the notes of
// a write, each said once a run through `report`.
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
