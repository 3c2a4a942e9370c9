// SPDX-License-Identifier: GPL-3.0-or-later
#include "keep/SettingsFile.h"

#include <array>
#include <string_view>

#include "keep/KeptText.h"
#include "machine/Machine.h"
#include "rules/Modes.h"

namespace orbitex {

namespace {

// Turns the player's settings into lines of a keyword and its values, and back again. ReadSettings
// sets the defaults first and passes the bytes the machine read to DecodeSettings, which fills a
// copy of its own and hands it over when the whole file has held up. WriteSettings goes the other
// way, through EncodeSettings to the machine's ReplaceFile. The encoder's words and the decoder's
// tables must agree, so a new setting needs a line in EncodeSettings, a key, a name and a case.
// Nothing is remembered between calls.
constexpr std::string_view kKind = "settings";

// Puts the file's name before a fault, giving for instance "settings: cannot write it: ...", since
// the reasons made further down do not name the file.
std::string Named(const std::string& fault) { return std::string(kSettingsFile) + ": " + fault; }

// A word of two: `yes` gives true, `no` false.
bool ParseSwitch(std::string_view word, std::string_view yes, std::string_view no, bool& value) {
    // The comparison is exact, so "On" is refused where "on" is expected; `value` then stays as it
    // was.
    if (word == yes)
        value = true;
    else if (word == no)
        value = false;
    else
        return false;
    return true;
}

std::string Number(int64_t v) { return std::to_string(v); }

}  // namespace

std::vector<uint8_t> EncodeSettings(const KeptSettings& s) {
    KeptWriter w(kKind);
    w.Comment("Orbitex writes this file whenever a setting changes; its lines are told in kept-files.md.");
    w.Line("mode " + Number(s.Mode));
    w.Line("limit " + Number(s.Limit));
    w.Line(std::string("sound ") + (s.SoundOn ? "on" : "off"));
    w.Line("volume " + Number(s.Volume));
    w.Line(std::string("coach ") + (s.CoachOn ? "on" : "off"));
    w.Line(std::string("screen ") + (s.FullScreen ? "full" : "window"));
    // The one line with two values; DecodeSettings expects exactly this order, width before
    // height.
    w.Line("window " + Number(s.WindowWidth) + " " + Number(s.WindowHeight));
    return w.End();
}

bool DecodeSettings(std::span<const uint8_t> bytes, KeptSettings& settings, std::string& reason) {
    std::vector<KeptLine> lines;
    if (!SplitKeptFile(bytes, kKind, kSettingsMaxBytes, lines, reason)) return false;

    // The keys, each to be seen once.
    enum Key { kMode, kLimit, kSound, kVolume, kCoach, kScreen, kWindow, kKeys };
    // Must stand in the order of Key: the index found here is used as the Key in the switch below.
    // "volume" is at index 3, which is kVolume.
    constexpr std::array<std::string_view, kKeys> kNames = {"mode",  "limit",  "sound", "volume",
                                                            "coach", "screen", "window"};
    std::array<bool, kKeys> seen{};
    // Filled in place of `settings`, so that a fault on a late line leaves the caller's values
    // untouched.
    KeptSettings s;
    for (const KeptLine& line : lines) {
        const std::string_view key = line.Words[0];
        // Ends at kKeys when no name matches, which is the mark of an unknown key.
        int k = 0;
        while (k < kKeys && kNames[size_t(k)] != key) ++k;
        if (k == kKeys) {
            reason = AtLine(line, "no setting is called " + Quoted(key));
            return false;
        }
        // A repeated key is refused even when both lines agree; no later line silently wins over
        // an earlier one.
        if (seen[size_t(k)]) {
            reason = AtLine(line, "the setting " + Quoted(key) + " comes twice");
            return false;
        }
        seen[size_t(k)] = true;
        // The key itself is a word too, so a window line has three words and the others two. This
        // must be settled before Words[1] and Words[2] are read below.
        const size_t values = k == kWindow ? 2 : 1;
        if (line.Words.size() != values + 1) {
            reason = AtLine(line, Quoted(key) + (values == 1 ? " takes one value" : " takes a width and a height"));
            return false;
        }
        const std::string_view v = line.Words[1];
        // Both start at 0 because the cases store them even when parsing failed; a bad value goes
        // no further than `s`, which is dropped when `ok` is false.
        int64_t n = 0, m = 0;
        bool ok = true;
        std::string expected;
        switch (k) {
            case kMode:
                ok = ParseKeptNumber(v, 1, kModeCount, n);
                s.Mode = int32_t(n);
                expected = "a mode 1.." + std::to_string(kModeCount);
                break;
            case kLimit:
                ok = ParseKeptNumber(v, 1, 4, n);
                s.Limit = int32_t(n);
                expected = "a limit 1..4";
                break;
            case kSound:
                ok = ParseSwitch(v, "on", "off", s.SoundOn);
                expected = "on or off";
                break;
            case kVolume:
                // The range alone is not enough: 10050 lies within it but is no multiple of 100
                // and is refused, while 10100 passes.
                ok = ParseKeptNumber(v, kKeptVolumeMin, kKeptVolumeMax, n) && n % kKeptVolumeStep == 0;
                s.Volume = int32_t(n);
                expected = "a volume " + std::to_string(kKeptVolumeMin) + ".." + std::to_string(kKeptVolumeMax) +
                           " in steps of " + std::to_string(kKeptVolumeStep);
                break;
            case kCoach:
                ok = ParseSwitch(v, "on", "off", s.CoachOn);
                expected = "on or off";
                break;
            case kScreen:
                ok = ParseSwitch(v, "full", "window", s.FullScreen);
                expected = "full or window";
                break;
            case kWindow:
                // The height is parsed only after a good width; a fault in either refuses the line
                // with the same text.
                ok = ParseKeptNumber(v, kKeptWindowMinWidth, kKeptWindowMaxSide, n) &&
                     ParseKeptNumber(line.Words[2], kKeptWindowMinHeight, kKeptWindowMaxSide, m);
                s.WindowWidth = int32_t(n);
                s.WindowHeight = int32_t(m);
                expected = "a size from " + std::to_string(kKeptWindowMinWidth) + " " +
                           std::to_string(kKeptWindowMinHeight) + " to " + std::to_string(kKeptWindowMaxSide) + " " +
                           std::to_string(kKeptWindowMaxSide);
                break;
        }
        if (!ok) {
            reason = AtLine(line, Quoted(key) + " takes " + expected);
            return false;
        }
    }
    // With the check for repeats above, this makes every key come exactly once. The first one
    // missing in Key order is the one named.
    for (int k = 0; k < kKeys; ++k) {
        if (!seen[size_t(k)]) {
            reason = "the setting " + Quoted(kNames[size_t(k)]) + " is missing";
            return false;
        }
    }
    settings = s;
    return true;
}

// The defaults go in before the file is touched, and DecodeSettings changes them only on success,
// so Missing and Refused both return with the defaults in place. `error` is written only for
// Refused.
SettingsFound ReadSettings(KeptSettings& settings, Machine& machine, std::string& error) {
    settings = KeptSettings{};
    std::vector<uint8_t> bytes;
    std::string reason;
    // One byte more than a file may have, so that a larger one is seen as such.
    switch (machine.ReadFileIfAny(kSettingsFile, kSettingsMaxBytes + 1, bytes, reason)) {
        case FileOutcome::Missing:
            return SettingsFound::Missing;
        case FileOutcome::Done:
            if (DecodeSettings(bytes, settings, reason)) return SettingsFound::Read;
            error = Named(reason + "; the game starts with the default settings");
            return SettingsFound::Refused;
        // Every outcome other than Missing and Done counts as a file that could not be read.
        default:
            error = Named("cannot read it: " + reason + "; the game starts with the default settings");
            return SettingsFound::Refused;
    }
}

bool WriteSettings(const KeptSettings& settings, Machine& machine, std::string& error) {
    std::string reason;
    if (machine.ReplaceFile(kSettingsFile, EncodeSettings(settings), reason)) return true;
    error = Named("cannot write it: " + reason);
    return false;
}

}  // namespace orbitex
