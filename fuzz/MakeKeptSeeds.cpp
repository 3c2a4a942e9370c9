// SPDX-License-Identifier: GPL-3.0-or-later
// orbitex-fuzz-kept-seeds: the starting corpus of the kept files' fuzz target,
// written by the game's own writers, so that it follows the formats as they
// change.
//
//   orbitex-fuzz-kept-seeds OUT_DIR
//
// OUT_DIR/kept: settings (the defaults, and every value changed), games in
// progress of a 2D and a 3D mode (with attempts and balls placed, and one
// won), and statistics (none, and a few games in three rows).

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "keep/SavedGameFile.h"
#include "keep/SettingsFile.h"
#include "keep/StatisticsFile.h"
#include "rules/Modes.h"
#include "rules/Random.h"

namespace {

namespace fs = std::filesystem;
using namespace orbitex;

void Write(const fs::path& file, const std::vector<uint8_t>& b) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

// A game of `mode` with `rated` attempts drawn from `seed` and two balls
// placed; `win` places the code as the next attempt.
SavedGame Played(int32_t mode, uint32_t seed, int32_t rated, bool win) {
    SavedGame g;
    g.Id = 0x1234567890abcdefull + seed;
    Rules& r = g.rules;
    ResetRules(r, mode, 2);
    Random random;
    random.Reseed(int32_t(seed));
    NewCode(r, random);
    StartPlay(r);
    const ModeInfo& m = ModeOf(mode);
    const int32_t cells = CellsPerAttempt(m);
    for (int32_t j = 0; j < rated && !r.GameOver; ++j) {
        for (int32_t c = 1; c <= cells; ++c) PlaceColour(r, c, kFirstColour + random.Next(m.Colours));
        RateIfFull(r);
    }
    if (win && !r.GameOver) {
        for (int32_t c = 1; c <= cells; ++c) PlaceColour(r, c, r.SecretCode[size_t(c)]);
        RateIfFull(r);
    } else if (!r.GameOver) {
        PlaceColour(r, 1, kFirstColour);
        PlaceColour(r, 2, kFirstColour + 1);
    }
    g.SelectedColour = kFirstColour + 1;
    g.BoardShift = m.Is3D ? -120 : 0;
    return g;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: orbitex-fuzz-kept-seeds OUT_DIR\n");
        return 2;
    }
    try {
        const fs::path out = fs::path(argv[1]) / "kept";
        fs::remove_all(out);
        fs::create_directories(out);
        Write(out / "settings-default", EncodeSettings(KeptSettings{}));
        KeptSettings changed;
        changed.Mode = 8;
        changed.Limit = 4;
        changed.SoundOn = false;
        changed.Volume = 10100;
        changed.CoachOn = true;
        changed.FullScreen = false;
        changed.WindowWidth = 1920;
        changed.WindowHeight = 1080;
        Write(out / "settings-changed", EncodeSettings(changed));
        Write(out / "game-2d", EncodeSavedGame(Played(2, 7, 3, false)));
        Write(out / "game-3d", EncodeSavedGame(Played(7, 8, 4, false)));
        Write(out / "game-won", EncodeSavedGame(Played(1, 9, 2, true)));
        Write(out / "statistics-none", EncodeStatistics(Statistics{}));
        Statistics s;
        const FinishedGame games[] = {
            {1, 1714572185, 1, 1, 5, GameResult::Won, false},     {2, 1714572285, 1, 1, 8, GameResult::Lost, false},
            {3, 1714572385, 6, 3, 2, GameResult::GivenUp, false}, {4, 1714572485, 8, 2, 20, GameResult::Won, true},
            {5, 1714572585, 1, 1, 3, GameResult::Won, false},
        };
        for (const FinishedGame& g : games) CountGame(s, g);
        Write(out / "statistics-some", EncodeStatistics(s));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orbitex-fuzz-kept-seeds: %s\n", e.what());
        return 1;
    }
    return 0;
}
