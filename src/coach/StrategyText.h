// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A strategy written down as text, to be kept in the tree and checked:
//
//   # any number of comment lines
//   board 2d 4 7 limit 1 attempts 8      (2d or 3d, side, colours)
//   codes 840 total 3633 largest 6
//   0 - 2345                             (depth, rating, attempt)
//   1 0.1 2667                           ...
//
// One line per set of three or more codes, depth first: its depth, the
// rating that led to it from the set above (gold.silver in 2D,
// gold.silver.bronze in 3D; "-" at the top) and its attempt, one hexadecimal
// digit a cell (colours 2 .. 15). The sets below a set come in the order of
// their ratings (gold, then silver, then bronze, each from 0 up). A set of
// one or two codes has no line: its attempt is its first code (by number).
// Reading replays every code of the board through the strategy: the text is
// taken only if its sets are exactly the ones the attempts leave and the
// codes, the total and the largest number of attempts are as it says.

#include <cstdint>
#include <string>
#include <string_view>

#include "coach/CodeSpace.h"
#include "coach/Optimum.h"

namespace orbitex {

struct StrategyFigures {
    uint64_t Codes = 0;
    uint64_t Total = 0;   // attempts over all codes
    int32_t Largest = 0;  // most attempts any code takes
};

// Plays every secret through the strategy, from the attempts' sets.
StrategyFigures Replay(const CodeSpace& space, const RatingClasses& classes, const Strategy& s);

std::string WriteStrategy(const CodeSpace& space, const RatingClasses& classes, const Strategy& s,
                          std::string_view comments);

struct ReadStrategyResult {
    bool Ok = false;
    std::string Error;  // "line N: ..." when not Ok
    CoachBoard Board;
    StrategyFigures Figures;
    Strategy Tree;
};
// Reads the board line first; the space is then made for that board.
ReadStrategyResult ReadStrategy(std::string_view text);

// "2d 4 7 limit 1 attempts 8" and back.
std::string BoardLine(const CoachBoard& b);

}  // namespace orbitex
