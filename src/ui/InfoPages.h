#pragma once

namespace orbitex {

struct Game;

// The pages of fixed text: help (2), maker (5), tips (7), tricks (8).
void HelpPage(Game& game);
void MakerPage(Game& game);
void TipsPage(Game& game);
void TricksPage(Game& game);

}  // namespace orbitex
