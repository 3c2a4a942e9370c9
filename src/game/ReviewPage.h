// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Page 6: the coach's review of the last finished game. Above, a chart of the
// codes left after each attempt on a logarithmic scale, the player's against
// what the coach's choices would have left; below it one row per attempt: the
// attempt and its rating, the codes possible before and after it, the bits it
// gained, a mark where it could no longer have been the code, the coach's
// choice there and the codes each would have left on average; a summary under
// them. The coach's thread works the rows out; they fill in as they come. The
// review counts for nothing: the game is over.

#include <cstdint>
#include <memory>

#include "coach/ReviewWorker.h"
#include "page/Commands.h"
#include "page/TickInput.h"
#include "rules/KeptGame.h"
#include "text/Catalogue.h"
#include "text/GlyphQueue.h"

namespace orbitex {

struct ReviewState {
    uint32_t Serial = 0;   // the kept game the rows belong to (KeptGame::Serial); 0: none yet
    uint64_t Codes = 0;    // every code of its board
    int32_t FirstRow = 1;  // the first attempt on the page shown
    ReviewRows Rows;
    std::unique_ptr<ReviewWorker> Worker;  // made at start-up, before the first tick that may need it
};

// The kept game has gone: its review stops and is forgotten.
void ForgetReview(ReviewState& review);

// The rated attempts of a game, as the coach reads them.
CoachRequest ReviewRequestOf(const Rules& game, uint32_t ticket);

// Every tick while the page is shown. With `lockstep` (the replay tool, the
// screenshots) the whole review is worked out in the tick that first needs
// it, so that every run shows the same frames.
void ReviewPage(const TickInput& input, const Commands& commands, const KeptGame& game, bool lockstep,
                ReviewState& review, const Catalogue& texts, GlyphQueue& glyphs);

}  // namespace orbitex
