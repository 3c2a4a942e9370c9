#pragma once

namespace orbitex {

struct Game;

// Page 4: enters a won game into its row and takes the player's name.
void LowscorePage(Game& game);

// The seven entries of the current row, queued by the panel on every page.
void LowscoreSummary(Game& game);

// The page-4 effects of the panel's "NEU" (clear the typed name) and "ENTER"
// (store the name and write the file; the panel then starts a new game).
void ClearNameEntry(Game& game);
void ConfirmNameEntry(Game& game);

}  // namespace orbitex
