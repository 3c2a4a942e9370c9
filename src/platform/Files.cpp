// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace orbitex {

// The real system calls.
int FileCalls::OpenTemporary(std::string& pattern) { return ::mkostemp(pattern.data(), O_CLOEXEC); }
int FileCalls::Open(const std::string& path, int flags) { return ::open(path.c_str(), flags | O_CLOEXEC); }
ssize_t FileCalls::Write(int fd, const uint8_t* data, size_t size) { return ::write(fd, data, size); }
ssize_t FileCalls::WriteAt(int fd, const uint8_t* data, size_t size, off_t offset) {
    return ::pwrite(fd, data, size, offset);
}
int FileCalls::Truncate(int fd, off_t size) { return ::ftruncate(fd, size); }
int FileCalls::Chown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
int FileCalls::Chmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int FileCalls::Sync(int fd) { return ::fsync(fd); }
int FileCalls::Close(int fd) { return ::close(fd); }
int FileCalls::Rename(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()); }
int FileCalls::Link(const std::string& from, const std::string& to) { return ::link(from.c_str(), to.c_str()); }
int FileCalls::Unlink(const std::string& path) { return ::unlink(path.c_str()); }
int FileCalls::Lock(int fd, int operation) { return ::flock(fd, operation); }

FileCalls& SystemFileCalls() {
    static FileCalls calls;
    return calls;
}

namespace {

std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Closes a descriptor on every way out.
struct Fd {
    FileCalls& calls;
    int fd = -1;
    ~Fd() { Drop(); }
    void Drop() {
        if (fd >= 0) calls.Close(fd);
        fd = -1;
    }
};

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Opens the regular file at `path` for reading, without blocking on a pipe or
// acting on a device: it is looked at before it is opened, and again after.
bool OpenRegular(const std::string& path, int& fd, struct stat& st, std::string& error) {
    if (::stat(path.c_str(), &st) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
        return false;
    }
    // Non-blocking, so a pipe put in the file's place since cannot hang the start.
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    const bool inspected = ::fstat(fd, &st) == 0;
    if (!inspected || !S_ISREG(st.st_mode)) {
        error = inspected ? "not a regular file" : Reason("cannot inspect it");
        ::close(fd);
        fd = -1;
        return false;
    }
    return true;
}

// Reads up to `most` bytes from the start of `fd`, expecting about `expected`:
// the buffer grows only as far as the file really goes.
bool ReadUpTo(int fd, size_t most, size_t expected, std::vector<uint8_t>& bytes, std::string& error) {
    bytes.resize(std::min(most, expected));
    size_t done = 0;
    while (done < most) {
        if (done == bytes.size()) bytes.resize(std::min(most, std::max<size_t>(4096, bytes.size() * 2)));
        const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Reason("read error");
            return false;
        }
        if (n == 0) break;  // shorter than it was: take what is there
        done += size_t(n);
    }
    bytes.resize(done);
    return true;
}

// The process's umask. Read from /proc where it can be: setting it to learn it
// would, for a moment, give files other threads make the wrong mode.
mode_t Umask() {
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, status) != nullptr)
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
        if (found) return mode_t(mask);
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

bool WriteAll(FileCalls& calls, int fd, const std::vector<uint8_t>& bytes, bool at) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = at ? calls.WriteAt(fd, bytes.data() + done, bytes.size() - done, off_t(done))
                             : calls.Write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// The folder's new entry made durable; a failure only costs durability, the
// new contents are in place already.
void SyncFolder(FileCalls& calls, const std::string& file, unsigned& notes) {
    Fd folder{calls, calls.Open(FolderOf(file), O_RDONLY | O_DIRECTORY)};
    if (folder.fd < 0 || calls.Sync(folder.fd) != 0) notes |= kNoteFolderNotSynced;
}

// For a folder that takes no new file: the file itself rewritten from its
// first byte, cut to the new length, synced. Not crash-proof, so said.
FileOutcome WriteInPlace(const std::string& target, const std::vector<uint8_t>& bytes, unsigned& notes,
                         std::string& error, FileCalls& calls, const std::string& whyNoTemporary) {
    Fd f{calls, calls.Open(target, O_WRONLY | O_NOCTTY | O_NONBLOCK)};
    if (f.fd < 0) {
        error = whyNoTemporary + ", nor can the file itself be opened for writing: " + std::strerror(errno);
        return FileOutcome::Failed;
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = whyNoTemporary + ", and the file is not a regular file";
        return FileOutcome::Failed;
    }
    // From here on a failure may leave the file half written, which is why the
    // player is told this way of writing is not crash-proof.
    if (!WriteAll(calls, f.fd, bytes, true)) {
        error = Reason("cannot rewrite it in place, and it may be damaged");
        return FileOutcome::Failed;
    }
    if (uint64_t(st.st_size) > bytes.size() && calls.Truncate(f.fd, off_t(bytes.size())) != 0) {
        error = Reason("cannot cut it to its new length");
        return FileOutcome::Failed;
    }
    if (calls.Sync(f.fd) != 0) {
        error = Reason("cannot sync it");
        return FileOutcome::Failed;
    }
    const int fd = f.fd;
    f.fd = -1;
    if (calls.Close(fd) != 0) {
        error = Reason("cannot close it");
        return FileOutcome::Failed;
    }
    notes |= kNoteInPlace;
    return FileOutcome::Done;
}

// A name that mkostemp could have made from `file`.XXXXXX.
bool TemporaryName(const std::string& name, const std::string& file) {
    if (name.size() != file.size() + 7 || name.compare(0, file.size(), file) != 0 || name[file.size()] != '.')
        return false;
    return std::all_of(name.begin() + std::ptrdiff_t(file.size()) + 1, name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error, size_t limit) {
    const auto tooLarge = [&](uint64_t size) {
        error = "too large: " + std::to_string(size) + " bytes, the game reads at most " + std::to_string(limit);
        return false;
    };
    int raw = -1;
    struct stat st {};
    if (!OpenRegular(path, raw, st, error)) return false;
    Fd f{SystemFileCalls(), raw};
    if (uint64_t(st.st_size) > limit) return tooLarge(uint64_t(st.st_size));
    // One byte more than allowed, to notice a file that grew meanwhile.
    if (!ReadUpTo(f.fd, limit + 1, size_t(st.st_size) + 1, bytes, error)) return false;
    if (bytes.size() > limit) return tooLarge(bytes.size());
    return true;
}

bool ReadFileStart(const std::string& path, size_t most, std::vector<uint8_t>& bytes, std::string& error) {
    int raw = -1;
    struct stat st {};
    if (!OpenRegular(path, raw, st, error)) return false;
    Fd f{SystemFileCalls(), raw};
    return ReadUpTo(f.fd, most, size_t(st.st_size), bytes, error);
}

bool CheckReadWrite(const std::string& path, std::string& error) {
    // Non-blocking for the same reason as above; no O_CREAT, no O_TRUNC.
    Fd f{SystemFileCalls(), ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)};
    if (f.fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

bool WriteTarget(const std::string& path, std::string& target, std::string& error) {
    target = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        if (hops == 40) {
            errno = ELOOP;
            error = Reason("cannot follow its links");
            return false;
        }
        char buffer[PATH_MAX];
        const ssize_t n = ::readlink(target.c_str(), buffer, sizeof buffer);
        if (n < 0 || size_t(n) >= sizeof buffer) {
            if (n >= 0) errno = ENAMETOOLONG;
            error = Reason("cannot follow its link");
            return false;
        }
        const std::string link(buffer, size_t(n));
        target = link[0] == '/' ? link : FolderOf(target) + "/" + link;
    }
}

FileOutcome WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes, WriteMode mode, unsigned& notes,
                           std::string& error, FileCalls& calls) {
    std::string target;
    if (!WriteTarget(path, target, error)) return FileOutcome::Failed;
    struct stat old {};
    const bool had = ::stat(target.c_str(), &old) == 0;
    if (had && mode == WriteMode::CreateNew) {
        error = "there is a file already";
        return FileOutcome::Exists;
    }
    if (had && !S_ISREG(old.st_mode)) {
        error = "not a regular file";
        return FileOutcome::Failed;
    }

    std::string temp = target + ".XXXXXX";
    Fd f{calls, calls.OpenTemporary(temp)};
    if (f.fd < 0) {
        const int why = errno;
        const std::string reason = Reason("cannot create a temporary file beside it");
        // A folder closed to new files, with the file itself open to writing.
        if (had && mode == WriteMode::Replace && (why == EACCES || why == EPERM || why == EROFS))
            return WriteInPlace(target, bytes, notes, error, calls, reason);
        error = reason;
        return FileOutcome::Failed;
    }
    auto fail = [&](const char* what) {
        error = Reason(what);
        const int why = errno;
        f.Drop();
        calls.Unlink(temp);
        errno = why;
        return FileOutcome::Failed;
    };
    if (!WriteAll(calls, f.fd, bytes, false)) return fail("cannot write");
    if (had) {
        // The owner first: changing it clears the set-id bits the mode then restores.
        struct stat now {};
        if (::fstat(f.fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
            calls.Chown(f.fd, old.st_uid, old.st_gid) != 0) {
            // Only root gives a file away; a member of the group may still keep the group.
            if (now.st_gid != old.st_gid) calls.Chown(f.fd, uid_t(-1), old.st_gid);
            notes |= kNoteOwnerNotKept;
        }
    }
    // mkostemp makes the file private; a new file gets what any file the user makes gets.
    if (calls.Chmod(f.fd, had ? old.st_mode & 07777 : 0666 & ~Umask()) != 0) return fail("cannot set its permissions");
    if (calls.Sync(f.fd) != 0) return fail("cannot sync");
    const int fd = f.fd;
    f.fd = -1;
    if (calls.Close(fd) != 0) return fail("cannot close");
    if (mode == WriteMode::Replace) {
        if (calls.Rename(temp, target) != 0) return fail("cannot replace it");
    } else if (calls.Link(temp, target) != 0) {
        const int why = errno;
        struct stat st {};
        if (why == EEXIST || ::lstat(target.c_str(), &st) == 0) {
            calls.Unlink(temp);
            error = "there is a file already";
            return FileOutcome::Exists;
        }
        errno = why;
        if (why != EPERM && why != EOPNOTSUPP) return fail("cannot put it in place");
        // A file system without hard links: a rename, which can only race with
        // another first start of the same player.
        if (calls.Rename(temp, target) != 0) return fail("cannot put it in place");
    } else {
        calls.Unlink(temp);
    }
    SyncFolder(calls, target, notes);
    return FileOutcome::Done;
}

std::string WriteNoteText(unsigned note) {
    switch (note) {
        case kNoteOwnerNotKept:
            return "written, but the new file could not be given the old one's owner and group: it belongs to this player now";
        case kNoteInPlace:
            return "its folder takes no new file, so it is rewritten in place; such a write is not crash-proof";
        case kNoteFolderNotSynced:
            return "written, but its folder could not be synced: a crash now could lose the write";
        default:
            return "";
    }
}

int RemoveStaleTemporaries(const std::string& path, int olderThanSeconds, FileCalls& calls) {
    std::string target, error;
    if (!WriteTarget(path, target, error)) return 0;
    const std::string folder = FolderOf(target);
    const std::string file = NameOf(target);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return 0;
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (!TemporaryName(name, file)) continue;
        const std::string full = folder + "/" + name;
        struct stat st {};
        if (::lstat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (now.tv_sec - st.st_mtim.tv_sec < olderThanSeconds) continue;
        if (calls.Unlink(full) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

FileOutcome FileLock::Take(const std::string& path, std::string& error, int waitMs) {
    Release();
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        Fd f{calls_, calls_.Open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY)};
        if (f.fd < 0) {
            if (errno == ENOENT) return FileOutcome::Missing;
            error = Reason("cannot open it to lock it");
            return FileOutcome::Failed;
        }
        struct stat held {};
        if (::fstat(f.fd, &held) != 0 || !S_ISREG(held.st_mode)) {
            error = "cannot lock it: not a regular file";
            return FileOutcome::Failed;
        }
        while (calls_.Lock(f.fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                error = Reason("cannot lock it");
                return FileOutcome::Failed;
            }
            if (Clock::now() >= deadline) {
                error = "cannot lock it: another game has held it for " + std::to_string(waitMs) + " ms";
                return FileOutcome::Failed;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // A writer that held the lock may have renamed a new file over the name:
        // then the lock is on a file nobody reads any more.
        struct stat named {};
        if (::stat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            fd_ = f.fd;
            f.fd = -1;
            return FileOutcome::Done;
        }
        if (Clock::now() >= deadline) {
            error = "cannot lock it: it was replaced again and again for " + std::to_string(waitMs) + " ms";
            return FileOutcome::Failed;
        }
    }
}

void FileLock::Release() {
    if (fd_ < 0) return;
    // Closing the last descriptor releases the lock.
    calls_.Close(fd_);
    fd_ = -1;
}

FileOutcome MachineFiles::Write(const std::string& path, const std::string& shown, const std::vector<uint8_t>& bytes,
                                WriteMode mode, std::string& error, Machine& report) {
    unsigned notes = kNoteNone;
    const FileOutcome result = WriteFileWhole(path, bytes, mode, notes, error, calls_);
    if (result != FileOutcome::Done) return result;
    for (unsigned note = 1; note <= kNoteFolderNotSynced; note <<= 1) {
        if ((notes & note) == 0 || (said_ & note) != 0) continue;
        said_ |= note;
        report.Report(shown + ": " + WriteNoteText(note));
    }
    return result;
}

}  // namespace orbitex
