// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The first attempts of the large boards, found offline by a deeper search
// than the coach can make in a blink (tools/optimiser/Openings.cpp plays
// each of the best first attempts by the quick measure against a sample of
// codes to the end and keeps the one that needs the fewest attempts).

#include <span>

#include "coach/CoachBoard.h"

namespace orbitex {

// The opening for the request's board when no attempt is made yet; false
// when there is none (or an attempt is made).
bool OpeningFor(const CoachRequest& request, CoachCode& out);

struct Opening {
    int8_t Mode;
    int8_t RepeatLimit;
    const char* Attempt;  // one hexadecimal digit a cell
    double Average;       // attempts a game from it, as the search played it out
};
// Every opening known, for the tests.
std::span<const Opening> Openings();

}  // namespace orbitex
