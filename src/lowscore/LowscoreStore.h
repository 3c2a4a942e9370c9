// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Storing won places into "groar.dat" when other games may write it too: under
// the table's lock the file is read again and this game's new entries are put
// into it by the game's own entry rule, so no game undoes another's.

#include <string>
#include <vector>

#include "lowscore/LowscoreFile.h"
#include "rules/LowscoreTable.h"

namespace orbitex {

class Machine;

// The entries that this game put into `table` (won places, named or still "-")
// and that the file did not hold when the game last read or wrote it: row by
// row, best first, each with its place in memory. Each counts once per place,
// so a second game with the same name and score in the same row is an entry
// of its own.
std::vector<LowscoreEntry> UnsavedLowscores(const StoredLowscoreTable& table);

// Whether UnsavedLowscores would give anything; allocates nothing, so a page
// may ask in every tick.
bool HasUnsavedLowscores(const StoredLowscoreTable& table);

// Saves every unsaved entry of `table`: at ENTER, after the confirmed name was
// put into the table in memory, and again at quit for the entries a failed
// write left unsaved. Takes the table's lock, reads the file again, puts each
// entry into its row as just read by the entry rule (InsertLowscore: behind
// equal scores; an entry that beats no place of the row as it is now stays
// out), writes the file atomically and unlocks, so the entries another game
// wrote since are kept. A missing file is made anew from `table`, never over a
// file another game made meanwhile. Nothing unsaved: nothing is done. On
// success `table` holds the table as written (which is what it knows the file
// to hold from now on) and the result is true. On failure (the lock not taken
// within a moment, the file unreadable or broken, the write failed) the
// entries of `table` stay as they are and unsaved, `error` names the file and
// the fault, and the file is as it was. SaveFailed tells which of the two the
// last store was (nothing to save counts as saved).
bool StoreLowscores(StoredLowscoreTable& table, Machine& machine, std::string& error);

}  // namespace orbitex
