// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pages never play a sound: they raise a numbered cue during the tick, and once
// per tick the raised cues start their waves (sound/SoundPlayback.h). A cue
// sounds at most once a tick.

#include <array>
#include <cstdint>
#include <iterator>

#include "sheets/WaveSheets.h"

namespace orbitex {

using sheets::kCueCount;

struct SoundCue {
    bool Flag = false;
    int32_t Balance = 0;  // hundredths of a decibel, negative = left; kept between ticks
};

// A wave started in the last tick, as it was asked for (the replay dump lists them).
struct StartedWave {
    const char* Name = "";
    int32_t Volume = 0;
    int32_t Pan = 0;
};

struct SoundCues {
    std::array<SoundCue, kCueCount> Cue{};
    std::array<StartedWave, std::size(sheets::kCueWaves)> Started{};
    int32_t StartedCount = 0;
};

// Raises cue `number` for this tick with a stereo balance.
void RaiseCue(SoundCues& cues, int number, int32_t balance = 0);

// Lowers every flag: cues raised while the sound is off are dropped, not kept.
void ClearCues(SoundCues& cues);

}  // namespace orbitex
