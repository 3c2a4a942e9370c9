#pragma once
// The seven best won games of every mode and repetition limit.

#include <array>
#include <cstdint>
#include <string>

namespace orbitex {

constexpr int kLowscoreRows = 33;
constexpr int kLowscorePlaces = 7;

struct LowscoreState {
    std::array<std::array<std::string, kLowscorePlaces + 1>, kLowscoreRows + 1> LowscoreNames{};  // 1-based
    std::array<std::array<int32_t, kLowscorePlaces + 1>, kLowscoreRows + 1> LowscoreScores{};
    int32_t LowscoreRank = 0;
    bool LowscoreEntered = false;
    std::string NameEntry;
    int16_t NameLength = 0;
};

struct Game;

// Row of the lowscore table for the current board's mode and repetition limit.
int32_t LowscoreRow(const Game& game);

void ReadLowscores(Game& game);

}  // namespace orbitex
