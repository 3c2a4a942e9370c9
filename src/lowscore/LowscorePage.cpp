#include "lowscore/LowscorePage.h"

#include "shell/Game.h"

namespace orbitex {

// Filled in together with the lowscore file.
void LowscorePage(Game&) {}
void LowscoreSummary(Game&) {}
void ClearNameEntry(Game&) {}
void ConfirmNameEntry(Game&) {}

}  // namespace orbitex
