// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every game started gets an identity of its own: the saved game carries it,
// and so does the game's record in the statistics, where it keeps a game from
// being counted twice.

#include <cstdint>
#include <string>
#include <string_view>

namespace orbitex {

// A well-mixed identity, never 0, from whatever the front end can gather that
// differs between runs and games (the clock, the process, a counter, random
// bytes of the system): equal inputs give equal identities.
uint64_t MixGameId(uint64_t entropy, uint64_t counter);

// The identity as a kept file writes it: 16 lower-case hexadecimal digits.
std::string GameIdText(uint64_t id);

// Reads GameIdText's form back; false for anything else, and for 0.
bool ParseGameId(std::string_view word, uint64_t& id);

}  // namespace orbitex
