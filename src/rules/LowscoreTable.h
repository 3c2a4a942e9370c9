// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seven best won games of every mode and repetition limit, and the rule by
// which a won game enters them.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "rules/Grid.h"
#include "sheets/LowscoreRecord.h"

namespace orbitex {

using sheets::kLowscorePlaces;
using sheets::kLowscoreRows;

struct LowscoreTable {
    Grid<std::string, kLowscoreRows, kLowscorePlaces> LowscoreNames{};  // [row][place]
    Grid<int32_t, kLowscoreRows, kLowscorePlaces> LowscoreScores{};
};

// A confirmed name for the table: the won game's row, the place it took in
// memory, its attempts and the name as typed.
struct LowscoreEntry {
    int32_t Row = 0;
    int32_t Place = 0;
    int32_t Score = 0;
    std::string Name;
};

// The table row of a board of `mode` (1..8) built under `boardRepeatLimit` (1..4).
constexpr int32_t LowscoreRow(int32_t mode, int32_t boardRepeatLimit) { return (mode - 1) * 4 + boardRepeatLimit; }

// The entry rule, both of its halves. A game won with `attempts` enters row
// `row` when it took fewer attempts than the row's seventh place (a tie does
// not enter); it then goes to the first place whose score is greater, so a tie
// goes behind. The file keeps no order, so the place is looked for among all
// seven: a game that enters always finds one.
bool EntersTable(const LowscoreTable& table, int32_t row, int32_t attempts);
int32_t PlaceFor(const LowscoreTable& table, int32_t row, int32_t attempts);

// Puts a game won with `attempts` into row `row` at PlaceFor; the places below
// move down and the seventh drops out. The new entry is named `name`. Returns
// the place, or 0 when the game beats no place (the row is then unchanged).
int32_t InsertLowscore(LowscoreTable& table, int32_t row, int32_t attempts, std::string_view name = "-");

}  // namespace orbitex
