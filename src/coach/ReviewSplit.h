// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the codes still possible at some point of a game fall apart under two
// attempts (the player's and the coach's choice): for each attempt, how many
// of them would have received each rating. Small sets are listed code by code
// (colours that neither the earlier attempts nor the two attempts hold are
// interchangeable, so one code of each such family is listed with its size);
// a set too large to list in its budget is estimated from a sample.
// Built on the game's one rating; nothing here depends on the coach's search.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "coach/Coach.h"
#include "coach/CoachBoard.h"

namespace orbitex {

// One slot per rating: gold, silver and bronze each 0..16.
constexpr size_t kReviewRatingSide = kRatingCells + 1;
constexpr size_t kReviewRatingSlots = kReviewRatingSide * kReviewRatingSide * kReviewRatingSide;
inline size_t RatingSlot(const RatingCounts& r) {
    return (static_cast<size_t>(r.Gold) * kReviewRatingSide + static_cast<size_t>(r.Silver)) * kReviewRatingSide +
           static_cast<size_t>(r.Bronze);
}

struct ReviewSplitLimits {
    uint64_t ListNodes = 4'000'000;      // cells placed while listing; past it the set is only estimated
    uint64_t ListableCodes = 4'000'000;  // a set estimated larger is not listed at all
    uint32_t Draws = 200'000;            // codes drawn evenly for the estimate
    uint32_t Probes = 6'000;             // random paths to a code, when too few drawn codes fit
    uint32_t Enough = 200;               // fitting codes (drawn or reached) an estimate needs
};

struct ReviewSplit {
    bool Listed = false;  // every possible code was counted: Parts are exact
    uint64_t Codes = 0;   // Listed: the codes counted
    // Per attempt, per rating slot: the codes that would have received it (Listed).
    std::array<std::vector<uint64_t>, 2> Parts;
    // Otherwise an estimate: the number of codes, and per attempt the share
    // of each rating slot. From codes drawn evenly from all that keep the
    // limit, those that fit; where too few fit, from random paths down the
    // tree of possible codes, each weighted by the choices it passed
    // (Knuth's estimator).
    bool Estimated = false;  // Enough codes were found for one
    double EstimatedCodes = 0;
    uint32_t Found = 0;  // fitting codes drawn or reached
    std::array<std::vector<double>, 2> Shares;
    bool Stopped = false;  // the stop token fired: nothing above holds
};

// Every code of `board` that keeps the limit.
uint64_t CodesWithinLimit(const CoachBoard& board);

// True when `code` keeps the limit and would have received every rating of `history`.
bool FitsHistory(const CoachBoard& board, std::span<const CoachAttempt> history, const CoachCode& code);

// The codes that keep the limit and fit `history`, split by the ratings
// `attempts` would receive from them. `seed` makes the estimate repeatable.
ReviewSplit SplitPossible(const CoachBoard& board, std::span<const CoachAttempt> history,
                          const std::array<CoachCode, 2>& attempts, const ReviewSplitLimits& limits, uint64_t seed,
                          const StopToken& stop = {});

}  // namespace orbitex
