// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the player chose: the mode and repetition limit for the next board
// (mode menu) and the sound (Ctrl + click, the SOUND button). They start at
// their defaults in every run.

#include <cstdint>

namespace orbitex {

struct Settings {
    int32_t GameMode = 1;     // 1..8, chosen in the mode menu
    int32_t RepeatLimit = 1;  // 1..4, how often a colour may occur in the code
    bool SoundOn = false;
    int32_t SoundVolume = 0;  // 10000..50000 in steps of 100
    bool CoachOn = false;     // the coach counts and suggests; a game it was on for enters no lowscore table
};

}  // namespace orbitex
