// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The coach's review of a finished game, attempt by attempt: the codes still
// possible before and after each attempt, the information it gained, whether
// it could still have been the code, the coach's choice at that point and the
// number of codes each of the two would leave on average. Pure: the rows
// depend on the game alone (the sampling is seeded from it). The work is
// bounded by counts of steps, never by the clock; a figure that cannot be
// had within them is a lower bound (a count) or an estimate (the rest), and
// says so.

#include <array>
#include <cstdint>
#include <span>

#include "coach/Coach.h"
#include "coach/CoachBoard.h"
#include "coach/ReviewSplit.h"

namespace orbitex {

// How far a figure of the review can be trusted.
enum class Sureness : uint8_t {
    Unknown,  // not to be had within the bounds
    Exact,
    AtLeast,  // a lower bound
    About,    // an estimate from an even sample of the codes
};

struct ReviewFigure {
    double Value = 0;
    Sureness Kind = Sureness::Unknown;
};

// Codes, as plain numbers: exact, or a lower bound.
struct ReviewCount {
    uint64_t Value = 0;
    bool Exact = false;
};

struct ReviewRow {
    ReviewCount Before;       // codes possible when the attempt was made
    ReviewCount After;        // and after its rating
    bool CouldNotBe = false;  // it contradicted an earlier rating or broke the limit: it could not win
    bool HasChoice = false;
    CoachCode Choice{};  // what the coach would have played there
    ReviewFigure Bits;   // the information its rating gave: log2(Before / After)
    // The codes each would leave on average over those possible before:
    // the sum of the squared parts its ratings make, over Before.
    ReviewFigure PlayerLeft, CoachLeft;
    // The information each would give on average (the parts' entropy), in bits.
    ReviewFigure PlayerBits, CoachBits;
};

struct ReviewLimits {
    CoachLimits Coach;  // the counts and the choices, as the coach works in play
    ReviewSplitLimits Split;
};

class GameReview {
public:
    // `game`: the rated attempts of a finished game, in order.
    explicit GameReview(const CoachRequest& game, const ReviewLimits& limits = {});

    int32_t Size() const { return game_.Rated; }
    int32_t Done() const { return done_; }
    // Works out the next row; false when all are done, or when the stop token
    // fired (that row is then not done). A row may sharpen the one before it:
    // a count found exact belongs to both.
    bool Step(const StopToken& stop = {});
    // Attempt 1 .. Done().
    const ReviewRow& Row(int32_t attempt) const { return rows_[static_cast<size_t>(attempt)]; }

private:
    CoachRequest Prefix(int32_t attempts) const;

    CoachRequest game_;
    ReviewLimits limits_;
    std::array<ReviewRow, kCoachAttempts + 1> rows_{};
    int32_t done_ = 0;
    bool started_ = false;
    CoachAnswer before_;  // the coach on the position before the next row's attempt
};

// The whole game's review at once.
void ReviewAll(GameReview& review, const StopToken& stop = {});

// The summary line's figures over rows 1 .. done.
struct ReviewSummary {
    int32_t Rows = 0;
    int32_t CouldNotBe = 0;  // attempts that could no longer have been the code
    // Information gained per attempt, and what the coach's choices would have
    // given per attempt on average: over the rows where it is known, an
    // estimate unless it is known exactly for every row.
    ReviewFigure PlayerBits;
    ReviewFigure CoachBits;
};
ReviewSummary SummaryOf(std::span<const ReviewRow> rows);

}  // namespace orbitex
