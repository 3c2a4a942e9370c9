// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Input.h"

#include "shell/FrameTick.h"
#include "shell/Game.h"

namespace orbitex {

namespace {

// Left, Right and Middle give 0, 1 and 2, the indexes of the three-element arrays in InputState;
// another button needs larger arrays.
size_t Index(MouseButton b) { return static_cast<size_t>(b); }

void Apply(Game& game, const InputEvent& e) {
    InputState& in = game.input;
    switch (e.Kind) {
        case InputKind::Move:
            OnMouseMove(game, e.X, e.Y);
            in.PointerMoved = true;
            break;
        case InputKind::Down:
            in.PressedSinceTick[Index(e.Button)] = true;
            // With Down, Up, Down before one tick, the held release belongs to the first press;
            // left set, it would let go of the second after the tick.
            in.ReleaseHeld[Index(e.Button)] = false;
            OnMouseDown(game, e.Button, e.Ctrl);
            break;
        case InputKind::Up:
            // A press released before any tick saw it (a quick tap, a touchpad
            // click) would never act: its release waits until one tick has run.
            if (in.PressedSinceTick[Index(e.Button)])
                in.ReleaseHeld[Index(e.Button)] = true;
            else
                OnMouseUp(game, e.Button);
            break;
        case InputKind::Click:
            OnClick(game);
            break;
        case InputKind::KeyDown:
            OnKeyDown(game, e.Key);
            break;
    }
}

}  // namespace

void OnMouseDown(Game& game, MouseButton button, bool ctrl) {
    game.mouse.Ctrl = ctrl;
    // A Ctrl press returns before LeftDown or RightDown is set, so ticks never see it as a held
    // button.
    if (ctrl) {
        if (button == MouseButton::Left) game.settings.SoundOn = !game.settings.SoundOn;
        return;
    }
    if (button == MouseButton::Left) {
        game.mouse.LeftDown = true;
        // The used mark belonged to the previous press; left set, it would hide this one from
        // SampleInput.
        game.input.LeftPressUsed = false;
    }
    if (button == MouseButton::Right) game.mouse.RightDown = true;
}

void OnMouseUp(Game& game, MouseButton button) {
    if (button == MouseButton::Left) {
        game.mouse.LeftDown = false;
        game.input.LeftPressUsed = false;
    }
    if (button == MouseButton::Right) game.mouse.RightDown = false;
}

void OnMouseMove(Game& game, int32_t x, int32_t y) {
    game.mouse.MouseX = x;
    game.mouse.MouseY = y;
}

void OnClick(Game& game) {
    game.mouse.ClickPending = true;
    game.input.ClickUsed = false;
}

void OnKeyDown(Game& game, const KeyPress& key) {
    InputState& in = game.input;
    // More keys between two ticks than a hand can press: the last ones are dropped.
    if (in.KeyCount < TickInput::kMaxKeys) in.Keys[static_cast<size_t>(in.KeyCount++)] = key;
}

void PushInput(Game& game, const InputEvent& event) {
    InputState& in = game.input;
    // Event 257 first applies the 256 waiting, then lands at index 0. No tick runs here, so
    // PressedSinceTick stays set and quick releases are still held back.
    if (in.Count == InputState::kCapacity) ApplyInput(game);
    in.Queue[static_cast<size_t>(in.Count++)] = event;
}

void ApplyInput(Game& game) {
    InputState& in = game.input;
    for (int32_t i = 0; i < in.Count; ++i) Apply(game, in.Queue[static_cast<size_t>(i)]);
    in.Count = 0;
}

TickInput SampleInput(Game& game) {
    const MouseState& m = game.mouse;
    InputState& in = game.input;
    TickInput t;
    t.MouseX = m.MouseX;
    t.MouseY = m.MouseY;
    // Only the sample is masked: mouse.LeftDown keeps the button's own state until its release.
    t.LeftDown = m.LeftDown && !in.LeftPressUsed;
    t.RightDown = m.RightDown;
    t.ClickPending = m.ClickPending && !in.ClickUsed;
    t.Ctrl = m.Ctrl;
    t.PointerMoved = in.PointerMoved;
    t.Keys = in.Keys;
    t.KeyCount = in.KeyCount;
    // Zeroing the count is enough to forget the keys, since the next ones overwrite the array from
    // index 0.
    in.KeyCount = 0;
    in.PointerMoved = false;
    return t;
}

void UsePress(Game& game) {
    game.input.LeftPressUsed = true;
    game.input.ClickUsed = true;
}

// The sample is taken once, but UsePress may run between two steps of a tick, so each step asks
// again with the current marks.
TickInput Seen(const Game& game, const TickInput& sampled) {
    TickInput t = sampled;
    if (game.input.LeftPressUsed) t.LeftDown = false;
    if (game.input.ClickUsed) t.ClickPending = false;
    return t;
}

void RunTick(Game& game) {
    ApplyInput(game);
    Tick(game);
    InputState& in = game.input;
    for (MouseButton b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle}) {
        // This tick has seen the press, so a later Up acts at once. For a Down and Up queued
        // together, the tick sees the button held and OnMouseUp follows here, which also clears
        // LeftPressUsed for the left button.
        in.PressedSinceTick[Index(b)] = false;
        if (in.ReleaseHeld[Index(b)]) {
            in.ReleaseHeld[Index(b)] = false;
            OnMouseUp(game, b);
        }
    }
}

}  // namespace orbitex
