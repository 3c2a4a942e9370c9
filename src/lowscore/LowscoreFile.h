// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "groar.dat": the lowscore table on disk, read at start and replaced whole.

#include <string>

#include "rules/LowscoreTable.h"

namespace orbitex {

class Machine;

constexpr const char* kLowscoreFile = "groar.dat";

// Fills the whole table from the file, which must exist and be open to reading
// and writing; the file is never created or changed here. False with a reason
// naming the file when it cannot, and `table` untouched.
bool ReadLowscores(LowscoreTable& table, Machine& machine, std::string& error);

// Replaces the file atomically by the whole table: at every instant the file
// holds the old table or the new one. False with a reason naming the file when
// the write failed; the old file is then as it was.
bool WriteLowscores(const LowscoreTable& table, Machine& machine, std::string& error);

}  // namespace orbitex
