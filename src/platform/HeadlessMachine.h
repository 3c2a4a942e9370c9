#pragma once
// A complete front end without a window or a sound device: pictures and files
// come from a folder, started waves are recorded, the clock is scripted and
// the last presented frame is kept. Tests and the replay tool run the same core
// code as the real game on it.

#include <cstdint>
#include <string>
#include <vector>

#include "machine/Machine.h"
#include "scene/Surface.h"

namespace orbitex {

struct RecordedWave {
    std::string name;
    int32_t volume;
    int32_t pan;
};

class HeadlessMachine : public Machine {
public:
    // Room for the waves of many ticks, so recording one never allocates inside a tick.
    explicit HeadlessMachine(std::string folder = ".") : folder_(std::move(folder)) { waves_.reserve(256); }

    bool LoadPicture(const std::string& path, Surface& out, std::string& error) override;
    bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) override;
    bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) override;
    bool CheckWritable(const std::string& path, std::string& error) override;
    // Kept for tests, and printed to stderr like the real game's.
    void Report(const std::string& message) override;
    void StartWave(const char* name, int32_t volume, int32_t pan) override;
    int32_t TimeOfDayMs() override { return clockMs_; }
    void Present(const Surface& backBuffer) override;

    // The time of day the next board is seeded from.
    void SetClock(int32_t ms) { clockMs_ = ms; }
    int32_t Clock() const { return clockMs_; }

    const Surface& LastFrame() const { return lastFrame_; }
    int32_t PresentCount() const { return presentCount_; }
    std::vector<RecordedWave>& Waves() { return waves_; }
    const std::vector<std::string>& Reports() const { return reports_; }

private:
    std::string PathOf(const std::string& path) const { return folder_ + "/" + path; }

    std::string folder_;
    int32_t clockMs_ = 0;
    Surface lastFrame_;
    int32_t presentCount_ = 0;
    std::vector<RecordedWave> waves_;
    std::vector<std::string> reports_;
};

}  // namespace orbitex
