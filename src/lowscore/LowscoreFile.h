// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "groar.dat": the lowscore table on disk, read at start and replaced whole.

#include <string>

#include "rules/LowscoreTable.h"

namespace orbitex {

class Machine;

constexpr const char* kLowscoreFile = "groar.dat";

// The table in memory together with the table as the file held it when this
// game last read or wrote it. What the game put into its table since, the file
// does not hold yet: StoreLowscores (LowscoreStore.h) merges it into the file.
struct StoredLowscoreTable : LowscoreTable {
    LowscoreTable Stored;
    bool SaveFailed = false;  // the last store failed: the table holds entries the file may not, and the window says so
};

// Fills the whole table from the file, which must exist and be open to reading
// and writing; the file is never created or changed here. Only its first
// kLowscoreFileSize bytes are read, however long it is. False with a reason
// naming the file when it cannot, and `table` untouched.
bool ReadLowscores(LowscoreTable& table, Machine& machine, std::string& error);

// The same, and the table read is also what the game knows the file to hold.
bool ReadLowscores(StoredLowscoreTable& table, Machine& machine, std::string& error);

// Replaces the file atomically by the whole table: at every instant the file
// holds the old table or the new one. False with a reason naming the file when
// the write failed; the old file is then as it was. Entries another game wrote
// meanwhile are lost by this; the game stores its entries with StoreLowscores.
bool WriteLowscores(const LowscoreTable& table, Machine& machine, std::string& error);

}  // namespace orbitex
