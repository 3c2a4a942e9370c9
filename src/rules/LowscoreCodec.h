// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lowscore table as the bytes of "groar.dat", in the record layout of
// sheets/LowscoreRecord.h.

#include <cstdint>
#include <string>
#include <vector>

#include "rules/LowscoreTable.h"

namespace orbitex {

// The bytes of the file for `table`: exactly kLowscoreFileSize of them, names
// cut to eight bytes, every hole, padding and unused name byte zero.
std::vector<uint8_t> EncodeLowscores(const LowscoreTable& table);

// Fills the names and scores of all 33 rows from the bytes of a file. A file
// longer than the table is read as usual. False with the fault (a file cut
// short, a name length above eight) and `table` untouched otherwise.
bool DecodeLowscores(const std::vector<uint8_t>& bytes, LowscoreTable& table, std::string& fault);

}  // namespace orbitex
