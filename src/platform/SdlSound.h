// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The five effect waves played through SDL2_mixer with DirectSound-style volume
// and pan (hundredths of a decibel). Without an audio device it stays silent.

#include <array>
#include <cstdint>
#include <thread>

struct Mix_Chunk;

namespace orbitex {

// How one wave start is set up on a mixer channel: the channel volume (0..128)
// and the two panning bytes (0..255). The mixer multiplies them, so the gain is
// split between them to keep quiet volumes accurate.
struct MixLevels {
    int volume;
    int left;
    int right;
};

// Volume: 0 = unattenuated .. -10000 = silent (values above 0 count as 0).
// Pan: negative attenuates the right side by |pan|, positive the left side.
MixLevels WaveLevels(int32_t volume, int32_t pan);

class SdlSound {
public:
    // Opens the device and decodes the waves on a thread of its own, so the
    // window need not wait for them; silent on any failure. Every call below
    // waits for that thread first.
    SdlSound();
    ~SdlSound();
    SdlSound(const SdlSound&) = delete;
    SdlSound& operator=(const SdlSound&) = delete;

    bool Open() {
        Ready();
        return open_;
    }
    void StartWave(const char* name, int32_t volume, int32_t pan);
    void Pause();
    void Resume();

private:
    void OpenDevice();
    void Ready() {
        if (opening_.joinable()) opening_.join();
    }
    int FreeChannel();

    bool open_ = false;
    bool ownsAudioSubsystem_ = false;
    int channels_ = 0;
    std::array<Mix_Chunk*, 5> chunks_{};
    std::thread opening_;  // last: it starts once every member above is made
};

}  // namespace orbitex
