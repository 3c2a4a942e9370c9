// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real game: an SDL window, the mouse, the frame timer and the sound.

#include <cstdint>
#include <optional>
#include <vector>

#include "page/TickInput.h"
#include "shell/CommandLine.h"

struct SDL_KeyboardEvent;

namespace orbitex {

// The game's key for an SDL key press, with Ctrl, Alt and Shift as the event
// itself says they were held; nothing for a key the game does not answer, for
// releases, and for the repeats of a key held down, but for the keys that move,
// step or take back, which go on acting while held.
std::optional<KeyPress> GameKey(const SDL_KeyboardEvent& key);

// The characters of a text event (UTF-8) the game can take, as Typed keys in
// code page 1252: letters, the umlauts and '?'; the rest is dropped.
void TypedKeys(const char* utf8, std::vector<KeyPress>& keys);

// Whether a key switches between full screen and a window (F11, Alt+Enter):
// the front end's business; the core sees the key too but leaves it alone.
bool SwitchesFullScreen(const KeyPress& key);

// Clamps a position that SDL mapped into logical coordinates onto the screen,
// so the letterbox border counts as the screen's edge.
int32_t ClampToScreen(int32_t value, int32_t size);

// Runs the game until the window closes or the player quits; the exit status;
// showing the texts of `texts`.
int RunGame(const GameOptions& options, Catalogue texts);

}  // namespace orbitex
