// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orbitex {

struct Game;

// Creates the 800 x 600 back buffer and switches the frame timer on.
void CreateGame(Game& game);

// One frame tick; the tick driver runs it every 33 ms while TimerEnabled is set.
void Tick(Game& game);

// The window was closed or a signal asked the game to end: the game ends as
// after JA, in one more tick that saves what the lowscore file lacks (a name
// being typed included) and draws its last frame. Nothing happens before the
// game has started or once it has quit.
void CloseGame(Game& game);

// The settings every run starts with, the empty object table and the lowscores.
void StartUpInit(Game& game);

}  // namespace orbitex
