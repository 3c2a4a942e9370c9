// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The raised cues turned into waves, for the frame tick alone.

#include <cstdint>

#include "sound/SoundCues.h"

namespace orbitex {

class Machine;

// Starts the waves of the raised cues at `soundVolume` (the panel's 10000..50000)
// when the sound is on, and records them in `Started`.
void PlaySoundCues(SoundCues& cues, bool soundOn, int32_t soundVolume, Machine& machine);

}  // namespace orbitex
