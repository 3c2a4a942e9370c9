// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The five effect waves played through SDL2_mixer with DirectSound-style volume
// and pan (hundredths of a decibel). Without an audio device it stays silent.
//
// A sound device mixes and wakes its thread every buffer even when nothing
// plays, so the device sleeps while it is not needed: it is closed (and the
// audio subsystem with it) once nothing has sounded for a short while, and at
// once when the game pauses. The next wave opens it again before it starts,
// within the tick that raised it; the waves stay decoded in between.

#include <array>
#include <atomic>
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

    // Whether the waves are there to be played (the device may be asleep).
    bool Open() {
        Ready();
        return ready_;
    }
    // Starts a copy of a wave, waking the device first if it sleeps.
    void StartWave(const char* name, int32_t volume, int32_t pan);
    // The game pauses: the device goes to sleep now, cutting what plays.
    void Pause();
    // The game goes on; the device wakes with the next wave.
    void Resume();

    // When the device may go to sleep if nothing is started before, in the
    // milliseconds of SDL_GetTicks64; 0 while it sleeps, and while it is
    // still being opened (neither waits for that).
    uint64_t RestAt();
    // Puts the device to sleep once nothing has sounded since RestAt.
    void RestIfSilent(uint64_t now);
    // The device is still being opened (RestAt cannot tell yet).
    bool Opening() const { return !opened_.load(); }
    bool Awake() {
        Ready();
        return awake_;
    }

    // How long the device stays open after the last wave has ended.
    static constexpr uint64_t kRestMs = 2000;

private:
    void OpenDevice();
    bool Wake();
    void Sleep();
    void Ready() {
        if (opening_.joinable()) opening_.join();
    }
    // Ready without waiting: false while the device is still being opened.
    bool ReadyNow() {
        if (!opened_.load()) return false;
        Ready();
        return true;
    }
    int FreeChannel();

    bool ready_ = false;  // the waves are decoded
    bool awake_ = false;  // the device is open
    bool ownsAudioSubsystem_ = false;
    int channels_ = 0;
    uint64_t silentFrom_ = 0;  // when the last wave started ends
    std::array<Mix_Chunk*, 5> chunks_{};
    std::atomic<bool> opened_{false};  // the opening thread has done its work
    std::thread opening_;  // last: it starts once every member above is made
};

}  // namespace orbitex
