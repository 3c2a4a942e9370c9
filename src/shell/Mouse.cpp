/*
 * Stores mouse events in game.mouse, where position, held buttons and a pending click stay until
 * something changes them. A press with Ctrl returns before the button flags are touched, while a
 * release clears its flag whether or not Ctrl is held.
 */
#include "shell/Mouse.h"

#include "shell/Game.h"

namespace orbitex {

void DXDraw1MouseDown(Game& game, MouseButton button, bool ctrl, int32_t, int32_t) {
    if (ctrl) {
        if (button == MouseButton::Left) game.shell.SoundOn = !game.shell.SoundOn;
        return;
    }
    if (button == MouseButton::Left) game.mouse.LeftDown = true;
    if (button == MouseButton::Right) game.mouse.RightDown = true;
}

void DXDraw1MouseUp(Game& game, MouseButton button, bool, int32_t, int32_t) {
    if (button == MouseButton::Left) game.mouse.LeftDown = false;
    if (button == MouseButton::Right) game.mouse.RightDown = false;
}

void DXDraw1MouseMove(Game& game, int32_t x, int32_t y) {
    game.mouse.MouseX = x;
    game.mouse.MouseY = y;
}

void DXDraw1Click(Game& game) { game.mouse.ClickPending = true; }

}  // namespace orbitex
