// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SoundPlayback.h"

#include <algorithm>
#include <cmath>

#include "machine/Machine.h"

namespace orbitex {

void PlaySoundCues(SoundCues& cues, bool soundOn, int32_t soundVolume, Machine& machine) {
    cues.StartedCount = 0;
    if (!soundOn) return;
    // SoundVolume moves in steps of 100, so the tenth is exact; banker's rounding
    // matters only for values the panel cannot reach.
    const auto base = static_cast<int32_t>(std::nearbyint(soundVolume * 5000.0 / 50000.0));
    for (const sheets::CueWave& w : sheets::kCueWaves) {
        const SoundCue& cue = cues.Cue[static_cast<size_t>(w.Cue)];
        if (!cue.Flag) continue;
        // Above 0 dB is outside the sound device's range: the loudest it plays.
        const int32_t volume = std::clamp(base + w.VolumeOffset, -10000, 0);
        const int32_t pan = std::clamp(cue.Balance, -10000, 10000);
        machine.StartWave(w.Wave, volume, pan);
        cues.Started[static_cast<size_t>(cues.StartedCount++)] = {w.Wave, volume, pan};
    }
}

}  // namespace orbitex
