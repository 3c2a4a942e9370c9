// SPDX-License-Identifier: GPL-3.0-or-later
// The replay script reader on any bytes: it either names the line it stops at
// or gives commands whose every value lies in its range; and the escaping of
// text for messages leaves no control byte and only well-formed UTF-8.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Script.h"

namespace {

using orbitex::replay::Command;
using orbitex::replay::Op;

void Require(bool ok) {
    if (!ok) std::abort();
}

bool EndsWithPicture(const std::string& file) {
    if (file.size() < 4) return false;
    std::string tail = file.substr(file.size() - 4);
    for (char& c : tail)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return tail == ".bmp" || tail == ".png";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    int lines = 1;
    for (const char c : text) lines += c == '\n';
    const std::string shown = orbitex::replay::Escaped(text);
    for (size_t i = 0; i < shown.size();) {
        const auto b = static_cast<unsigned char>(shown[i]);
        Require(b >= 0x20 && b != 0x7F);
        // Lead bytes of two to four, each followed by its continuation bytes.
        const size_t n = b < 0x80 ? 0 : b >= 0xC2 && b <= 0xDF ? 1 : b >= 0xE0 && b <= 0xEF ? 2 : b >= 0xF0 && b <= 0xF4 ? 3 : 9;
        Require(n != 9);
        for (size_t k = 1; k <= n; ++k) Require(i + k < shown.size() && (static_cast<unsigned char>(shown[i + k]) & 0xC0) == 0x80);
        i += n + 1;
    }
    std::vector<Command> commands;
    std::string error;
    if (!orbitex::replay::ParseScript(text, commands, error)) {
        Require(error.rfind("line ", 0) == 0);
        const int line = std::atoi(error.c_str() + 5);
        Require(line >= 1 && line <= lines);
        Require(error.find(": ") != std::string::npos);
        return 0;
    }
    int last = 0;
    for (const Command& c : commands) {
        Require(c.line > last && c.line <= lines);
        last = c.line;
        switch (c.op) {
            case Op::Tick: Require(c.count >= 0 && c.count <= 100000000); break;
            case Op::Move: Require(c.x >= 0 && c.x <= 799 && c.y >= 0 && c.y <= 599); break;
            case Op::Clock: Require(c.count >= 0 && c.count <= 86399999); break;
            case Op::Shot: Require(EndsWithPicture(c.file)); break;
            case Op::Dump: Require(!c.file.empty()); break;
            case Op::Expect: Require(!c.expected.empty()); break;
            case Op::Key: Require(std::string_view(orbitex::KeyWord(c.key.Code)) != "?"); break;
            case Op::Type: Require(!c.typed.empty()); break;
            case Op::Lang:
                Require(!c.language.empty() && c.language.find_first_not_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos);
                break;
            case Op::Down:
            case Op::Up:
            case Op::Click: break;
        }
    }
    return 0;
}
