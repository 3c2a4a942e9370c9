// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The coach: how many codes are still possible after the rated attempts, and
// a suggested next attempt.
//
// The suggestion, best first: on the boards with a known best strategy (mode
// 1 and mode 6 at every limit, the classic 4 x 6) the strategy's attempt,
// wherever the history keeps to it up to the board's symmetries; elsewhere
// on a small board, the best attempt for the codes left, where the exact
// search finishes within its bound; otherwise the attempt that splits the
// codes left best, one step deep with a second step for the best few, any
// attempt weighed (one that cannot win too, while enough attempts are left
// to gain by it). Whenever a code is still possible the answer holds a
// suggestion and a count of at least 1: should everything else run out of
// its bounds, a possible code found is suggested.
//
// Pure: the answer depends on the request alone (its own random choices are
// seeded from it), so a replay or a test sees the same answer every time.
// The work is bounded by counts of steps, never by the clock, for the same
// reason; the default bounds keep every answer within a quarter of a second
// of one core in every mode (bench/CoachBench.cpp measures it).

#include <cstdint>
#include <vector>

#include "coach/CoachBoard.h"
#include "coach/CodeSearch.h"

namespace orbitex {

struct CoachLimits {
    // Steps while counting; past it the count is a lower bound.
    uint64_t CountNodes = 3'000'000;
    // Steps while listing the possible codes for the suggestion. When the
    // list is complete within it, the suggestion is weighed against all of
    // them (or an even sample); otherwise against codes found by local search.
    uint64_t PlanNodes = 300'000;
    // Most codes a suggestion is weighed against.
    uint32_t Reference = 1'000;
    // Ratings spent weighing suggestions: candidates times reference codes.
    uint64_t Ratings = 1'000'000;
    // Steps of the local search that samples possible codes when they cannot
    // be listed: in all, and for one code before starting afresh.
    uint64_t SampleSteps = 400'000;
    uint64_t SampleStepsEach = 100'000;
    // The exact search of the best attempt on a small board: at most this
    // many codes left, this many sets searched and this many ratings looked
    // up for them.
    uint32_t OptimiseCodes = 250;
    uint64_t OptimiseNodes = 20'000;
    uint64_t OptimiseWork = 15'000'000;
    // How many of the best attempts one step deep are weighed two steps deep.
    uint32_t SecondStep = 8;
    // Attempts that cannot win are weighed too (while enough attempts are left).
    bool Probes = true;
    // The measure one step deep: the attempts the parts are expected to need
    // (true), or the most parts, then the smallest largest part (false).
    bool ExpectedCost = true;
    // Families of possible codes kept while listing (the working memory).
    uint32_t MostFamilies = 20'000;
    // The worker's second count after an answer with a lower bound (0: none).
    uint64_t LaterCountNodes = 60'000'000;
};

// Working memory for the coach, allocated once and reused: the worker keeps
// one for its whole life, so that a game's answers never grow the heap past
// what it holds (plus the searches' own fixed tables).
struct CoachScratch {
    explicit CoachScratch(const CoachLimits& limits = {});
    struct Family {
        CoachCode Code;
        uint64_t Weight;
    };
    std::vector<Family> Families;          // up to MostFamilies
    std::vector<CoachCode> Candidates;     // the families' codes, and attempts that cannot win
    std::vector<CoachCode> Reference;      // up to Reference
    std::vector<RatingKey> ReferenceKeys;
    // The largest amount this can hold, in bytes.
    size_t Bytes() const;
};

CoachAnswer Analyse(const CoachRequest& request, const CoachLimits& limits = {}, const StopToken& stop = {});
CoachAnswer Analyse(const CoachRequest& request, const CoachLimits& limits, const StopToken& stop,
                    CoachScratch& scratch);

// The suggestion alone: the same one Analyse gives, without the longer count.
CoachAnswer Suggest(const CoachRequest& request, const CoachLimits& limits = {}, const StopToken& stop = {});

// A count that was a lower bound, counted on for `nodes` steps: exact when
// the walk ends within them, otherwise the larger of the two bounds.
CoachAnswer CountOn(const CoachRequest& request, const CoachAnswer& first, uint64_t nodes, const StopToken& stop = {});

// A lower bound says "at least n"; shown as "more than" it needs a number
// below n: the largest of 1, 2, 5, 10, 20, 50, ... under n (0 for n <= 1).
uint64_t RoundBelow(uint64_t n);

}  // namespace orbitex
