#pragma once

#include <array>
#include <cstdint>

namespace orbitex {

constexpr int kCueCount = 40;

struct SoundCue {
    bool Flag = false;
    int32_t Balance = 0;  // hundredths of a decibel, negative = left; kept between ticks
};

struct SoundCues {
    std::array<SoundCue, kCueCount> Cue{};
};

struct Game;

// Raises cue `number` for this tick with a stereo balance.
void RaiseCue(Game& game, int number, int32_t balance = 0);

// Starts the waves of the raised cues at the current volume.
void PlaySoundCues(Game& game);

void ClearCues(Game& game);

}  // namespace orbitex
