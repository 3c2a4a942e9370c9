// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "game/Board.h"
#include "rules/Rules.h"
#include "scene/ObjectTable.h"

namespace orbitex {

// Creates the board objects of `rules`' mode from slot LastSlot + 1 on: cells,
// swatches, code balls, rating balls, and their starting markings.
void BuildBoard(ObjectTable& t, BoardState& b, const Rules& rules);

}  // namespace orbitex
