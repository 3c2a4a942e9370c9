// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The replay script: one command per line, `#` starts a comment.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/Input.h"

namespace orbitex::replay {

// A script is read whole, as the game reads its files, but within these
// bounds: a record of hours of play is a few megabytes, a line a few dozen
// bytes (a file name at most a path's length).
constexpr size_t kMaxScriptBytes = size_t(64) << 20;
constexpr size_t kMaxLineBytes = 4096;

enum class Op { Tick, Move, Down, Up, Click, Key, Type, Clock, Shot, Dump, Expect, Lang };

struct Command {
    Op op = Op::Tick;
    int line = 0;
    int32_t count = 0;  // tick; clock: the time of day
    int32_t x = 0, y = 0;  // move
    MouseButton button = MouseButton::Left;  // down, up
    bool ctrl = false;  // down
    KeyPress key{};  // key: the key and its modifiers
    std::string typed;  // type: the characters typed, code page 1252
    std::string file;  // shot, dump ("-" = standard output)
    std::string expected;  // expect: the dump line that must be there
    std::string language;  // lang: the language's code (de, en, ...)
};

// The commands of a script's text, one at a time, so that running a long
// script costs no more memory than its text.
class ScriptReader {
public:
    explicit ScriptReader(std::string_view text) : text_(text) {}

    enum class Step { Command, End, Fault };
    // The next command, the end, or a fault with `error` naming the line.
    Step Next(Command& c, std::string& error);

private:
    std::string_view text_;
    size_t at_ = 0;
    int line_ = 0;
};

// Reads the whole script first, so that a mistake on any line stops the run
// before anything happened. On failure `error` names the line.
bool ParseScript(std::string_view text, std::vector<Command>& commands, std::string& error);

// `text` fit for a terminal, as every message of the game shows outside bytes
// (Printable): control bytes and bytes that are not UTF-8 are written as
// \xNN (a backslash as \\); UTF-8 stays.
std::string Escaped(std::string_view text);

}  // namespace orbitex::replay
