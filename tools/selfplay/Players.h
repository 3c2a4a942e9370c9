// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The players self-play compares: the coach, our own Knuth minimax (every
// code as a possible attempt, the one with the smallest largest part, a
// possible code before an impossible one, then the lowest), the first
// possible code in order, and a board's known best strategy (for the
// optimum the others are measured against).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "coach/Coach.h"

namespace orbitex {

class Player {
public:
    virtual ~Player() = default;
    virtual std::string Name() const = 0;
    // The next attempt after the request's history.
    virtual CoachCode Next(const CoachRequest& history) = 0;
};

// With `withCount`, the coach answers as in the game, count included; the
// answers whose count was 0 (there is always the secret) are counted in
// `zeroCounts`.
std::unique_ptr<Player> MakeCoachPlayer(const CoachLimits& limits, bool withCount, uint64_t* zeroCounts = nullptr);
// The board's known best strategy (StrategyFor), one or two codes left
// played lowest first; nullptr when the board has none.
std::unique_ptr<Player> MakeStrategyPlayer(const CoachBoard& board);
std::unique_ptr<Player> MakeKnuthPlayer(const CoachBoard& board);
std::unique_ptr<Player> MakeFirstPlayer();

// Every code the secret could be on an empty board, in order.
std::vector<CoachCode> AllCodes(const CoachBoard& board);
// Every code that could be attempted (any colours, the limit aside), in order.
uint64_t AttemptCodes(const CoachBoard& board);

}  // namespace orbitex
