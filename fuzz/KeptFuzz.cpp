// SPDX-License-Identifier: GPL-3.0-or-later
// The readers of the kept files (settings, a game in progress, statistics) on
// any bytes, each of them: a file refused says why and changes nothing; a file
// taken is written back as a file that reads as the same thing and is then
// written byte for byte the same again.

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "keep/SavedGameFile.h"
#include "keep/SettingsFile.h"
#include "keep/StatisticsFile.h"

namespace {

using namespace orbitex;

void Require(bool ok) {
    if (!ok) std::abort();
}

bool SameGame(const SavedGame& a, const SavedGame& b) {
    const Rules& x = a.rules;
    const Rules& y = b.rules;
    return a.Id == b.Id && a.Coached == b.Coached && a.SelectedColour == b.SelectedColour &&
           a.BoardShift == b.BoardShift && x.Mode == y.Mode && x.BoardRepeatLimit == y.BoardRepeatLimit &&
           x.CurrentAttempt == y.CurrentAttempt && x.GameOver == y.GameOver && x.GameWon == y.GameWon &&
           x.CellColour == y.CellColour && x.SecretCode == y.SecretCode && x.GoldCount == y.GoldCount &&
           x.SilverCount == y.SilverCount && x.BronzeCount == y.BronzeCount;
}

void Settings(std::span<const uint8_t> bytes) {
    KeptSettings s;
    s.Mode = 4;  // not the default, to see a refusal change nothing
    const KeptSettings before = s;
    std::string reason;
    if (!DecodeSettings(bytes, s, reason)) {
        Require(!reason.empty() && s == before);
        return;
    }
    const std::vector<uint8_t> written = EncodeSettings(s);
    KeptSettings again;
    Require(DecodeSettings(written, again, reason) && again == s);
    Require(EncodeSettings(again) == written);
}

void Game(std::span<const uint8_t> bytes) {
    SavedGame g;
    std::string reason;
    if (!DecodeSavedGame(bytes, g, reason)) {
        Require(!reason.empty() && g.Id == 0);
        return;
    }
    Require(g.Id != 0 && g.rules.GameRunning);
    const std::vector<uint8_t> written = EncodeSavedGame(g);
    SavedGame again;
    Require(DecodeSavedGame(written, again, reason) && SameGame(again, g));
    Require(EncodeSavedGame(again) == written);
}

void Stats(std::span<const uint8_t> bytes) {
    Statistics s;
    std::string reason;
    if (!DecodeStatistics(bytes, s, reason)) {
        Require(!reason.empty() && s == Statistics{});
        return;
    }
    const std::vector<uint8_t> written = EncodeStatistics(s);
    Statistics again;
    Require(DecodeStatistics(written, again, reason) && again == s);
    Require(EncodeStatistics(again) == written);
    // The table of any readable statistics is a header and a line per row with games.
    (void)StatisticsTable(s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    Settings(bytes);
    Game(bytes);
    Stats(bytes);
    return 0;
}
