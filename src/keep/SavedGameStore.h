// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where a game in progress is kept, and how two windows on one folder keep
// apart. The folder has a few slots, each a file of its own; a run holds the
// slot it plays in (Machine::HoldFile) from start-up to its end, and a hold
// ends with the run however it ends, a crash included. Only the holder reads,
// writes or clears a slot, so a game is resumed by one window at a time: a
// second window started meanwhile finds the slot held, passes it by and takes
// a free one. A saved game a run left behind (after EXIT, a closed window, a
// signal or a crash) is in a slot nobody holds, and the next start takes it.

#include <cstdint>
#include <string>
#include <vector>

#include "keep/SavedGameFile.h"

namespace orbitex {

class Machine;

// The slots: one window each playing at once on one folder; a ninth keeps
// no game in progress (and says so).
constexpr int32_t kSavedGameSlots = 8;
// A refused saved game is set aside under one of these many names at most
// before the slot is left alone.
constexpr int32_t kSetAsideNames = 20;

// The file of `slot` (1..kSavedGameSlots) as the core knows it,
// "saved-game-N"; the front end says where it lies (the state folder of an
// installed game, the run folder beside its lowscore table).
std::string SavedGameName(int32_t slot);
// The name a refused file of `slot` is set aside as, the `n`-th time
// (1..kSetAsideNames): "saved-game-N.refused-n".
std::string SetAsideName(int32_t slot, int32_t n);

struct ClaimedGame {
    int32_t Slot = 0;    // the slot this run holds from now on; 0 when it holds none and keeps no game
    bool Found = false;  // Game is the slot's saved game, to be resumed (or counted, when it had ended)
    SavedGame Game;
    std::vector<std::string> Notes;  // one line each for stderr: a file refused and set aside, a slot unreadable...
};

// At start-up, before the first board: holds the first free slot that keeps
// a game and reads it, or else the first free slot. A file that cannot be
// read is passed by; a broken one is refused and set aside (never removed),
// its slot then being free. The other slots looked at are let go again.
ClaimedGame ClaimSavedGame(Machine& machine);

// After every rating and every placed ball, and at every way of ending
// (EXIT, a closed window, a signal), off the tick's own time: replaces the
// slot's file whole with `game`, private to the player. False with the file
// and the fault; false also when the run holds no slot.
bool SaveGame(int32_t slot, const SavedGame& game, Machine& machine, std::string& error);

// When the game is won, lost or given up (after its statistics are stored),
// or a new game replaces it: the slot's file is removed. A slot with no file
// is cleared already.
bool ClearSavedGame(int32_t slot, Machine& machine, std::string& error);

// At the very end of a run, after the last save: lets the slot go, so that
// the next start may take its game. `slot` becomes 0.
void ReleaseSavedGame(int32_t& slot, Machine& machine);

}  // namespace orbitex
