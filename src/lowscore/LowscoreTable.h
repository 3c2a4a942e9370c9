#pragma once
// The seven best won games of every mode and repetition limit, in memory.

#include <array>
#include <cstdint>
#include <string>

#include "sheets/LowscoreRecord.h"

namespace orbitex {

using sheets::kLowscorePlaces;
using sheets::kLowscoreRows;

struct LowscoreState {
    std::array<std::array<std::string, kLowscorePlaces + 1>, kLowscoreRows + 1> LowscoreNames{};  // 1-based
    std::array<std::array<int32_t, kLowscorePlaces + 1>, kLowscoreRows + 1> LowscoreScores{};
    int32_t LowscoreRank = 0;
    bool LowscoreEntered = false;
    std::string NameEntry;
    int16_t NameLength = 0;
};

// The table row of a board of `mode` (1..8) built under `boardRepeatLimit` (1..4).
constexpr int32_t LowscoreRow(int32_t mode, int32_t boardRepeatLimit) { return (mode - 1) * 4 + boardRepeatLimit; }

}  // namespace orbitex
