// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rules of one game, apart from how it is shown: the board's mode and
// limit, the secret code, the attempts with their ratings, and the moves that
// change them. Valid from one new board to the next. Everything here takes and
// gives values; the board page turns the pointer into moves and the rules into
// objects, texts and cues.

#include <cstdint>

#include "rules/Grid.h"
#include "rules/Random.h"

namespace orbitex {

struct Rules {
    int32_t Mode = 0;  // the mode the board was built for (the menu may have moved on)
    int16_t AttemptCount = 0;
    int16_t CodeSize = 0;  // 2D: positions; 3D: side of the square
    int16_t BoardRepeatLimit = 0;
    int16_t CurrentAttempt = 0;
    bool GameRunning = false;
    bool GameOver = false;
    bool GameWon = false;

    Grid<int16_t, 50, 50> CellColour{};  // [attempt][cell], kEmptyHole until a colour is placed
    Row<int16_t, 50> SecretCode{};
    Row<int16_t, 50> GoldCount{};
    Row<int16_t, 50> SilverCount{};
    Row<int16_t, 50> BronzeCount{};
};

// Cells in one attempt: n in 2D, n x n in 3D.
int32_t CellsOf(const Rules& r);

// An idle board of `mode` (1..8) under `repeatLimit`: every cell empty, no
// counts, attempt 1 current, no game running, no code yet.
void ResetRules(Rules& r, int32_t mode, int32_t repeatLimit);

// Thinks up the secret code under the repetition limit, from `random`.
void NewCode(Rules& r, Random& random);

// START: the idle board becomes a running game.
void StartPlay(Rules& r);

// Places `colour` into cell `cell` of the current attempt; true when the cell
// changed.
bool PlaceColour(Rules& r, int32_t cell, int32_t colour);

// Takes the ball out of cell `cell` of the current attempt, which is not rated
// yet (an attempt is rated the moment it is full); true when the cell changed.
bool EmptyCell(Rules& r, int32_t cell);

struct RateOutcome {
    bool Rated = false;     // the current attempt was full and is rated
    bool LastRated = false; // it was the last attempt (or won): the game is over
    bool Won = false;       // it was all gold
};

// Rates the current attempt if it is full, stores its counts, moves on to the
// next attempt and ends the game when it was all gold or the last one.
RateOutcome RateIfFull(Rules& r);

// ENDE: a running game ends as lost.
void GiveUp(Rules& r);

}  // namespace orbitex
