// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/NewGame.h"

#include "game/BoardBuilder.h"
#include "shell/Game.h"
#include "ui/ControlPanel.h"

namespace orbitex {

void NewGame(Game& game) {
    BoardState& b = game.board;
    b.ScrollSpeed = 0;
    b.EndGlideDone = false;
    b.SelectedSwatch = 0;
    b.HoveredSwatch = 0;
    b.SelectedColour = 0;
    b.FocusHole = 1;
    b.FocusAttempt = 0;
    b.FillCount = 0;

    ResetAllObjects(game.objects);
    BuildPanel(game.objects);
    // The labels and the page of this tick were queued with these looks.
    ApplyPanelLooks(game.objects, game.panel.Looks);
    // The panel may use fewer slots than it owns; the board always starts at the same slot.
    game.objects.LastSlot = kFirstBoardSlot - 1;

    ResetRules(game.rules, game.settings.GameMode, game.settings.RepeatLimit);
    BuildBoard(game.objects, game.board, game.rules);
    // A fresh code for every board, reproducible from the clock.
    game.random.Reseed(game.machine->TimeOfDayMs());
    NewCode(game.rules, game.random);

    ResetCoach(game.coach);
    // A game that ended stays kept for its review, but not as this board's.
    game.finished.FromThisBoard = false;

    game.nameEntry.LowscoreRank = 0;
    game.nameEntry.LowscoreEntered = false;
    game.panel.DialogOpen = false;
    game.panel.CurrentPage = kBoardPage;
}

}  // namespace orbitex
