// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The replay script: one command per line, `#` starts a comment.

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "shell/Input.h"

namespace orbitex::replay {

enum class Op { Tick, Move, Down, Up, Click, Key, Clock, Shot, Dump, Expect };

struct Command {
    Op op = Op::Tick;
    int line = 0;
    int32_t count = 0;  // tick; clock: the time of day
    int32_t x = 0, y = 0;  // move
    MouseButton button = MouseButton::Left;  // down, up
    bool ctrl = false;  // down
    KeyPress key{};  // key: the key and its modifiers
    std::string file;  // shot, dump ("-" = standard output)
    std::string expected;  // expect: the dump line that must be there
};

// Reads the whole script first, so that a mistake on any line stops the run
// before anything happened. On failure `error` names the line.
bool ParseScript(std::istream& in, std::vector<Command>& commands, std::string& error);

}  // namespace orbitex::replay
