// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Input. Every front end (the SDL window, the replay tool, tests, benchmarks)
// turns what it receives into InputEvents and appends them with PushInput;
// RunTick applies them in order, samples them once into the tick's TickInput
// and runs one frame tick. The rule that keeps a quick press visible to at
// least one tick lives here, once, for every button and every front end.

#include <array>
#include <cstdint>

#include "page/TickInput.h"

namespace orbitex {

struct Game;

// The mouse as the events left it, between ticks.
struct MouseState {
    int32_t MouseX = 0;
    int32_t MouseY = 0;
    bool LeftDown = false;
    bool RightDown = false;
    bool ClickPending = false;  // a left click since the last tick
    bool Ctrl = false;          // Ctrl was held with the latest press
};

enum class MouseButton : uint8_t { Left, Right, Middle };

enum class InputKind : uint8_t { Move, Down, Up, Click, KeyDown };

struct InputEvent {
    InputKind Kind = InputKind::Move;
    MouseButton Button = MouseButton::Left;
    bool Ctrl = false;
    int16_t X = 0;  // screen pixels, 0..799 x 0..599
    int16_t Y = 0;
    KeyPress Key{};  // KeyDown only
};

// The queue between two ticks, the releases held back for a tick and the keys
// pressed since the last tick.
struct InputState {
    static constexpr int kCapacity = 256;
    std::array<InputEvent, kCapacity> Queue{};
    int32_t Count = 0;
    std::array<bool, 3> PressedSinceTick{};
    std::array<bool, 3> ReleaseHeld{};
    std::array<KeyPress, TickInput::kMaxKeys> Keys{};
    int32_t KeyCount = 0;
    bool PointerMoved = false;   // a move since the last tick
    // The left press has done its work (it started a game, switched the coach):
    // until the button is released or pressed anew no tick sees it held, and
    // the click pending with it is gone (a click that comes after it counts),
    // so one press acts once.
    bool LeftPressUsed = false;
    bool ClickUsed = false;
};

// The handlers only store state; the tick reads it. Ctrl with the left button
// is the one exception: it switches the sound effects at once.
void OnMouseDown(Game& game, MouseButton button, bool ctrl);
void OnMouseUp(Game& game, MouseButton button);
void OnMouseMove(Game& game, int32_t x, int32_t y);
void OnClick(Game& game);
void OnKeyDown(Game& game, const KeyPress& key);

// Appends one event; a full queue is applied first, so nothing is lost.
void PushInput(Game& game, const InputEvent& event);

// Applies the queued events in order. A release whose press no tick has seen
// yet is held back until one tick has run; a new press of the same button
// cancels a held-back release.
void ApplyInput(Game& game);

// What the tick about to run sees; the keys are handed over and forgotten.
TickInput SampleInput(Game& game);

// The left press counts as released from now on, for the rest of this tick and
// until the button is let go (a new game, a switched coach).
void UsePress(Game& game);

// `sampled` as the next step of this tick sees it: without the left press once
// that was used. The sampled input itself is never written.
TickInput Seen(const Game& game, const TickInput& sampled);

// The one tick driver: applies the queued input, runs the frame tick, then lets
// the held-back releases go.
void RunTick(Game& game);

}  // namespace orbitex
