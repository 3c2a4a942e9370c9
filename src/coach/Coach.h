// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The coach: how many codes are still possible after the rated attempts, and
// a suggested next attempt that is one of them and splits the rest well.
// Pure: the answer depends on the request alone (its own random choices are
// seeded from it), so a replay or a test sees the same answer every time.
// The work is bounded by counts of steps, never by the clock, for the same
// reason. With the default bounds the median answer takes well under a tenth
// of a second on one core in every mode; the hardest positions of the 4 x 4
// board take up to about a second (bench/CoachBench.cpp measures it), and
// more only where even one possible code is hard to find (LastResortSteps).

#include <cstdint>

#include "coach/CoachBoard.h"
#include "coach/CodeSearch.h"

namespace orbitex {

struct CoachLimits {
    // Cells placed while counting; past it the count is a lower bound.
    uint64_t CountNodes = 3'000'000;
    // Cells placed while listing the possible codes for the suggestion. When
    // the list is complete within it, the suggestion is weighed against all of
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
    // When the sampling found nothing: steps spent on finding a single code
    // before giving up (a code exists whenever the ratings came from one).
    uint64_t LastResortSteps = 200'000'000;
};

CoachAnswer Analyse(const CoachRequest& request, const CoachLimits& limits = {}, const StopToken& stop = {});

// The suggestion alone: the same one Analyse gives, without the longer count.
CoachAnswer Suggest(const CoachRequest& request, const CoachLimits& limits = {}, const StopToken& stop = {});

// A lower bound says "at least n"; shown as "more than" it needs a number
// below n: the largest of 1, 2, 5, 10, 20, 50, ... under n (0 for n <= 1).
uint64_t RoundBelow(uint64_t n);

}  // namespace orbitex
