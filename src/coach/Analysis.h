// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The coach's analysis of a position for a review of a finished game: pure
// functions of the position (the rated attempts so far), to be called off
// the tick (each takes what one of the coach's answers takes: up to a
// quarter of a second on the largest board).
//
//   CountPossible(position)          how many codes are still possible
//   CoachChoice(position)            the attempt the coach would suggest
//   ExpectedLeft(position, attempt)  how many codes the attempt is expected
//                                    to leave, over the codes possible then
//
// A review walks the game's attempts: for attempt j, the position is the
// attempts before it, and ExpectedLeft(position, attempt j) against
// ExpectedLeft(position, CoachChoice(position).Attempt) tells how well it
// split what was left.

#include <cstdint>

#include "coach/Coach.h"

namespace orbitex {

struct PossibleCount {
    uint64_t Count = 0;  // exact, or a lower bound (at least 1 while any code is possible)
    bool Exact = false;
};
PossibleCount CountPossible(const CoachRequest& position, const CoachLimits& limits = {});

struct CoachPick {
    bool Has = false;  // false only where no code is possible
    CoachCode Attempt{};
    SuggestionKind Kind = SuggestionKind::kNone;
};
CoachPick CoachChoice(const CoachRequest& position, const CoachLimits& limits = {});

struct AttemptSplit {
    // The codes still possible after the attempt's rating, averaged over the
    // codes possible before it (each as likely as the other): the sum of the
    // parts' squared sizes over their sum. The part the attempt wins counts
    // as none left.
    double ExpectedLeft = 0;
    uint64_t Weighed = 0;  // codes it was averaged over
    bool OverAll = false;  // every possible code (true), or an even sample of them
    bool CanWin = false;   // the attempt is itself a possible code
};
AttemptSplit ExpectedLeft(const CoachRequest& position, const CoachCode& attempt, const CoachLimits& limits = {});

}  // namespace orbitex
