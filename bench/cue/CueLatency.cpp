// SPDX-License-Identifier: GPL-3.0-or-later
// How soon a wave sounds when the sound device has gone to sleep after a long
// silence, against a device that is awake: the game's own SdlSound on SDL's
// disk audio driver, which writes the mixed stream to a file at the pace of a
// sound card. Each trial starts "weiter.wav" and times, from the call, the
// first non-zero sample in the file (polled every 0.2 ms), after the device
// has been asleep for SILENCE seconds, or while it is still open from the
// wave before. A tick lasts 33 ms; a buffer of the device 23 ms.
// Usage: orbitex_cue_latency [TRIALS] [SILENCE]   (default 7, 5; the first trial waits 10 s)

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/SdlSound.h"

namespace {

using Clock = std::chrono::steady_clock;

// Bytes of the file, and whether any 16-bit sample from byte `from` on is not 0.
bool SoundAfter(const std::string& path, long from, long& size) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fseek(f, 0, SEEK_END);
    size = std::ftell(f);
    // A device opened anew starts the file afresh.
    std::fseek(f, size < from ? 0 : from, SEEK_SET);
    bool found = false;
    for (int c; !found && (c = std::fgetc(f)) != EOF;) found = c != 0;
    std::fclose(f);
    return found;
}

long SizeOf(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

// Milliseconds from the start of the wave to its first sample in the file.
double Trial(orbitex::SdlSound& sound, const std::string& path) {
    const long mark = SizeOf(path);
    const Clock::time_point t0 = Clock::now();
    sound.StartWave("weiter.wav", 0, 0);
    long size = 0;
    while (!SoundAfter(path, mark, size)) {
        if (Clock::now() - t0 > std::chrono::seconds(5)) return -1;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int trials = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const int silence = argc > 2 ? std::max(0, std::atoi(argv[2])) : 5;
    char dir[] = "/tmp/orbitex-cue.XXXXXX";
    if (!mkdtemp(dir)) return 1;
    const std::string path = std::string(dir) + "/audio.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    std::vector<double> asleep, awake;
    {
        orbitex::SdlSound sound;
        if (!sound.Open()) {
            std::fprintf(stderr, "orbitex_cue_latency: no sound device\n");
            return 1;
        }
        for (int i = 0; i < trials; ++i) {
            // A long silence: the device goes to sleep after kRestMs.
            const auto until = Clock::now() + std::chrono::seconds(i == 0 ? 10 : silence);
            while (Clock::now() < until) {
                sound.RestIfSilent(SDL_GetTicks64());
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            if (sound.Awake()) {
                std::fprintf(stderr, "orbitex_cue_latency: the device did not go to sleep\n");
                return 1;
            }
            asleep.push_back(Trial(sound, path));
            // The next wave while the device is still awake.
            std::this_thread::sleep_for(std::chrono::milliseconds(1800));
            if (!sound.Awake()) return 1;
            awake.push_back(Trial(sound, path));
        }
    }
    std::printf("first sample of a wave, ms after its start (%d trials, median, min .. max):\n", trials);
    for (const auto& [name, v] : {std::pair{"device asleep", asleep}, std::pair{"device awake ", awake}})
        std::printf("  %s %6.1f  (%.1f .. %.1f)\n", name, Median(v), *std::min_element(v.begin(), v.end()),
                    *std::max_element(v.begin(), v.end()));
    std::remove(path.c_str());
    rmdir(dir);
    return 0;
}
