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

// Whether `file` may take a record: an existing regular file that is none of
// `gameFiles` (the game's table, pictures and program, compared as files, so
// another name for one of them is refused too), or a new name in an existing
// folder. A symbolic link, a folder, a device, a pipe or a socket is refused,
// as is a name in a folder that does not exist. Nothing is created or changed.
// False with the reason.
bool CheckRecordTarget(const std::string& file, const std::vector<std::string>& gameFiles, std::string& error);

class RecordFile {
public:
    explicit RecordFile(FileCalls& calls = SystemFileCalls()) : calls_(calls) {}
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Replaces `file` by `firstLines` whole and opens it for appending. False
    // with the reason; `file` is then as it was.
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
