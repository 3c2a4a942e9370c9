// SPDX-License-Identifier: GPL-3.0-or-later
#include "Script.h"

#include <cctype>
#include <charconv>

#include "text/TextEncoding.h"
#include <cstdint>

#include "platform/Printable.h"

namespace orbitex::replay {

namespace {

// The whole token must be a decimal number within low..high, both ends included. from_chars skips
// no blanks and takes no plus sign, so "+5" fails; "5x" fails because ptr stops before the end,
// and a value too large for 32 bits sets ec. `out` is written only on success.
bool ParseNumber(const std::string& token, int32_t low, int32_t high, int32_t& out) {
    int32_t value = 0;
    const char* end = token.data() + token.size();
    const auto [ptr, ec] = std::from_chars(token.data(), end, value);
    if (ec != std::errc() || ptr != end || value < low || value > high) return false;
    out = value;
    return true;
}

bool ParseButton(const std::string& token, MouseButton& button) {
    if (token == "left") button = MouseButton::Left;
    else if (token == "right") button = MouseButton::Right;
    else if (token == "middle") button = MouseButton::Middle;
    else return false;
    return true;
}

// Only `s` is folded to lower case, and only its ASCII letters, so `suffix` must be given in lower
// case: "A.BMP" ends with ".bmp".
bool EndsWith(const std::string& s, const char* suffix) {
    const std::string tail(suffix);
    if (s.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i) {
        char c = s[s.size() - tail.size() + i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != tail[i]) return false;
    }
    return true;
}

// isspace is undefined for negative values other than EOF, and a plain char may be signed, so
// bytes of UTF-8 text need the cast.
bool Blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Any white space separates words.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> w;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && Blank(text[i])) ++i;
        const size_t start = i;
        while (i < text.size() && !Blank(text[i])) ++i;
        // After trailing blanks `i` equals `start`, so no empty word is ever added.
        if (i > start) w.push_back(text.substr(start, i - start));
    }
    return w;
}

// The rest of the line after the command word, without the blanks around it:
// file names may hold blanks, and an expected dump line keeps its own.
std::string RestOf(const std::string& text, const std::string& word) {
    // `word` must be the first word of `text`; then the first match is the command itself. For
    // "shot a b.png " the result is "a b.png".
    size_t at = text.find(word) + word.size();
    while (at < text.size() && Blank(text[at])) ++at;
    size_t end = text.size();
    while (end > at && Blank(text[end - 1])) --end;
    return text.substr(at, end - at);
}

bool Fail(std::string& why, std::string message) {
    why = std::move(message);
    return false;
}

// Fills only the fields its command uses, and may leave some set when it fails. It relies on `c`
// arriving with its default values.
bool ParseLine(const std::string& text, Command& c, std::string& why) {
    const std::vector<std::string> w = Words(text);
    if (w.empty()) return Fail(why, "empty command");
    const std::string& op = w[0];
    const size_t args = w.size() - 1;
    if (op == "tick") {
        c.op = Op::Tick;
        if (args != 1) return Fail(why, "tick takes one count");
        if (!ParseNumber(w[1], 0, 100000000, c.count)) return Fail(why, "bad number '" + w[1] + "'");
    } else if (op == "move") {
        c.op = Op::Move;
        if (args != 2) return Fail(why, "move takes X and Y");
        if (!ParseNumber(w[1], 0, 799, c.x)) return Fail(why, "bad number '" + w[1] + "' (X is 0..799)");
        if (!ParseNumber(w[2], 0, 599, c.y)) return Fail(why, "bad number '" + w[2] + "' (Y is 0..599)");
    } else if (op == "down" || op == "up") {
        c.op = op == "down" ? Op::Down : Op::Up;
        // The order of the tests matters: w[1] is read only once there is an argument, w[2] only
        // when there are two.
        if (args < 1 || args > 2 || !ParseButton(w[1], c.button) || (args == 2 && w[2] != "ctrl"))
            return Fail(why, op + " takes left, right or middle, then optionally ctrl");
        c.ctrl = args == 2;
    } else if (op == "clock") {
        c.op = Op::Clock;
        if (args != 1) return Fail(why, "clock takes a time of day in milliseconds");
        // A day has 24 * 60 * 60 * 1000 = 86400000 milliseconds, so the last valid time is one
        // less.
        if (!ParseNumber(w[1], 0, 86399999, c.count)) return Fail(why, "bad number '" + w[1] + "' (0..86399999)");
    } else if (op == "lang") {
        c.op = Op::Lang;
        if (args != 1 || w[1].empty() || w[1].find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
            return Fail(why, "lang takes a language code such as de or en");
        c.language = w[1];
    } else if (op == "expect") {
        c.op = Op::Expect;
        // Taken from the line, not joined from the words, so that runs of blanks inside the dump
        // line survive.
        c.expected = RestOf(text, op);
        if (args < 2) return Fail(why, "expect takes a dump line: KEY VALUE...");
    } else if (op == "key") {
        c.op = Op::Key;
        bool ok = args >= 1 && args <= 4 && KeyFromWord(w[1], c.key.Code);
        for (size_t i = 2; ok && i <= args; ++i) {
            bool* flag = w[i] == "ctrl" ? &c.key.Ctrl : w[i] == "alt" ? &c.key.Alt : w[i] == "shift" ? &c.key.Shift : nullptr;
            // Modifiers may come in any order but only once: "key a ctrl ctrl" fails because the
            // flag is already set.
            ok = flag != nullptr && !*flag;
            if (ok) *flag = true;
        }
        if (!ok) return Fail(why, "key takes a key's name (1, minus, kp_1, left, return, backspace, f1, a ... z), then optionally ctrl, alt and shift");
    } else if (op == "type") {
        c.op = Op::Type;
        std::string typed;
        if (args != 1 || !Utf8ToCp1252(w[1], typed)) return Fail(why, "type takes one word of letters (A to Z and the umlauts, in either case) or ?");
        for (const char ch : typed) {
            const auto b = static_cast<unsigned char>(ch);
            // In code page 1252 each character is one byte, so this loop can test byte by byte.
            // The hex values are the umlauts Ä, Ö, Ü, ä, ö and ü; ß (0xDF) is refused.
            const bool letter = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == 0xC4 || b == 0xD6 || b == 0xDC ||
                                b == 0xE4 || b == 0xF6 || b == 0xFC || b == '?';
            if (!letter) return Fail(why, "type takes one word of letters (A to Z and the umlauts, in either case) or ?");
        }
        c.typed = typed;
    } else if (op == "click") {
        c.op = Op::Click;
        if (args != 0) return Fail(why, "click takes nothing");
    } else if (op == "shot") {
        c.op = Op::Shot;
        c.file = RestOf(text, op);
        if (c.file.empty()) return Fail(why, "shot needs a file name");
        if (!EndsWith(c.file, ".bmp") && !EndsWith(c.file, ".png")) return Fail(why, "shot writes .bmp or .png");
    } else if (op == "dump") {
        c.op = Op::Dump;
        c.file = RestOf(text, op);
        if (c.file.empty()) return Fail(why, "dump needs a file name or -");
    } else {
        return Fail(why, "unknown command '" + op + "'");
    }
    return true;
}

}  // namespace

ScriptReader::Step ScriptReader::Next(Command& c, std::string& error) {
    while (at_ < text_.size()) {
        // Counted before blank and comment lines are skipped, so messages give the line's place in
        // the text, starting at 1.
        ++line_;
        size_t end = text_.find('\n', at_);
        if (end == std::string_view::npos) end = text_.size();
        const std::string_view raw = text_.substr(at_, end - at_);
        // Moved on before any check, so even after a fault the next call would start at the
        // following line. Without a final newline `at_` ends one past the size, which the loop
        // condition takes as the end.
        at_ = end + 1;
        if (raw.size() > kMaxLineBytes) {
            error = "line " + std::to_string(line_) + ": longer than " + std::to_string(kMaxLineBytes) + " bytes";
            return Step::Fault;
        }
        std::string text(raw);
        // An expected dump line is taken as it stands; elsewhere # starts a comment.
        const std::vector<std::string> first = Words(text);
        // The cut applies inside file names too: "shot a#1.png" becomes "shot a" and fails for
        // want of an extension.
        if (first.empty() || first[0] != "expect")
            if (const size_t hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        // A carriage return counts as blank, so empty lines with Windows line ends are skipped as
        // well.
        if (Words(text).empty()) continue;
        // The caller may pass the same object each time; without this reset a modifier or file
        // name from an earlier command would carry over.
        c = Command{};
        c.line = line_;
        std::string why;
        if (!ParseLine(text, c, why)) {
            error = "line " + std::to_string(line_) + ": " + why;
            return Step::Fault;
        }
        return Step::Command;
    }
    return Step::End;
}

// Commands are appended to whatever the vector holds, and those read before a fault stay in it, so
// the caller must check the result before using them.
bool ParseScript(std::string_view text, std::vector<Command>& commands, std::string& error) {
    ScriptReader reader(text);
    Command c;
    for (;;) {
        switch (reader.Next(c, error)) {
            // This break leaves only the switch; the loop ends through the two returns.
            case ScriptReader::Step::Command: commands.push_back(c); break;
            case ScriptReader::Step::End: return true;
            case ScriptReader::Step::Fault: return false;
        }
    }
}

std::string Escaped(std::string_view text) { return Printable(text); }

}  // namespace orbitex::replay
