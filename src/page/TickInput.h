// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One tick's input, as the tick driver sampled it once before the pages run.
// Pages, menus and the panel read only this, never the input queue: what a
// tick sees cannot change under it, and a test states it as a value.

#include <array>
#include <cstdint>
#include <string_view>

namespace orbitex {

// The keys the game answers; every other key is dropped by the front end. The
// digit row counts by position (so a layout that needs Shift for its digits
// still gives them), letters by the character on the key, and a character
// typed as text (a letter of a name, an umlaut) arrives as Typed.
enum class Key : uint8_t {
    Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
    DigitMinus,  // the key right of 0
    Kp1, Kp2, Kp3, Kp4, Kp5, Kp6, Kp7, Kp8, Kp9, Kp0, KpPlus, KpMinus,
    Left, Right, Up, Down,
    Return, Space, Backspace, Delete, Tab,
    PageUp, PageDown, Home, End,
    Escape, F1, F2, F3, F4, F5, F6, F11,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Typed,
};

constexpr Key LetterKey(char upper) { return static_cast<Key>(static_cast<int>(Key::A) + (upper - 'A')); }
constexpr Key DigitRowKey(int digit) {  // 1..9, 0
    return digit == 0 ? Key::Digit0 : static_cast<Key>(static_cast<int>(Key::Digit1) + digit - 1);
}

// The word a replay script uses for a key, in lower case, and the key of a
// word (false for a word that names none). Typed text has a command of its own.
struct KeyWordRow {
    Key Code;
    const char* Word;
};
inline constexpr KeyWordRow kKeyWords[] = {
    {Key::Digit1, "1"}, {Key::Digit2, "2"}, {Key::Digit3, "3"}, {Key::Digit4, "4"}, {Key::Digit5, "5"},
    {Key::Digit6, "6"}, {Key::Digit7, "7"}, {Key::Digit8, "8"}, {Key::Digit9, "9"}, {Key::Digit0, "0"},
    {Key::DigitMinus, "minus"},
    {Key::Kp1, "kp_1"}, {Key::Kp2, "kp_2"}, {Key::Kp3, "kp_3"}, {Key::Kp4, "kp_4"}, {Key::Kp5, "kp_5"},
    {Key::Kp6, "kp_6"}, {Key::Kp7, "kp_7"}, {Key::Kp8, "kp_8"}, {Key::Kp9, "kp_9"}, {Key::Kp0, "kp_0"},
    {Key::KpPlus, "kp_plus"}, {Key::KpMinus, "kp_minus"},
    {Key::Left, "left"}, {Key::Right, "right"}, {Key::Up, "up"}, {Key::Down, "down"},
    {Key::Return, "return"}, {Key::Space, "space"}, {Key::Backspace, "backspace"}, {Key::Delete, "delete"},
    {Key::Tab, "tab"},
    {Key::PageUp, "pageup"}, {Key::PageDown, "pagedown"}, {Key::Home, "home"}, {Key::End, "end"},
    {Key::Escape, "escape"}, {Key::F1, "f1"}, {Key::F2, "f2"}, {Key::F3, "f3"}, {Key::F4, "f4"},
    {Key::F5, "f5"}, {Key::F6, "f6"}, {Key::F11, "f11"},
    {Key::A, "a"}, {Key::B, "b"}, {Key::C, "c"}, {Key::D, "d"}, {Key::E, "e"}, {Key::F, "f"}, {Key::G, "g"},
    {Key::H, "h"}, {Key::I, "i"}, {Key::J, "j"}, {Key::K, "k"}, {Key::L, "l"}, {Key::M, "m"}, {Key::N, "n"},
    {Key::O, "o"}, {Key::P, "p"}, {Key::Q, "q"}, {Key::R, "r"}, {Key::S, "s"}, {Key::T, "t"}, {Key::U, "u"},
    {Key::V, "v"}, {Key::W, "w"}, {Key::X, "x"}, {Key::Y, "y"}, {Key::Z, "z"},
};
constexpr const char* KeyWord(Key key) {
    for (const KeyWordRow& k : kKeyWords)
        if (k.Code == key) return k.Word;
    return "?";
}
constexpr bool KeyFromWord(std::string_view word, Key& key) {
    for (const KeyWordRow& k : kKeyWords)
        if (word == k.Word) {
            key = k.Code;
            return true;
        }
    return false;
}

// A key pressed, with the modifiers the event itself says were held; or, as
// Typed, one character of text in code page 1252 (Char).
struct KeyPress {
    Key Code = Key::Escape;
    bool Ctrl = false;
    bool Alt = false;
    bool Shift = false;
    uint8_t Char = 0;  // Typed only
};

struct TickInput {
    static constexpr int kMaxKeys = 32;

    int32_t MouseX = 0;  // screen pixels, 0..799 x 0..599
    int32_t MouseY = 0;
    bool LeftDown = false;
    bool RightDown = false;
    bool ClickPending = false;  // a left click since the last tick: seen by this tick only
    bool Ctrl = false;          // Ctrl was held with the latest button press
    bool PointerMoved = false;  // the pointer moved since the last tick
    std::array<KeyPress, kMaxKeys> Keys{};  // pressed or typed since the last tick, in order
    int32_t KeyCount = 0;
};

}  // namespace orbitex
