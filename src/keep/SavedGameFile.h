// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A game in progress as a file, so that it survives any end of the program:
// its identity, mode and limit, the secret code, every rated attempt, the
// current attempt's balls, whether the coach was on for it, and how the 3D
// board was slid. The file is outside input: the ratings written in it are
// only checked, never believed; the game's own rating works them out again
// from the code, and a file whose ratings disagree is refused.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "rules/Rules.h"

namespace orbitex {

// The largest board (24 attempts of 16 balls) takes under 2000 bytes.
constexpr size_t kSavedGameMaxBytes = 16384;

struct SavedGame {
    uint64_t Id = 0;             // the game's identity (GameId.h), never 0
    Rules rules;                 // a started game: GameRunning, and GameOver/GameWon once it ended
    bool Coached = false;        // the coach was on during the game: a win enters no lowscore table
    int32_t SelectedColour = 0;  // the colour picked from the palette, 0 = none
    int32_t BoardShift = 0;      // 3D: pixels the board was slid right of where it was built; 2D: 0
};

// How far a 3D board of `mode` may be slid either way: the length of its row
// of attempts and code. The navigator keeps it within narrower bounds.
int32_t MaxBoardShift(int32_t mode);

// The file's text for `game`, a started game of a board built by the rules
// (ResetRules, NewCode, StartPlay, the moves since). A game given up is not
// kept but cleared; one that ended by its last rating may be written (and
// reads back as ended).
std::vector<uint8_t> EncodeSavedGame(const SavedGame& game);

// Builds the game again from the bytes of a file: the board of its mode and
// limit, its code, and every attempt placed and rated by the rules as play
// would. Refused, with the reason and `game` untouched: a foreign or broken
// file, a mode or limit that does not exist, a code out of range or against
// the limit, more attempts than the board has or any after a win, a rating
// that does not follow from the code, a full current attempt, a colour the
// mode lacks, a slide beyond MaxBoardShift.
bool DecodeSavedGame(std::span<const uint8_t> bytes, SavedGame& game, std::string& reason);

}  // namespace orbitex
