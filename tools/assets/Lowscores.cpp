// SPDX-License-Identifier: GPL-3.0-or-later
// The lowscore file the game ships with: every table filled with beatable scores.
#include "Assets.h"
#include "sheets/LowscoreRecord.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace assets {

namespace sheets = orbitex::sheets;

namespace {

constexpr int kPlaces = sheets::kLowscorePlaces;

// Attempts of the eight modes; a row's seventh score equals them, so any win
// short of the very last attempt enters an untouched table.
constexpr std::array<int, 8> kAttempts = {8, 12, 16, 20, 24, 8, 16, 24};
// Places 1..7 as fractions of the attempts: the top needs a strong game.
constexpr std::array<double, kPlaces> kLadder = {0.45, 0.52, 0.6, 0.68, 0.77, 0.87, 1.0};

constexpr std::string_view kNames[] = {
    "ANTON", "BERTA", "CORA", "DORIS", "EMIL", "FRIDA", "GUSTAV", "HANNA", "IGOR", "JULE", "KARLO",
    "LOTTE", "MAX", "NINA", "OTTO", "PAULA", "QUIRIN", "ROSA", "SEPP", "TILDA", "UDO", "VERA",
    "WILLI", "XAVER", "YVONNE", "ZENZI", "ORBO", "KIM", "LEO", "MIA", "BO", "ELFI", "TOM",
};

void PutRecord(std::vector<std::uint8_t>& file, int row, int place, std::string_view name, std::int32_t score) {
    const sheets::Record r = sheets::EncodeRecord(name, score);
    std::copy(r.begin(), r.end(), file.begin() + std::ptrdiff_t(sheets::RecordIndex(row, place)) * sheets::kRecordSize);
}

} // namespace

std::vector<std::uint8_t> StartingLowscores() {
    std::vector<std::uint8_t> file(sheets::kLowscoreFileSize, 0);
    constexpr int kNameCount = int(std::size(kNames));
    constexpr int kLastRow = sheets::kLowscoreRows;
    for (int row = 1; row < kLastRow; ++row) {
        const int attempts = kAttempts[std::size_t((row - 1) / 4)];
        int previous = 0;
        for (int place = 1; place <= kPlaces; ++place) {
            int score = int(std::lround(attempts * kLadder[std::size_t(place - 1)]));
            if (place == kPlaces) score = attempts;
            score = std::max({score, previous, 2});
            previous = score;
            // Spread the names so neighbouring tables do not look alike.
            const auto& name = kNames[((row - 1) * 5 + (place - 1) * 11) % kNameCount];
            PutRecord(file, row, place, name, score);
        }
    }
    // The game never shows the last row; it only carries it through.
    for (int place = 1; place <= kPlaces; ++place) PutRecord(file, kLastRow, place, "-", 0);
    return file;
}

} // namespace assets
