// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A check of what an ordinary user may not do (write a read-only file or into a
// read-only folder) means nothing as root, who may do all of it, and CI runs
// as root. Such a check runs its body in a child process that, when started
// as root, first hands the test's own files to nobody (or another ordinary
// user) and then becomes that user.

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace orbitex::test {

inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNoGroup = 65534;
// A second ordinary user, for checks of what one user can do to another's
// files; no account needs to exist for it.
inline constexpr uid_t kOtherUser = 65533;
inline constexpr gid_t kOtherGroup = 65533;

// Runs `body` as the ordinary user `uid` (group `gid`, no other groups) and
// returns what it returned: "" when all was as expected, otherwise what was
// not. `own` are folders (with all they hold) to hand to that user first,
// together with their parent folders' right to be passed through.
inline std::string AsUser(uid_t uid, gid_t gid, const std::function<std::string()>& body,
                          const std::vector<std::string>& own = {}) {
    int fds[2];
    if (::pipe(fds) != 0) return std::string("cannot make a pipe: ") + std::strerror(errno);
    const pid_t child = ::fork();
    if (child < 0) return std::string("cannot fork: ") + std::strerror(errno);
    if (child == 0) {
        ::close(fds[0]);
        std::string result;
        if (::geteuid() == 0) {
            namespace fs = std::filesystem;
            std::error_code ec;
            for (const std::string& top : own) {
                if (::lchown(top.c_str(), uid, gid) != 0) result = "cannot hand " + top + " to the user";
                for (auto it = fs::recursive_directory_iterator(top, ec); !ec && it != fs::recursive_directory_iterator();
                     it.increment(ec))
                    if (::lchown(it->path().c_str(), uid, gid) != 0) result = "cannot hand " + it->path().string() + " to the user";
                // The folders above must let nobody pass.
                for (fs::path up = fs::path(top).parent_path(); !up.empty() && up != up.root_path(); up = up.parent_path()) {
                    const fs::perms p = fs::status(up, ec).permissions();
                    if ((p & fs::perms::others_exec) == fs::perms::none) fs::permissions(up, fs::perms::others_exec, fs::perm_options::add, ec);
                }
            }
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 || ::geteuid() == 0)
                result = "cannot become user " + std::to_string(uid) + ": " + std::strerror(errno);
        }
        if (result.empty()) result = body();
        if (result.empty()) result = "ok";
        const char* p = result.data();
        size_t left = result.size();
        while (left > 0) {
            const ssize_t n = ::write(fds[1], p, left);
            if (n <= 0) break;
            p += n;
            left -= static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child ended abnormally: " + out;
    return out == "ok" ? "" : out;
}

// The same as nobody.
inline std::string AsOrdinaryUser(const std::function<std::string()>& body, const std::vector<std::string>& own = {}) {
    return AsUser(kNobody, kNoGroup, body, own);
}

}  // namespace orbitex::test
