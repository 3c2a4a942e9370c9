// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state dump of the replay tool and of recorded demos: plain UTF-8 text,
// one fact per line, for bug reports and for checking a replay against a record.

#include <ostream>

#include "text/TextEncoding.h"  // Cp1252ToUtf8: game texts are code page 1252, the dump UTF-8

namespace orbitex {

struct Game;

// Writes the state after the last tick, one fact per line ("key value...").
void WriteDump(const Game& game, std::ostream& out);

}  // namespace orbitex
