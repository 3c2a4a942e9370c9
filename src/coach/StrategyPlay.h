// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Playing a known strategy from a game's history: the history may reach the
// strategy's sets by any attempts that the board's symmetries make into the
// strategy's own (another colour for a colour, another order of the cells),
// and the strategy's next attempt is then told in the history's terms.

#include "coach/CoachBoard.h"
#include "coach/Strategies.h"

namespace orbitex {

// The strategy of exactly this board, or none.
const StrategyData* StrategyFor(const CoachBoard& b);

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

StrategyStep FollowStrategy(const CoachRequest& r);

}  // namespace orbitex
