// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One tick's input, as the tick driver sampled it once before the pages run.
// Pages, menus and the panel read only this, never the input queue: what a
// tick sees cannot change under it, and a test states it as a value.

#include <array>
#include <cstdint>

namespace orbitex {

// The keys the game answers; every other key is dropped by the front end.
enum class Key : uint8_t { Escape, Return, F1, F11, Q, H };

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
