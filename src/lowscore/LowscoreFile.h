#pragma once
// "groar.dat": the lowscore table on disk.

#include <string>

#include "lowscore/LowscoreTable.h"

namespace orbitex {

class Machine;

constexpr const char* kLowscoreFile = "groar.dat";

// Fills the whole table from the file. False with a reason when it cannot.
bool ReadLowscores(LowscoreState& table, Machine& machine, std::string& error);

}  // namespace orbitex
