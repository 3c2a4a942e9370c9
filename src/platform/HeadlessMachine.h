// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A complete front end without a window or a sound device: pictures and files
// come from a folder, started waves are recorded, the clock is scripted and
// the last presented frame is kept, built up from the changed areas of each
// present as a screen would be. Tests and the replay tool run the same core
// code as the real game on it.

#include <cstdint>
#include <string>
#include <vector>

#include "machine/Machine.h"
#include "platform/Files.h"
#include "scene/Surface.h"

namespace orbitex {

struct RecordedWave {
    std::string name;
    int32_t volume;
    int32_t pan;
};

class HeadlessMachine : public Machine {
public:
    // The game's folder is held by its absolute path from here on, so a folder
    // removed and made again under the same name is the game's folder again.
    // File writes go through `calls`, which a test may make fail.
    explicit HeadlessMachine(std::string folder = ".", FileCalls& calls = SystemFileCalls());

    bool LoadPicture(const std::string& path, Surface& out, std::string& error) override;
    bool ReadFile(const std::string& path, size_t most, std::vector<uint8_t>& bytes, std::string& error) override;
    bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) override;
    FileOutcome CreateFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) override;
    FileOutcome LockFile(const std::string& path, std::string& error) override;
    void UnlockFile() override;
    bool CheckWritable(const std::string& path, std::string& error) override;
    // Kept for tests as given, and printed to stderr like the real game's,
    // its outside bytes escaped.
    void Report(const std::string& message) override;
    void StartWave(const char* name, int32_t volume, int32_t pan) override;
    int32_t TimeOfDayMs() override { return clockMs_; }
    void Present(const Surface& backBuffer, const FrameChange& change) override;

    // The time of day the next board is seeded from.
    void SetClock(int32_t ms) { clockMs_ = ms; }
    int32_t Clock() const { return clockMs_; }

    const Surface& LastFrame() const { return lastFrame_; }
    int32_t PresentCount() const { return presentCount_; }
    // Pixels presented so far, counting a whole frame as all of its pixels and
    // a changed one as the pixels of its areas.
    int64_t PresentedPixels() const { return presentedPixels_; }
    // Whether presents update LastFrame (on by default). A benchmark of the
    // core turns it off: the real game never copies its frame, and this copy
    // would be much of what it measures. The next present after turning it on
    // again copies the whole frame.
    void KeepFrames(bool keep) { keepFrames_ = keep; }
    std::vector<RecordedWave>& Waves() { return waves_; }
    const std::vector<std::string>& Reports() const { return reports_; }

private:
    std::string PathOf(const std::string& path) const { return folder_ + "/" + path; }

    std::string folder_;
    MachineFiles files_;
    int32_t clockMs_ = 0;
    Surface lastFrame_;
    int32_t presentCount_ = 0;
    int64_t presentedPixels_ = 0;
    bool keepFrames_ = true;
    bool lastFrameCurrent_ = false;  // holds every frame presented so far
    std::vector<RecordedWave> waves_;
    std::vector<std::string> reports_;
};

}  // namespace orbitex
