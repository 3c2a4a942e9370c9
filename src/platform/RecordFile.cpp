// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orbitex {

namespace {

// Decides whether a file may take a record, then writes the record through a single descriptor.
// CheckRecordTarget only looks; RecordFile::Open writes the first lines and leaves the descriptor
// in fd_, which Append and Close use. A negative fd_ means not open: Append then fails, while
// Close succeeds with nothing to do.
const char* KindOf(mode_t mode) {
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
    constexpr const char* kOwn = "the record goes only into a file of its own";
    struct stat st {};
    switch (InspectTarget(file, FileKind::Output, st, error)) {
        case FileOutcome::Missing:
            // A new name has no type, owner or identity to compare, so the checks below are
            // skipped.
            return true;
        case FileOutcome::Done:
            break;
        default:
            // Matches only at the start of the reason; other reasons pass through unchanged.
            if (error.rfind("a symbolic link", 0) == 0)
                error = std::string("a symbolic link, not a regular file; ") + kOwn;
            return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = std::string(KindOf(st.st_mode)) + ", not a regular file; " + kOwn;
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        error = std::string("it belongs to another user; ") + kOwn;
        return false;
    }
    for (const std::string& own : gameFiles) {
        struct stat o {};
        // Inode numbers are unique only within a device, so both must match. A game file that
        // cannot be examined is passed over.
        if (::stat(own.c_str(), &o) == 0 && o.st_dev == st.st_dev && o.st_ino == st.st_ino) {
            error = "that is " + own + ", one of the game's own files";
            return false;
        }
    }
    return true;
}

RecordFile::~RecordFile() {
    // Closes without a sync and reports nothing; call Close first to learn of a failure.
    if (fd_ >= 0) calls_.Close(fd_);
}

bool RecordFile::Open(const std::string& file, const std::string& firstLines, std::string& error) {
    unsigned notes = kNoteNone;
    // The descriptor of the file just written, so what is appended goes into
    // it and into nothing that took its name since.
    return WriteFileWhole(file, std::vector<uint8_t>(firstLines.begin(), firstLines.end()), WriteMode::Replace, notes,
                          error, calls_, FileKind::Output, &fd_) == FileOutcome::Done;
}

bool RecordFile::Append(const std::string& lines, std::string& error) {
    if (fd_ < 0) {
        error = "not open";
        return false;
    }
    size_t done = 0;
    while (done < lines.size()) {
        const ssize_t n = calls_.Write(fd_, reinterpret_cast<const uint8_t*>(lines.data()) + done, lines.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write of 0 bytes sets no errno, so EIO stands in for it. Bytes written by earlier
            // rounds stay in the file.
            error = std::string("cannot write: ") + std::strerror(n == 0 ? EIO : errno);
            return false;
        }
        // A write may take only part: if 60 of 100 bytes went, the next round sends the other 40.
        done += size_t(n);
    }
    return true;
}

bool RecordFile::Close(std::string& error) {
    if (fd_ < 0) return true;
    const int fd = fd_;
    // Cleared before anything can fail, so that a second Close or the destructor cannot close the
    // same number again, which may by then belong to another file.
    fd_ = -1;
    if (calls_.Sync(fd) != 0) {
        error = std::string("cannot sync: ") + std::strerror(errno);
        // The reason is composed first, as this call may change errno.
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
