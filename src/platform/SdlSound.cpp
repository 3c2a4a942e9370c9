// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SdlSound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/EmbeddedWaves.h"

namespace orbitex {

namespace {

// Plays short waves on mixer channels. The constructor hands device opening and decoding to a
// thread, and later calls join it before touching shared state, so the flags, channel count and
// chunk pointers need no lock. Starting a wave looks up its chunk by name, claims an idle channel,
// turns volume and pan into mixer levels, and only then plays. When the device fails to open,
// open_ stays false and later calls do nothing.
constexpr int kStartChannels = 32;
// Copies of a wave may overlap without limit; this only bounds a runaway.
constexpr int kMostChannels = 256;

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr int kBufferFrames = 1024;

// Amplitude factor for an attenuation: -2000 (20 dB down) gives 0.1, and anything above 0 is
// capped at 1.0.
double Gain(int32_t hundredthsOfDb) { return std::pow(10.0, std::min(hundredthsOfDb, 0) / 2000.0); }

// How long a decoded wave plays, in milliseconds (stereo, 16-bit, kRate).
uint64_t PlayMs(const Mix_Chunk* chunk) { return uint64_t{chunk->alen} * 1000 / (kRate * kChannels * 2); }

}  // namespace

// Worked example: volume -2000, pan 0 gives 0.1 on both sides; 12.8 rounds up to channel volume
// 13, and both bytes become 251, so 13/128 * 251/255 is again about 0.1. At -10000 the channel
// volume stays at 1 to keep the division below valid, and the bytes round to 0, which makes the
// silence.
MixLevels WaveLevels(int32_t volume, int32_t pan) {
    volume = std::clamp(volume, -10000, 0);
    pan = std::clamp(pan, -10000, 10000);
    const double gain = Gain(volume);
    const double left = gain * (pan > 0 ? Gain(-pan) : 1.0);
    const double right = gain * (pan < 0 ? Gain(pan) : 1.0);
    const double loudest = std::max(left, right);
    // The channel volume takes the coarse part (rounded up, so the panning bytes
    // only ever attenuate further), the bytes the fine part.
    const int channel = std::clamp(static_cast<int>(std::ceil(loudest * MIX_MAX_VOLUME - 1e-9)), 1, MIX_MAX_VOLUME);
    const double scale = 255.0 * MIX_MAX_VOLUME / channel;
    auto byte = [&](double g) { return std::clamp(static_cast<int>(std::lround(g * scale)), 0, 255); };
    return {channel, byte(left), byte(right)};
}

SdlSound::SdlSound()
    : opening_([this] {
          OpenDevice();
          opened_.store(true);
      }) {}

void SdlSound::OpenDevice() {
    if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            std::fprintf(stderr, "orbitex: no sound: %s\n", SDL_GetError());
            return;
        }
        ownsAudioSubsystem_ = true;
    }
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, kBufferFrames, nullptr, 0) != 0) {
        std::fprintf(stderr, "orbitex: no sound: %s\n", Mix_GetError());
        return;
    }
    ready_ = awake_ = true;
    channels_ = Mix_AllocateChannels(kStartChannels);
    for (size_t i = 0; i < chunks_.size(); ++i) {
        const EmbeddedWave& w = kEmbeddedWaves[i];
        SDL_RWops* rw = SDL_RWFromConstMem(w.data, static_cast<int>(w.size));
        chunks_[i] = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunks_[i]) std::fprintf(stderr, "orbitex: cannot decode wave %s: %s\n", w.name, Mix_GetError());
    }
    // Open from the start only as long as a wave would keep it.
    silentFrom_ = SDL_GetTicks64();
}

// The format asked for is taken as it is (no changes allowed), so the decoded
// waves fit the device every time it opens.
bool SdlSound::Wake() {
    if (awake_) return true;
    if (!ready_) return false;
    if (ownsAudioSubsystem_ && SDL_WasInit(SDL_INIT_AUDIO) == 0 && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "orbitex: no sound from here on: %s\n", SDL_GetError());
        ready_ = false;
        return false;
    }
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, kBufferFrames, nullptr, 0) != 0) {
        std::fprintf(stderr, "orbitex: no sound from here on: %s\n", Mix_GetError());
        ready_ = false;
        return false;
    }
    channels_ = Mix_AllocateChannels(channels_);
    awake_ = true;
    return true;
}

// Closing the mixer cuts what plays; the chunks outlive it.
void SdlSound::Sleep() {
    if (!awake_) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    awake_ = false;
}

SdlSound::~SdlSound() {
    Ready();
    Sleep();
    for (Mix_Chunk* c : chunks_)
        if (c) Mix_FreeChunk(c);
}

// Returns an idle channel or -1. When all are busy the pool doubles (32, 64, 128, 256); channels
// count from 0, so the old count is the first new channel.
int SdlSound::FreeChannel() {
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0 && channels_ < kMostChannels) {
        const int first = channels_;
        channels_ = Mix_AllocateChannels(std::min(channels_ * 2, kMostChannels));
        if (channels_ > first) channel = first;
    }
    return channel;
}

void SdlSound::StartWave(const char* name, int32_t volume, int32_t pan) {
    Ready();
    Mix_Chunk* chunk = nullptr;
    for (size_t i = 0; i < chunks_.size(); ++i)
        if (strcasecmp(kEmbeddedWaves[i].name, name) == 0) chunk = chunks_[i];
    if (!chunk || !Wake()) return;
    const int channel = FreeChannel();
    if (channel < 0) return;
    // A channel forgets its effects when it finishes, and effects set after the
    // start would let the first buffer out unpanned: set everything first.
    const MixLevels levels = WaveLevels(volume, pan);
    Mix_Volume(channel, levels.volume);
    Mix_SetPanning(channel, static_cast<Uint8>(levels.left), static_cast<Uint8>(levels.right));
    Mix_PlayChannel(channel, chunk, 0);
    silentFrom_ = std::max(silentFrom_, SDL_GetTicks64() + PlayMs(chunk));
}

void SdlSound::Pause() {
    Ready();
    Sleep();
}

void SdlSound::Resume() { Ready(); }

uint64_t SdlSound::RestAt() {
    if (!ReadyNow()) return 0;
    return awake_ ? silentFrom_ + kRestMs : 0;
}

void SdlSound::RestIfSilent(uint64_t now) {
    const uint64_t rest = RestAt();
    if (rest == 0 || now < rest) return;
    // The lengths are the mixer's own; should a wave still play, look again later.
    if (Mix_Playing(-1) != 0) {
        silentFrom_ = now;
        return;
    }
    Sleep();
}

}  // namespace orbitex
