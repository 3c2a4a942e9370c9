#include "lowscore/LowscoreFile.h"

namespace orbitex {

// Filled in together with the lowscore page.
bool ReadLowscores(LowscoreState&, Machine&, std::string&) { return true; }

}  // namespace orbitex
