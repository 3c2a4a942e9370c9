// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The best strategies of the small boards, as the build reads them from the
// texts in src/coach/strategies/ after replaying every code through each
// (tools/optimiser/Embed.cpp writes the tables; a text that does not replay
// to its figures fails the build). A node is a set of three or more codes
// and its attempt; its children follow it by rating.

#include <cstddef>
#include <cstdint>
#include <span>

#include "coach/CoachBoard.h"

namespace orbitex {

struct StrategyNodeData {
    uint16_t Attempt;  // its number in the board's code space
    uint16_t Children;
    uint32_t FirstChild;  // into the strategy's children
};

struct StrategyChildData {
    uint8_t RatingClass;  // the rating, numbered as RatingClasses numbers it
    uint32_t Node;        // 0xFFFFFFFF: a set of one or two codes, whose first code is
                          // the attempt
};

struct StrategyData {
    CoachBoard Board;  // the strategy ends within the board's attempts
    uint64_t Codes;
    uint64_t Total;                           // attempts over all codes
    int32_t Largest;                          // most attempts a code takes
    std::span<const StrategyNodeData> Nodes;  // the first is the empty board's
    std::span<const StrategyChildData> Children;
};

std::span<const StrategyData> KnownStrategies();

}  // namespace orbitex
