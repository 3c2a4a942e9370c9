// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace orbitex {

namespace {

std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// Closes a descriptor on every way out.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error, size_t limit) {
    const auto tooLarge = [&](uint64_t size) {
        error = "too large: " + std::to_string(size) + " bytes, the game reads at most " + std::to_string(limit);
        return false;
    };
    // Looked at before it is opened: opening a pipe or a device can block or
    // act on the device.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
        return false;
    }
    if (uint64_t(st.st_size) > limit) return tooLarge(uint64_t(st.st_size));
    // Non-blocking, so a pipe put in the file's place since cannot hang the start.
    Fd f{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (f.fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    if (::fstat(f.fd, &st) != 0) {
        error = Reason("cannot inspect it");
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "not a regular file";
        return false;
    }
    if (uint64_t(st.st_size) > limit) return tooLarge(uint64_t(st.st_size));
    // One byte more than the size found, to notice a file that grew meanwhile.
    bytes.resize(size_t(st.st_size) + 1);
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(f.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Reason("read error");
            return false;
        }
        if (n == 0) break;  // shrank while we read: take what is there
        done += size_t(n);
        if (done > limit) return tooLarge(done);
        if (done == bytes.size()) bytes.resize(std::min(limit + 1, bytes.size() * 2));
    }
    bytes.resize(done);
    return true;
}

bool CheckReadWrite(const std::string& path, std::string& error) {
    // Non-blocking for the same reason as above; no O_CREAT, no O_TRUNC.
    Fd f{::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)};
    if (f.fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

bool ReplaceFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    std::string temp = path + ".XXXXXX";
    Fd f{::mkstemp(temp.data())};
    if (f.fd < 0) {
        error = Reason("cannot create a temporary file beside it");
        return false;
    }
    auto fail = [&](const char* what) {
        error = Reason(what);
        ::unlink(temp.c_str());
        return false;
    };
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(f.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("cannot write");
        done += static_cast<size_t>(n);
    }
    // mkstemp makes the file private; the table is as readable as any file the user makes.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(f.fd, 0666 & ~mask) != 0) return fail("cannot set permissions");
    if (::fsync(f.fd) != 0) return fail("cannot sync");
    if (::close(f.fd) != 0) {
        f.fd = -1;
        return fail("cannot close");
    }
    f.fd = -1;
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace it");
    Fd folder{::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    // The new name is in place; a folder that cannot be synced only weakens durability.
    if (folder.fd >= 0) ::fsync(folder.fd);
    return true;
}

}  // namespace orbitex
