// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state dump of the replay tool and of recorded demos: plain UTF-8 text,
// one fact per line, for bug reports and for checking a replay against a record.

#include <ostream>
#include <string>
#include <string_view>

namespace orbitex {

struct Game;

// Writes the state after the last tick, one fact per line ("key value...").
void WriteDump(const Game& game, std::ostream& out);

// Game texts are code page 1252; the dump is UTF-8.
std::string Cp1252ToUtf8(std::string_view text);

}  // namespace orbitex
