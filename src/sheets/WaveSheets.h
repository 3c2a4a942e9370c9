// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The five effect waves, the sound cues that start them and how loud.

#include <cstddef>
#include <cstdint>

namespace orbitex::sheets {

struct WaveSheet {
    const char* Name;       // as the cue table asks for it, matched without regard to case
    int32_t Rate;           // samples per second; mono, 16 bits per sample
    std::size_t DataBytes;  // length of the sample data
};

constexpr int kWaveCount = 5;
constexpr WaveSheet kWaves[kWaveCount] = {
    {"ballweg.wav", 11025, 37888}, {"erschein1.wav", 22050, 37888}, {"maser3.WAV", 44100, 24758},
    {"tusch.wav", 11025, 32768},   {"weiter.wav", 11025, 36196},
};

// Cue numbers the pages raise.
enum Cue : int {
    kCueRated = 0,     // an attempt was rated
    kCuePlaced = 2,    // a colour landed in a cell
    kCueLowscore = 13, // a win enters the lowscore table
    kCueLastWon = 16,  // the last attempt won the game
    kCueLastLost = 17, // the last attempt lost it
};
constexpr int kCueCount = 40;

struct CueWave {
    int Cue;
    const char* Wave;      // the item asked for; found without regard to case ("maser3.wav" finds "maser3.WAV")
    int32_t VolumeOffset;  // hundredths of a decibel below the panel's volume
};
// In the order the waves are started.
constexpr CueWave kCueWaves[] = {
    {kCueRated, "weiter.wav", -5000},     {kCuePlaced, "maser3.wav", -7000},  {kCueLowscore, "tusch.wav", -5000},
    {kCueLastWon, "erschein1.wav", -4500}, {kCueLastLost, "ballweg.wav", -4500},
};

}  // namespace orbitex::sheets
