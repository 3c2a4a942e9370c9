#pragma once
// The real game: an SDL window, the mouse, the frame timer and the sound.

#include <cstdint>

#include "shell/CommandLine.h"

namespace orbitex {

// Clamps a position that SDL mapped into logical coordinates onto the screen,
// so the letterbox border counts as the screen's edge.
int32_t ClampToScreen(int32_t value, int32_t size);

// Runs the game until the window closes or the player quits; the exit status.
int RunGame(const GameOptions& options);

}  // namespace orbitex
