// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files the real game keeps for its player (the settings, the games in
// progress, the statistics) where GameFiles puts them, as a machine of their
// own: the worker that writes them off the tick uses it, apart from the
// game's machine, and so does `orbitex --statistics`. It has no pictures, no
// sound and no screen.

#include <string>
#include <vector>

#include "machine/Machine.h"
#include "platform/DataPaths.h"
#include "platform/Files.h"

namespace orbitex {

class KeptFilesMachine : public Machine {
public:
    explicit KeptFilesMachine(const GameFiles& files, FileCalls& calls = SystemFileCalls())
        : files_(files), io_(calls) {}

    bool LoadPicture(const std::string& path, Surface& out, std::string& error) override;
    bool ReadFile(const std::string& path, size_t most, std::vector<uint8_t>& bytes, std::string& error) override;
    // The settings' folder is made on their first write.
    bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) override;
    FileOutcome CreateFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) override;
    FileOutcome LockFile(const std::string& path, std::string& error) override;
    void UnlockFile() override;
    bool CheckWritable(const std::string& path, std::string& error) override;
    FileOutcome ReadFileIfAny(const std::string& path, size_t most, std::vector<uint8_t>& bytes,
                              std::string& error) override;
    bool ReplacePrivateFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) override;
    FileOutcome RemoveFile(const std::string& path, std::string& error) override;
    FileOutcome MoveFile(const std::string& from, const std::string& to, std::string& error) override;
    FileOutcome HoldFile(const std::string& path, std::string& error) override;
    void ReleaseFile(const std::string& path) override;
    // One line on stderr, naming the file where it really is, escaped.
    void Report(const std::string& message) override;
    void StartWave(const char*, int32_t, int32_t) override {}
    int32_t TimeOfDayMs() override { return 0; }
    void Present(const Surface&, const FrameChange&) override {}

private:
    // Where the core's `path` is; false with the reason when it has no place.
    bool Place(const std::string& path, std::string& located, std::string& error) const;

    const GameFiles& files_;
    MachineFiles io_;
};

}  // namespace orbitex
