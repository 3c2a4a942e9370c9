#pragma once
// The replay tool's state dump: plain UTF-8 text, one fact per line.

#include <ostream>
#include <string>
#include <string_view>

namespace orbitex {

struct Game;

// Writes the state after the last tick. The waves started in that tick come
// from the game's machine when it is the headless one.
void WriteDump(const Game& game, std::ostream& out);

// Game texts are code page 1252; the dump is UTF-8.
std::string Cp1252ToUtf8(std::string_view text);

}  // namespace orbitex
