// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The file `orbitex --record FILE` writes: checked before the game starts,
// made with its first lines by the game's one whole-file write, then appended
// to as the game is played, so that a crash or a kill leaves every line up to
// it.

#include <string>
#include <vector>

#include "platform/Files.h"

namespace orbitex {

// Whether `file` may take a record: a new name in an existing folder, or an
// existing regular file of the player's own that is none of `gameFiles`
// (every file the game reads, compared as files, so another name for one of
// them is refused too). A symbolic link, a folder, a device, a pipe, a socket
// or another user's file is refused, as is a name in a folder that does not
// exist or is reached through a link others could have made. Nothing is
// created or changed. False with the reason.
bool CheckRecordTarget(const std::string& file, const std::vector<std::string>& gameFiles, std::string& error);

class RecordFile {
public:
    explicit RecordFile(FileCalls& calls = SystemFileCalls()) : calls_(calls) {}
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Replaces `file` by `firstLines` whole, as a file the player asked for
    // (FileKind::Output: never through a link), and keeps that very file open
    // for appending. False with the reason; `file` is then as it was.
    bool Open(const std::string& file, const std::string& firstLines, std::string& error);
    // Appends `lines` in one go, handed to the system at once (a killed game
    // keeps them). False with the reason.
    bool Append(const std::string& lines, std::string& error);
    // Syncs and closes the file. False with the reason.
    bool Close(std::string& error);

private:
    FileCalls& calls_;
    int fd_ = -1;
};

}  // namespace orbitex
