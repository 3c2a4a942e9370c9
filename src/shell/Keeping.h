// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the game meets the files it keeps for its player (keep/): the
// settings, the game in progress and the statistics. Inside a tick the game
// only notes what happened (a game started, ended or replaced), without
// allocating; between ticks KeepAfterTick hands what changed to the worker,
// which writes it on a thread of its own; at the end every file is saved
// once more, within the last tick, as the lowscore table is.

namespace orbitex {

struct Game;
struct KeepOptions;
struct KeptSettings;

// Before the first tick: the files the run keeps and the settings it starts
// with (those read, or the defaults), the screen's among them.
void KeepFrom(Game& game, const KeepOptions& options, const KeptSettings& start);

// At the start-up, after the settings and before the first board: the worker
// made, the statistics read, and a slot for the game in progress held. When
// that slot keeps a game that was still being played, the menus are set to its
// mode and limit, and true is returned: the caller builds the board, then
// calls ResumeKeptGame. A kept game that had ended is counted and cleared.
bool KeepStartUp(Game& game);

// The game kept in the slot, back on the new board as it was left: every
// attempt, the current attempt's balls, the colour picked, the coach, the 3D
// view.
void ResumeKeptGame(Game& game);

// START: a new game, with an identity of its own. Allocates nothing.
void KeepGameStarted(Game& game);

// A new board is about to replace the one shown: a game still being played on
// it counts as given up (unless nothing was placed yet), and its saved file
// goes. Allocates nothing.
void KeepBoardReplaced(Game& game);

// Between two ticks: what the worker has done is taken in; changed settings
// (none while a mouse button is held, so that holding SOUND writes once),
// the game in progress after a change, and the games that ended are handed
// to the worker.
void KeepAfterTick(Game& game);

// Within the last tick (SaveBeforeQuit): the worker's jobs finished, every
// kept file saved once more, the statistics a failed write left pending
// stored again (stderr names what is lost if that fails too), and the slot
// let go.
void KeepBeforeQuit(Game& game);

// The player wants the game full screen or in a window, and the window has
// this size now (0: not shown in a window now, its size unchanged); kept with
// the settings and written as they are.
void KeepScreen(Game& game, bool fullScreen, int width, int height);

// Whether the worker has something to do or to report: the run must go on
// ticking until it is done.
bool KeepBusy(const Game& game);

}  // namespace orbitex
