#include "ui/InfoPages.h"

#include "shell/Game.h"

namespace orbitex {

// Their texts come later; until then the pages show only the panel.
void HelpPage(Game&) {}
void MakerPage(Game&) {}
void TipsPage(Game&) {}
void TricksPage(Game&) {}

}  // namespace orbitex
