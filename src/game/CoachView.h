// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The coach on the board: after every rating it is asked how many codes are
// still possible and for a suggested attempt; the answer comes from its own
// thread and is picked up by a later tick, so a tick never waits for it and
// never allocates. The count shows in the heading box; a suggestion asked for
// fills the current attempt's empty holes but one, whose colour it picks on
// the palette: the player can still change every cell, and one touch on the
// last hole rates the attempt.

#include <cstdint>
#include <memory>

#include "coach/CoachWorker.h"
#include "game/Board.h"
#include "page/PageOutput.h"
#include "page/TickInput.h"
#include "rules/Rules.h"
#include "text/Catalogue.h"

namespace orbitex {

// What the coach is asking before it acts: switched on or asked for a hint
// in a game that could still enter the lowscore table, it first says what
// that costs, and acts on a second press of the same button or key.
enum CoachQuestion : int8_t {
    kNoQuestion = 0,
    kAskHint,   // H or TIPP again
    kAskCoach,  // TRAINER or Ctrl+T again
};

struct CoachState {
    bool Coached = false;         // the coach was on during this game: it enters no lowscore table
    int8_t Question = kNoQuestion;
    int16_t SuggestionFor = 0;    // the attempt a suggestion was asked for and not yet placed in; 0: none
    bool Lockstep = false;        // answer within the tick (the replay tool and the screenshots: the same frames every run)
    int32_t Posted = -1;          // rated attempts of the request posted last; -1: none this game
    uint32_t Ticket = 0;          // the number of that request
    bool HasAnswer = false;       // Answer belongs to it
    bool Answered = false;        // Answer holds some answer of this game, maybe to an older request
    int32_t WaitedTicks = 0;      // ticks since the request was posted, while it is not answered
    CoachAnswer Answer;
    std::unique_ptr<CoachWorker> Worker;  // made at start-up, before the first tick that may need it
};

// A new board: the coach forgets the last game and stops working on it.
void ResetCoach(CoachState& coach);

// Whether TIPP would do anything now in the game of `rules`: it would ask, or
// ask the coach, or place or pick something of the coach's answer. Not while
// a suggestion for this attempt is on its way, nor once all of it is placed
// and its last colour picked.
bool HintWouldAct(const Rules& rules, const BoardState& board, const CoachState& coach);

// Once per tick on the board page, after the board's own steps, while the
// coach is on or the ended game was coached, or while it asks its question
// (in the heading box). A suggestion waits while the player holds the
// button: it would change the colour being carried.
void CoachView(const TickInput& input, bool coachOn, bool dialogOpen, Rules& rules, BoardState& board, CoachState& coach,
               const Catalogue& texts, PageOutput& out);

}  // namespace orbitex
