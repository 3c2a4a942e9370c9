#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "lowscore/LowscoreTable.h"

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

// Puts a game won with `attempts` into row `row` at the first place whose
// score is greater, so a tie goes behind; the places below move down and the
// seventh drops out. The new entry is named "-". Returns the place, or 0 when
// the game beats no place (the row is then unchanged).
int32_t InsertLowscore(LowscoreState& table, int32_t row, int32_t attempts);

// A score as the summary shows it: right-aligned to seven cells, a negative
// score after six blanks, nothing from 10000000 on. Built on the stack, so the
// summary allocates nothing in a tick.
class ScoreText {
public:
    explicit ScoreText(int32_t score);
    std::string_view View() const { return {buf_.data(), length_}; }

private:
    std::array<char, 20> buf_{};
    size_t length_ = 0;
};

}  // namespace orbitex
