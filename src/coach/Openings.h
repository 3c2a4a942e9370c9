// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The first attempts of the large boards, found offline by a deeper search
// than the coach can make in a blink (tools/optimiser/Openings.cpp plays
// each of the best first attempts by the quick measure against a sample of
// codes to the end and keeps the one that needs the fewest attempts).

#include "coach/CoachBoard.h"

namespace orbitex {

// The opening for the request's board when no attempt is made yet; false
// when there is none (or an attempt is made).
bool OpeningFor(const CoachRequest& request, CoachCode& out);

}  // namespace orbitex
