// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Playing a known strategy from a game's history: the history may reach the
// strategy's sets by any attempts that the board's symmetries make into the
// strategy's own (another colour for a colour, another order of the cells),
// and the strategy's next attempt is then told in the history's terms.

#include "coach/CoachBoard.h"
#include "coach/Strategies.h"

namespace orbitex {

// The best strategy of this board, or none. A limit of at least the cells it
// applies to (a row in 2D, a column in 3D) is no limit: the codes are the
// same, and so is the strategy.
const StrategyData* StrategyFor(const CoachBoard& b);

// Whether a strategy kept for board `kept` serves board `b`.
bool ServesBoard(const CoachBoard& kept, const CoachBoard& b);

struct StrategyStep {
    enum Kind {
        kOff,        // the history left the strategy (or the board has none)
        kAttempt,    // Attempt is the strategy's next one
        kFirstCode,  // one or two codes are left: either is best, the first found
                     // will do
    };
    Kind Is = kOff;
    CoachCode Attempt{};
};

// The next attempt of the best strategy the history keeps to: the board's
// best one, or else one of those that open with another attempt (the best
// play after that first attempt), if the board has them.
StrategyStep FollowStrategy(const CoachRequest& r);

}  // namespace orbitex
