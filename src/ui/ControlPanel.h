#pragma once

#include <cstdint>

namespace orbitex {

// Pages by number.
enum Page : int32_t {
    kBoardPage = 1,
    kHelpPage = 2,
    kLowscorePage = 4,
    kMakerPage = 5,
    kTipsPage = 7,
    kTricksPage = 8,
};

struct PanelState {
    int32_t CurrentPage = kBoardPage;
    bool DialogOpen = false;
    int32_t GameMode = 1;     // 1..8, chosen in the mode menu
    int32_t RepeatLimit = 1;  // 1..4, how often a colour may occur in the code
};

struct Game;

void BuildPanel(Game& game);
void PanelFrame(Game& game);
void ButtonAction(Game& game, int16_t button);
void DispatchPage(Game& game);

}  // namespace orbitex
