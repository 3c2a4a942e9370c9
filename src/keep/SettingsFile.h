// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The player's settings kept from one run to the next: the mode and limit of
// the next board, the sound, the coach and how the game is shown. A missing
// file is the defaults, which are the start of a game that keeps nothing; a
// broken or foreign one is refused whole, with one reason, and the defaults
// are used until a setting changes and the file is written anew.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orbitex {

class Machine;

// The file's name as the core knows it; the front end says where it lies
// ($XDG_CONFIG_HOME/orbitex/settings).
constexpr const char* kSettingsFile = "settings";
// No settings file written by the game comes near this.
constexpr size_t kSettingsMaxBytes = 4096;

// The volumes the SOUND button sets, and its step.
constexpr int32_t kKeptVolumeMin = 10000;
constexpr int32_t kKeptVolumeMax = 50000;
constexpr int32_t kKeptVolumeStep = 100;
// A window is never smaller than the screen of the game; the upper bound only
// keeps a hand-edited file from asking for nonsense.
constexpr int32_t kKeptWindowMinWidth = 800;
constexpr int32_t kKeptWindowMinHeight = 600;
constexpr int32_t kKeptWindowMaxSide = 16384;

struct KeptSettings {
    int32_t Mode = 1;   // 1..8, the mode of the next board
    int32_t Limit = 1;  // 1..4, its repetition limit
    bool SoundOn = true;
    int32_t Volume = kKeptVolumeMax;
    bool CoachOn = false;
    bool FullScreen = true;     // false: a window of the size below
    int32_t WindowWidth = 800;  // the window's size, also kept while full screen
    int32_t WindowHeight = 600;
    friend bool operator==(const KeptSettings&, const KeptSettings&) = default;
};

// The file's text for `settings`, every setting on a line of its own.
std::vector<uint8_t> EncodeSettings(const KeptSettings& settings);

// Reads every setting from the bytes of a file: each one exactly once, in any
// order, between the first line and "end". False with the reason and
// `settings` untouched otherwise.
bool DecodeSettings(std::span<const uint8_t> bytes, KeptSettings& settings, std::string& reason);

enum class SettingsFound {
    Read,     // the file's settings
    Missing,  // no file yet: the defaults
    Refused,  // a file that could not be read or was broken: the defaults, and the reason
};

// At start-up, before the first board: fills `settings` from the file, or with
// the defaults when there is none or it is refused; then `error` names the
// file and the fault in one line for stderr. The file is left as it is.
SettingsFound ReadSettings(KeptSettings& settings, Machine& machine, std::string& error);

// When a setting changes (a held SOUND once, at its release), off the tick's
// own time: replaces the file whole. False with the file and the fault.
bool WriteSettings(const KeptSettings& settings, Machine& machine, std::string& error);

}  // namespace orbitex
