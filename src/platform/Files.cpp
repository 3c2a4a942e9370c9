// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <thread>

namespace orbitex {

// The real system calls.
int FileCalls::OpenTemporary(int folder, std::string& name) {
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    if (name.size() < 6) {
        errno = EINVAL;
        return -1;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        uint8_t random[6] = {};
        if (::getrandom(random, sizeof random, 0) != ssize_t(sizeof random)) {
            // No entropy to be had: the clock and the attempt still make names
            // that differ from one try to the next.
            const auto t =
                uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) + uint64_t(attempt) * 7919u;
            for (size_t i = 0; i < sizeof random; ++i) random[i] = uint8_t(t >> (8 * i));
        }
        for (size_t i = 0; i < sizeof random; ++i) name[name.size() - 6 + i] = kLetters[random[i] % 62];
        const int fd =
            ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}
int FileCalls::Open(int folder, const std::string& name, int flags, mode_t mode) {
    return ::openat(folder, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, mode);
}
ssize_t FileCalls::Write(int fd, const uint8_t* data, size_t size) { return ::write(fd, data, size); }
ssize_t FileCalls::WriteAt(int fd, const uint8_t* data, size_t size, off_t offset) {
    return ::pwrite(fd, data, size, offset);
}
int FileCalls::Truncate(int fd, off_t size) { return ::ftruncate(fd, size); }
int FileCalls::Chown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
int FileCalls::Chmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int FileCalls::Sync(int fd) { return ::fsync(fd); }
int FileCalls::Close(int fd) { return ::close(fd); }
int FileCalls::Rename(int folder, const std::string& from, const std::string& to) {
    return ::renameat(folder, from.c_str(), folder, to.c_str());
}
int FileCalls::Link(int folder, const std::string& from, const std::string& to) {
    return ::linkat(folder, from.c_str(), folder, to.c_str(), 0);
}
int FileCalls::Unlink(int folder, const std::string& name) { return ::unlinkat(folder, name.c_str(), 0); }
int FileCalls::Lock(int fd, int operation) { return ::flock(fd, operation); }
int FileCalls::WriteLock(int fd) {
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    // The open file description's own lock: not dropped when some other
    // descriptor of the same file in this process is closed.
    return ::fcntl(fd, F_OFD_SETLK, &whole);
}

FileCalls& SystemFileCalls() {
    static FileCalls calls;
    return calls;
}

namespace {

constexpr int kMostLinks = 40;  // as the system's own limit of links in one path
constexpr const char* kOnlyOwn = "written only as a new file or a regular file of the player's own";

std::string Reason(const std::string& what) { return what + ": " + std::strerror(errno); }

// Closes a descriptor made through FileCalls on every way out.
struct Fd {
    FileCalls& calls;
    int fd = -1;
    ~Fd() { Drop(); }
    void Drop() {
        if (fd >= 0) calls.Close(fd);
        fd = -1;
    }
};

// A descriptor of the walk to a file: looking, not changing, so not through FileCalls.
struct OwnFd {
    int fd = -1;
    OwnFd() = default;
    explicit OwnFd(int f) : fd(f) {}
    OwnFd(const OwnFd&) = delete;
    OwnFd& operator=(const OwnFd&) = delete;
    ~OwnFd() { Reset(); }
    void Reset(int f = -1) {
        if (fd >= 0) ::close(fd);
        fd = f;
    }
};

const char* KindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder == ".") return name;
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// A folder in which no one but the player (or root) can make, remove or
// rename an entry, so that a link found there is one they made.
bool NoOneElseChanges(const struct stat& folder) {
    const uid_t me = ::geteuid();
    return (folder.st_uid == me || folder.st_uid == 0) && (folder.st_mode & (S_IWGRP | S_IWOTH | S_ISVTX)) == 0;
}

std::string SharedFolderText(const std::string& folder) {
    return "it is a symbolic link in " + (folder.empty() ? std::string(".") : folder) +
           ", a folder other users can change: the game follows links only in folders no one else can";
}

// A folder reached by the walk: open (for looking up names in it only) and
// its path as walked, for messages.
struct Place {
    OwnFd folder;
    std::string path;
};

bool Start(Place& at, bool absolute, std::string& error) {
    at.folder.Reset(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    at.path = absolute ? "/" : ".";
    if (at.folder.fd >= 0) return true;
    error = Reason(absolute ? "cannot open the root folder" : "cannot open the current folder");
    return false;
}

void PushSteps(std::deque<std::string>& steps, const std::string& path) {
    std::deque<std::string> mine;
    size_t from = 0;
    while (from <= path.size()) {
        const size_t slash = path.find('/', from);
        const std::string step = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
        if (!step.empty() && step != ".") mine.push_back(step);
        if (slash == std::string::npos) break;
        from = slash + 1;
    }
    steps.insert(steps.begin(), mine.begin(), mine.end());
}

// The text of the link `name` in `folder`.
bool ReadLink(int folder, const std::string& name, std::string& text, std::string& error, const std::string& shown) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
        if (n < 0) {
            error = Reason("cannot follow its link " + shown);
            return false;
        }
        if (size_t(n) < buffer.size()) {
            text.assign(buffer.data(), size_t(n));
            return true;
        }
        if (buffer.size() >= 65536) {
            errno = ENAMETOOLONG;
            error = Reason("cannot follow its link " + shown);
            return false;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Walks `steps` from `at`, each of them a folder; a link among them is
// followed where NoOneElseChanges its folder. `links` counts the links
// followed so far, in this walk and the ones before it.
bool Walk(Place& at, std::deque<std::string> steps, int& links, std::string& error) {
    while (!steps.empty()) {
        const std::string step = steps.front();
        steps.pop_front();
        struct stat st {};
        if (::fstatat(at.folder.fd, step.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            const int why = errno;
            const std::string folder = Join(at.path, step);
            if (why == ENOENT || why == ENOTDIR) error = "its folder " + folder + " does not exist";
            else error = "cannot reach its folder " + folder + ": " + std::strerror(why);
            return false;
        }
        if (S_ISLNK(st.st_mode)) {
            struct stat here {};
            if (++links > kMostLinks) {
                errno = ELOOP;
                error = Reason("cannot follow its links");
                return false;
            }
            if (::fstat(at.folder.fd, &here) != 0 || !NoOneElseChanges(here)) {
                error = "its folder " + Join(at.path, step) + " is a symbolic link in " + at.path +
                        ", a folder other users can change: the game follows links only in folders no one else can";
                return false;
            }
            std::string text;
            if (!ReadLink(at.folder.fd, step, text, error, Join(at.path, step))) return false;
            if (!text.empty() && text[0] == '/' && !Start(at, true, error)) return false;
            PushSteps(steps, text);
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            error = "cannot reach its folder " + Join(at.path, step) + ": " + std::strerror(ENOTDIR);
            return false;
        }
        const int next = ::openat(at.folder.fd, step.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            error = Reason("cannot reach its folder " + Join(at.path, step));
            return false;
        }
        at.folder.Reset(next);
        at.path = at.path == "." ? step : Join(at.path, step);
    }
    return true;
}

// Splits a path into its folder part and its last name; false when the last
// name is no file's name ("", ".", "..").
bool Split(const std::string& path, std::string& folder, std::string& name) {
    const size_t slash = path.find_last_of('/');
    folder = slash == std::string::npos ? "" : (slash == 0 ? "/" : path.substr(0, slash));
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    return !name.empty() && name != "." && name != "..";
}

// Where a write to a path lands: its folder, open, the file's name in it, and
// what stands there now.
struct Spot {
    Place at;
    std::string name;
    bool exists = false;
    struct stat st {};  // what stands at the name, when `exists`; never a link
    std::string Path() const { return Join(at.path, name); }
};

bool FindSpot(const std::string& path, FileKind kind, Spot& spot, std::string& error) {
    std::string folder;
    if (!Split(path, folder, spot.name)) {
        error = "not the name of a file";
        return false;
    }
    if (!Start(spot.at, !path.empty() && path[0] == '/', error)) return false;
    int links = 0;
    std::deque<std::string> steps;
    PushSteps(steps, folder);
    if (!Walk(spot.at, steps, links, error)) return false;
    for (;;) {
        if (::fstatat(spot.at.folder.fd, spot.name.c_str(), &spot.st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {
                error = Reason("cannot look at it");
                return false;
            }
            spot.exists = false;
            return true;
        }
        spot.exists = true;
        if (!S_ISLNK(spot.st.st_mode)) return true;
        if (kind == FileKind::Output) {
            error = std::string("a symbolic link; ") + kOnlyOwn;
            return false;
        }
        if (++links > kMostLinks) {
            errno = ELOOP;
            error = Reason("cannot follow its links");
            return false;
        }
        struct stat here {};
        if (::fstat(spot.at.folder.fd, &here) != 0 || !NoOneElseChanges(here)) {
            error = SharedFolderText(spot.at.path);
            return false;
        }
        std::string text;
        if (!ReadLink(spot.at.folder.fd, spot.name, text, error, spot.Path())) return false;
        if (!Split(text, folder, spot.name)) {
            error = "its link leads to " + text + ", which is not the name of a file";
            return false;
        }
        if (!text.empty() && text[0] == '/' && !Start(spot.at, true, error)) return false;
        steps.clear();
        PushSteps(steps, folder);
        if (!Walk(spot.at, steps, links, error)) return false;
    }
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

// A write that failed for want of room: on the disk, or in the player's quota.
bool NoRoom(int why) { return why == ENOSPC || why == EDQUOT; }

// A folder that takes no new file: closed to the player, read-only, or full.
bool NoNewFile(int why) { return why == EACCES || why == EPERM || why == EROFS || NoRoom(why); }

// The folder's new entry made durable; a failure only costs durability, the
// new contents are in place already.
void SyncFolder(FileCalls& calls, int folder, unsigned& notes) {
    Fd f{calls, calls.Open(folder, ".", O_RDONLY | O_DIRECTORY)};
    if (f.fd < 0 || calls.Sync(f.fd) != 0) notes |= kNoteFolderNotSynced;
}

// Where no new copy can be made: the file itself rewritten from its first
// byte, cut to the new length, synced. Not crash-proof, so said with `note`.
FileOutcome WriteInPlace(const Spot& spot, const std::vector<uint8_t>& bytes, unsigned note, unsigned& notes,
                         std::string& error, FileCalls& calls, const std::string& whyNoCopy, int* keepOpen) {
    Fd f{calls, calls.Open(spot.at.folder.fd, spot.name, O_WRONLY | O_NOCTTY | O_NONBLOCK)};
    if (f.fd < 0) {
        error = whyNoCopy + ", nor can the file itself be opened for writing: " + std::strerror(errno);
        return FileOutcome::Failed;
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = whyNoCopy + ", and the file is not a regular file";
        return FileOutcome::Failed;
    }
    if (st.st_dev != spot.st.st_dev || st.st_ino != spot.st.st_ino) {
        error = whyNoCopy + ", and the file was replaced by another meanwhile";
        return FileOutcome::Failed;
    }
    // A longer file needs room that a full disk may not have: it is reserved
    // first, so that the write does not stop half way for want of it.
    if (bytes.size() > uint64_t(st.st_size) && ::fallocate(f.fd, FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size())) != 0) {
        error = whyNoCopy + ", nor is there room to rewrite it in place with its " + std::to_string(bytes.size()) +
                " bytes: " + std::strerror(errno);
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
    if (keepOpen != nullptr) {
        ::lseek(f.fd, off_t(bytes.size()), SEEK_SET);
        *keepOpen = f.fd;
        f.fd = -1;
    } else {
        const int fd = f.fd;
        f.fd = -1;
        if (calls.Close(fd) != 0) {
            error = Reason("cannot close it");
            return FileOutcome::Failed;
        }
    }
    notes |= note;
    return FileOutcome::Done;
}

// A name that our temporary files could have from `file`.XXXXXX (the lock
// file's too, made as `file`.lock.XXXXXX).
bool TemporaryName(const std::string& name, const std::string& file) {
    if (name.size() != file.size() + 7 || name.compare(0, file.size(), file) != 0 || name[file.size()] != '.')
        return false;
    return std::all_of(name.begin() + std::ptrdiff_t(file.size()) + 1, name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

std::string LockName(const std::string& file) { return file + ".lock"; }

// Whether the lock file `lock` can only have been made by someone who may
// write `file`: its owner, root, or a member of the group that may write it.
bool MadeByAWriter(const struct stat& lock, const struct stat& file) {
    return lock.st_uid == file.st_uid || lock.st_uid == 0 ||
           ((file.st_mode & S_IWGRP) != 0 && lock.st_gid == file.st_gid) || (file.st_mode & S_IWOTH) != 0;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether the lock file at `fd` still has its name: a holder removes it
// before it lets go, and who took it after that holds a lock on nothing.
bool StillNamed(int folder, const std::string& name, int fd) {
    struct stat named {}, held {};
    return ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &held) == 0 &&
           SameFile(named, held);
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
    Spot spot;
    if (!FindSpot(path, FileKind::Kept, spot, error)) return false;
    if (!spot.exists) {
        error = std::strerror(ENOENT);
        return false;
    }
    // Non-blocking for the same reason as above; no O_CREAT, no O_TRUNC.
    OwnFd f(::openat(spot.at.folder.fd, spot.name.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (f.fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

bool WriteTarget(const std::string& path, std::string& target, std::string& error, FileKind kind) {
    Spot spot;
    if (!FindSpot(path, kind, spot, error)) return false;
    target = spot.Path();
    return true;
}

FileOutcome InspectTarget(const std::string& path, FileKind kind, struct stat& st, std::string& error) {
    Spot spot;
    if (!FindSpot(path, kind, spot, error)) return FileOutcome::Failed;
    if (!spot.exists) return FileOutcome::Missing;
    st = spot.st;
    return FileOutcome::Done;
}

FileOutcome WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes, WriteMode mode, unsigned& notes,
                           std::string& error, FileCalls& calls, FileKind kind, int* keepOpen) {
    Spot spot;
    if (!FindSpot(path, kind, spot, error)) return FileOutcome::Failed;
    const bool had = spot.exists;
    if (had && mode == WriteMode::CreateNew) {
        error = "there is a file already";
        return FileOutcome::Exists;
    }
    if (had && !S_ISREG(spot.st.st_mode)) {
        error = kind == FileKind::Output ? std::string(KindOf(spot.st.st_mode)) + "; " + kOnlyOwn : "not a regular file";
        return FileOutcome::Failed;
    }
    if (had && kind == FileKind::Output && spot.st.st_uid != ::geteuid()) {
        error = std::string("it belongs to another user; ") + kOnlyOwn;
        return FileOutcome::Failed;
    }
    const int folder = spot.at.folder.fd;
    const bool mayRewrite = had && mode == WriteMode::Replace;

    std::string temp = spot.name + ".XXXXXX";
    Fd f{calls, calls.OpenTemporary(folder, temp)};
    if (f.fd < 0) {
        const int why = errno;
        const std::string reason = Reason("cannot create a temporary file beside it");
        // A folder closed to new files, with the file itself open to writing.
        if (mayRewrite && (why == EACCES || why == EPERM || why == EROFS))
            return WriteInPlace(spot, bytes, kNoteInPlace, notes, error, calls, reason, keepOpen);
        if (mayRewrite && NoRoom(why))
            return WriteInPlace(spot, bytes, kNoteInPlaceNoRoom, notes, error, calls, reason, keepOpen);
        error = reason;
        return FileOutcome::Failed;
    }
    // Before the new file has the name, the old one is whole: the temporary
    // file goes, and a disk that was too full for it gets the old file
    // rewritten in place, which needs no more room than it has.
    auto fail = [&](const char* what) {
        const int why = errno;
        error = Reason(what);
        f.Drop();
        calls.Unlink(folder, temp);
        if (mayRewrite && NoRoom(why))
            return WriteInPlace(spot, bytes, kNoteInPlaceNoRoom, notes, error, calls, error, keepOpen);
        errno = why;
        return FileOutcome::Failed;
    };
    if (!WriteAll(calls, f.fd, bytes, false)) return fail("cannot write");
    if (had) {
        // The owner first: changing it clears the set-id bits the mode then restores.
        struct stat now {};
        if (::fstat(f.fd, &now) == 0 && (now.st_uid != spot.st.st_uid || now.st_gid != spot.st.st_gid) &&
            calls.Chown(f.fd, spot.st.st_uid, spot.st.st_gid) != 0) {
            // Only root gives a file away; a member of the group may still keep the group.
            if (now.st_gid != spot.st.st_gid) calls.Chown(f.fd, uid_t(-1), spot.st.st_gid);
            notes |= kNoteOwnerNotKept;
        }
    }
    // A new temporary file is private; a new file gets what any file the user makes gets.
    if (calls.Chmod(f.fd, had ? spot.st.st_mode & 07777 : 0666 & ~Umask()) != 0)
        return fail("cannot set its permissions");
    if (calls.Sync(f.fd) != 0) return fail("cannot sync");
    if (keepOpen == nullptr) {
        const int fd = f.fd;
        f.fd = -1;
        if (calls.Close(fd) != 0) return fail("cannot close");
    }
    // The name is replaced whatever stands there now; nothing at it is followed.
    if (mode == WriteMode::Replace) {
        if (calls.Rename(folder, temp, spot.name) != 0) return fail("cannot replace it");
    } else if (calls.Link(folder, temp, spot.name) != 0) {
        const int why = errno;
        struct stat st {};
        if (why == EEXIST || ::fstatat(folder, spot.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            f.Drop();
            calls.Unlink(folder, temp);
            error = "there is a file already";
            return FileOutcome::Exists;
        }
        errno = why;
        if (why != EPERM && why != EOPNOTSUPP) return fail("cannot put it in place");
        // A file system without hard links: a rename, which can only race with
        // another first start of the same player.
        if (calls.Rename(folder, temp, spot.name) != 0) return fail("cannot put it in place");
    } else {
        calls.Unlink(folder, temp);
    }
    if (keepOpen != nullptr) {
        *keepOpen = f.fd;
        f.fd = -1;
    }
    SyncFolder(calls, folder, notes);
    return FileOutcome::Done;
}

bool WriteOutputFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    unsigned notes = kNoteNone;
    return WriteFileWhole(path, bytes, WriteMode::Replace, notes, error, SystemFileCalls(), FileKind::Output) ==
           FileOutcome::Done;
}

std::string WriteNoteText(unsigned note) {
    switch (note) {
        case kNoteOwnerNotKept:
            return "written, but the new file could not be given the old one's owner and group: it belongs to this player now";
        case kNoteInPlace:
            return "its folder takes no new file, so it is rewritten in place; such a write is not crash-proof";
        case kNoteFolderNotSynced:
            return "written, but its folder could not be synced: a crash now could lose the write";
        case kNoteInPlaceNoRoom:
            return "the disk has no room for a new copy, so it is rewritten in place; such a write is not crash-proof";
        default:
            return "";
    }
}

int RemoveStaleTemporaries(const std::string& path, int olderThanSeconds, FileCalls& calls) {
    Spot spot;
    std::string error;
    if (!FindSpot(path, FileKind::Kept, spot, error)) return 0;
    const int folder = spot.at.folder.fd;
    // A lock file nobody holds was left by a killed writer; it is removed the
    // way a holder removes it, while holding it.
    {
        Fd lock{calls, calls.Open(folder, LockName(spot.name), O_WRONLY | O_NONBLOCK | O_NOCTTY)};
        struct stat st {};
        if (lock.fd >= 0 && ::fstat(lock.fd, &st) == 0 && S_ISREG(st.st_mode) &&
            calls.Lock(lock.fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(folder, LockName(spot.name), lock.fd))
            calls.Unlink(folder, LockName(spot.name));
    }
    DIR* dir = ::fdopendir(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir == nullptr) return 0;
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    int removed = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (!TemporaryName(name, spot.name) && !TemporaryName(name, LockName(spot.name))) continue;
        struct stat st {};
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (now.tv_sec - st.st_mtim.tv_sec < olderThanSeconds) continue;
        if (calls.Unlink(folder, name) == 0) ++removed;
    }
    ::closedir(dir);
    return removed;
}

FileOutcome FileLock::Take(const std::string& path, std::string& error, int waitMs) {
    Release();
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    const auto heldTooLong = [&] {
        error = "cannot lock it: another game has held it for " + std::to_string(waitMs) + " ms";
        return FileOutcome::Failed;
    };
    Spot spot;
    if (!FindSpot(path, FileKind::Kept, spot, error)) {
        error = "cannot lock it: " + error;
        return FileOutcome::Failed;
    }
    if (!spot.exists) return FileOutcome::Missing;
    if (!S_ISREG(spot.st.st_mode)) {
        error = "cannot lock it: not a regular file";
        return FileOutcome::Failed;
    }
    const int folder = spot.at.folder.fd;
    const std::string lockName = LockName(spot.name);
    for (;;) {
        Fd f{calls_, calls_.Open(folder, lockName, O_WRONLY | O_NONBLOCK | O_NOCTTY)};
        if (f.fd < 0 && errno == ENOENT) {
            // A new lock file, given its mode and group before it has its
            // name, so that no other writer ever sees it half made.
            std::string made = lockName + ".XXXXXX";
            f.fd = calls_.OpenTemporary(folder, made);
            if (f.fd < 0) {
                if (NoNewFile(errno)) break;
                error = Reason("cannot lock it: cannot make its lock file " + Join(spot.at.path, lockName));
                return FileOutcome::Failed;
            }
            // Write-only, for those who may write the file: nobody else can even open it.
            calls_.Chmod(f.fd, S_IWUSR | (spot.st.st_mode & (S_IWGRP | S_IWOTH)));
            struct stat st {};
            if (::fstat(f.fd, &st) == 0 && st.st_gid != spot.st.st_gid) calls_.Chown(f.fd, uid_t(-1), spot.st.st_gid);
            const int linked = calls_.Link(folder, made, lockName);
            const int why = errno;
            calls_.Unlink(folder, made);
            if (linked != 0) {
                if (why == EEXIST) continue;  // another writer's came first: that one is taken
                if (NoNewFile(why) || why == EOPNOTSUPP) break;
                errno = why;
                error = Reason("cannot lock it: cannot make its lock file " + Join(spot.at.path, lockName));
                return FileOutcome::Failed;
            }
        }
        if (f.fd < 0) {
            if (NoNewFile(errno)) break;
            error = Reason("cannot lock it: cannot open its lock file " + Join(spot.at.path, lockName));
            return FileOutcome::Failed;
        }
        // A lock file someone without the right to write the file put there
        // (where all may make files) would keep the writers out: it is passed
        // over, by every writer alike, for the lock on the file itself.
        struct stat st {};
        if (::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode) || !MadeByAWriter(st, spot.st)) break;
        while (calls_.Lock(f.fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                error = Reason("cannot lock it");
                return FileOutcome::Failed;
            }
            if (Clock::now() >= deadline) return heldTooLong();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!StillNamed(folder, lockName, f.fd)) {
            if (Clock::now() >= deadline) return heldTooLong();
            continue;
        }
        fd_ = f.fd;
        f.fd = -1;
        folder_ = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
        name_ = lockName;
        return FileOutcome::Done;
    }
    // A folder that takes no new file: the file itself, open for writing (so
    // only a writer can have this lock), write-locked. Nothing is renamed
    // over it in such a folder, so the lock stays on the file that is read.
    Fd f{calls_, calls_.Open(folder, spot.name, O_WRONLY | O_NONBLOCK | O_NOCTTY)};
    if (f.fd < 0) {
        error = Reason("cannot lock it: cannot open it for writing");
        return FileOutcome::Failed;
    }
    while (calls_.WriteLock(f.fd) != 0) {
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
            error = Reason("cannot lock it");
            return FileOutcome::Failed;
        }
        if (Clock::now() >= deadline) return heldTooLong();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    fd_ = f.fd;
    f.fd = -1;
    return FileOutcome::Done;
}

void FileLock::Release() {
    if (fd_ < 0) return;
    // The lock file goes while it is held: who waits for it then finds it
    // nameless and makes a new one. Closing the last descriptor lets go.
    if (!name_.empty() && folder_ >= 0 && StillNamed(folder_, name_, fd_)) calls_.Unlink(folder_, name_);
    calls_.Close(fd_);
    if (folder_ >= 0) ::close(folder_);
    fd_ = -1;
    folder_ = -1;
    name_.clear();
}

FileOutcome MachineFiles::Write(const std::string& path, const std::string& shown, const std::vector<uint8_t>& bytes,
                                WriteMode mode, std::string& error, Machine& report) {
    unsigned notes = kNoteNone;
    const FileOutcome result = WriteFileWhole(path, bytes, mode, notes, error, calls_);
    if (result != FileOutcome::Done) return result;
    for (unsigned note = 1; note <= kNoteLast; note <<= 1) {
        if ((notes & note) == 0 || (said_ & note) != 0) continue;
        said_ |= note;
        report.Report(shown + ": " + WriteNoteText(note));
    }
    return result;
}

}  // namespace orbitex
