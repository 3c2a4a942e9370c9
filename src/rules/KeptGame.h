// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The last game that ended (won, lost or given up), kept as it ended so that
// it can be reviewed after its board has gone: ENTER on the lowscore page
// builds the idle board the rules ask for, and the game stays. It goes with
// the next START and with a change of mode or limit.

#include <cstdint>

#include "rules/Rules.h"

namespace orbitex {

struct KeptGame {
    bool Kept = false;
    uint32_t Serial = 0;         // moves on with every game kept
    bool FromThisBoard = false;  // the board shown is the one it was played on (a new board clears it)
    bool Coached = false;        // the coach was on during it
    Rules Game;                  // its board as it ended: mode, limit, attempts, ratings, code
};

// The attempts a game has had rated: all up to the current one. An attempt
// given up half filled was never rated and is not among them.
inline int32_t RatedAttempts(const Rules& r) { return r.CurrentAttempt - 1; }

// How it ended.
enum class GameEnd : uint8_t { Won, Lost, GivenUp };
inline GameEnd EndOf(const Rules& r) {
    if (r.GameWon) return GameEnd::Won;
    return RatedAttempts(r) >= r.AttemptCount ? GameEnd::Lost : GameEnd::GivenUp;
}

// Keeps the game of `rules` if it has ended on this board and is not kept yet.
inline void KeepIfEnded(KeptGame& kept, const Rules& rules, bool coached) {
    if (!rules.GameRunning || !rules.GameOver || kept.FromThisBoard) return;
    kept.Kept = true;
    ++kept.Serial;
    kept.FromThisBoard = true;
    kept.Coached = coached;
    kept.Game = rules;
}

}  // namespace orbitex
