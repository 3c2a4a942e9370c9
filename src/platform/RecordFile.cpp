// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orbitex {

namespace {

// Vets a path for a growing log and then writes that log. CheckRecordTarget only inspects the path
// and is meant to run first; RecordFile does not call it. Open replaces the file whole and keeps a
// descriptor for appending, Append writes through it, and Close syncs and releases it. The state
// is fd_: at -1, Append fails while Close succeeds with nothing to do.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // "/a.txt" gives "/", "logs/a.txt" gives "logs", and a bare "a.txt" gives ".".
    return slash == 0 ? "/" : path.substr(0, slash);
}

const char* KindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

bool CheckRecordTarget(const std::string& file, const std::vector<std::string>& gameFiles, std::string& error) {
    if (file.empty()) {
        error = "no file named";
        return false;
    }
    struct stat st {};
    // lstat looks at the name itself, so a link is refused below even when its target is missing,
    // instead of passing as a new name.
    if (::lstat(file.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            error = std::strerror(errno);
            return false;
        }
        struct stat folder {};
        const std::string where = FolderOf(file);
        // ENOENT also comes back when the folder is missing, so the folder is checked separately;
        // stat follows links, so a link to a folder will do.
        if (::stat(where.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
            error = "its folder " + where + " does not exist";
            return false;
        }
        return true;
    }
    if (!S_ISREG(st.st_mode)) {
        error = std::string(KindOf(st.st_mode)) + ", not a regular file; the record goes only into a file of its own";
        return false;
    }
    for (const std::string& own : gameFiles) {
        struct stat o {};
        // Device and inode together identify a file, which catches hard links and other spellings
        // of the path. A game file that cannot be examined is skipped.
        if (::stat(own.c_str(), &o) == 0 && o.st_dev == st.st_dev && o.st_ino == st.st_ino) {
            error = "that is " + own + ", one of the game's own files";
            return false;
        }
    }
    return true;
}

RecordFile::~RecordFile() {
    // Closes without a sync and drops the result; only Close reports either failure.
    if (fd_ >= 0) calls_.Close(fd_);
}

bool RecordFile::Open(const std::string& file, const std::string& firstLines, std::string& error) {
    unsigned notes = kNoteNone;
    if (WriteFileWhole(file, std::vector<uint8_t>(firstLines.begin(), firstLines.end()), WriteMode::Replace, notes, error,
                       calls_) != FileOutcome::Done)
        return false;
    // What was just put there, and nothing that took its place since: no link
    // is followed, a pipe does not block, and only a regular file is kept.
    fd_ = calls_.Open(file, O_WRONLY | O_APPEND | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0) {
        error = std::string("cannot open it to append: ") + std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Asks about the open descriptor rather than the path, so the answer holds for the very file
    // that Append will write to.
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "it was replaced by something else than a file";
        calls_.Close(fd_);
        fd_ = -1;
        return false;
    }
    return true;
}

bool RecordFile::Append(const std::string& lines, std::string& error) {
    if (fd_ < 0) {
        error = "not open";
        return false;
    }
    size_t done = 0;
    // A write may take only part: if 60 of 100 bytes go, the next call starts at byte 60 with 40
    // left. Empty input succeeds without a write.
    while (done < lines.size()) {
        const ssize_t n = calls_.Write(fd_, reinterpret_cast<const uint8_t*>(lines.data()) + done, lines.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so EIO is reported in its place.
            error = std::string("cannot write: ") + std::strerror(n == 0 ? EIO : errno);
            return false;
        }
        done += size_t(n);
    }
    return true;
}

bool RecordFile::Close(std::string& error) {
    if (fd_ < 0) return true;
    const int fd = fd_;
    // Cleared before anything can fail, so neither a second Close nor the destructor closes the
    // same descriptor again.
    fd_ = -1;
    if (calls_.Sync(fd) != 0) {
        // The reason is taken before closing, which could overwrite errno.
        error = std::string("cannot sync: ") + std::strerror(errno);
        calls_.Close(fd);
        return false;
    }
    if (calls_.Close(fd) != 0) {
        error = std::string("cannot close: ") + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace orbitex
