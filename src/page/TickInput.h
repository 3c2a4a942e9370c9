// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One tick's input, as the tick driver sampled it once before the pages run.
// Pages, menus and the panel read only this, never the input queue: what a
// tick sees cannot change under it, and a test states it as a value.

#include <array>
#include <cstdint>
#include <string_view>

namespace orbitex {

// The keys the game answers; every other key is dropped by the front end.
enum class Key : uint8_t { Escape, Return, F1, F11, Q, H };

// The word a replay script uses for a key, and the key of a word (false for a
// word that names none).
struct KeyWordRow {
    Key Code;
    const char* Word;
};
inline constexpr KeyWordRow kKeyWords[] = {
    {Key::Escape, "escape"}, {Key::Return, "return"}, {Key::F1, "f1"},
    {Key::F11, "f11"},       {Key::Q, "q"},           {Key::H, "h"},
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

struct KeyPress {
    Key Code = Key::Escape;
    bool Ctrl = false;
    bool Alt = false;
};

struct TickInput {
    static constexpr int kMaxKeys = 8;

    int32_t MouseX = 0;  // screen pixels, 0..799 x 0..599
    int32_t MouseY = 0;
    bool LeftDown = false;
    bool RightDown = false;
    bool ClickPending = false;  // a left click since the last tick: seen by this tick only
    bool Ctrl = false;          // Ctrl was held with the latest button press
    std::array<KeyPress, kMaxKeys> Keys{};  // pressed since the last tick, in order
    int32_t KeyCount = 0;
};

}  // namespace orbitex
