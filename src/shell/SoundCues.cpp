#include "shell/SoundCues.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "shell/Game.h"

namespace orbitex {

namespace {

struct CueWave {
    int cue;
    const char* wave;
    int32_t volumeOffset;
};

// In the order the waves are started.
constexpr CueWave kCueWaves[] = {
    {0, "weiter.wav", -5000}, {2, "maser3.wav", -7000}, {13, "tusch.wav", -5000},
    {16, "erschein1.wav", -4500}, {17, "ballweg.wav", -4500},
};

}  // namespace

void RaiseCue(Game& game, int number, int32_t balance) {
    assert(number >= 0 && number < kCueCount);
    game.cues.Cue[number].Flag = true;
    game.cues.Cue[number].Balance = balance;
}

void PlaySoundCues(Game& game) {
    // SoundVolume moves in steps of 100, so the tenth is exact; banker's rounding
    // matters only for values the panel cannot reach.
    const auto base = static_cast<int32_t>(std::nearbyint(game.shell.SoundVolume * 5000.0 / 50000.0));
    for (const CueWave& w : kCueWaves) {
        const SoundCue& cue = game.cues.Cue[w.cue];
        if (!cue.Flag) continue;
        // Above 0 dB is outside the sound device's range: the loudest it plays.
        const int32_t volume = std::clamp(base + w.volumeOffset, -10000, 0);
        game.machine->StartWave(w.wave, volume, std::clamp(cue.Balance, -10000, 10000));
    }
}

void ClearCues(Game& game) {
    for (SoundCue& c : game.cues.Cue) c.Flag = false;
}

}  // namespace orbitex
