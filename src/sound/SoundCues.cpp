// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/SoundCues.h"

#include <cassert>

namespace orbitex {

// Raising the same cue twice in a tick keeps one flag, and the later balance wins.
void RaiseCue(SoundCues& cues, int number, int32_t balance) {
    assert(number >= 0 && number < kCueCount);
    cues.Cue[static_cast<size_t>(number)].Flag = true;
    cues.Cue[static_cast<size_t>(number)].Balance = balance;
}

void ClearCues(SoundCues& cues) {
    // Only the flag falls; the balance stays until the next raise.
    for (SoundCue& c : cues.Cue) c.Flag = false;
}

}  // namespace orbitex
