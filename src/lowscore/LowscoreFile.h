#pragma once
// "groar.dat": the lowscore table on disk, in the record layout of
// sheets/LowscoreRecord.h.

#include <cstdint>
#include <string>
#include <vector>

#include "lowscore/LowscoreTable.h"

namespace orbitex {

class Machine;

constexpr const char* kLowscoreFile = "groar.dat";

// The bytes of the file for `table`: exactly kLowscoreFileSize of them, names
// cut to eight bytes, every hole, padding and unused name byte zero.
std::vector<uint8_t> EncodeLowscores(const LowscoreState& table);

// Fills the names and scores of all 33 rows from the bytes of a file. A file
// longer than the table is read as usual. False with the fault (a file cut
// short, a name length above eight) and `table` untouched otherwise.
bool DecodeLowscores(const std::vector<uint8_t>& bytes, LowscoreState& table, std::string& fault);

// Fills the whole table from the file, which must exist and be open to reading
// and writing; the file is never created or changed here. False with a reason
// naming the file when it cannot, and `table` untouched.
bool ReadLowscores(LowscoreState& table, Machine& machine, std::string& error);

// Replaces the file atomically by the whole table: at every instant the file
// holds the old table or the new one. False with a reason naming the file when
// the write failed; the old file is then as it was.
bool WriteLowscores(const LowscoreState& table, Machine& machine, std::string& error);

}  // namespace orbitex
