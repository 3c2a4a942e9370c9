#pragma once

#include <cstdint>

namespace orbitex {

struct MouseState {
    int32_t MouseX = 0;
    int32_t MouseY = 0;
    bool LeftDown = false;
    bool RightDown = false;
    bool ClickPending = false;
};

enum class MouseButton { Left, Right, Middle };

struct Game;

// The handlers only store state; the tick reads it. Ctrl with the left button
// is the one exception: it switches the sound effects at once.
void DXDraw1MouseDown(Game& game, MouseButton button, bool ctrl, int32_t x, int32_t y);
void DXDraw1MouseUp(Game& game, MouseButton button, bool ctrl, int32_t x, int32_t y);
void DXDraw1MouseMove(Game& game, int32_t x, int32_t y);
void DXDraw1Click(Game& game);

}  // namespace orbitex
