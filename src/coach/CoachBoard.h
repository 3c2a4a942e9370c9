// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the coach is told: the board (any size that the rating takes, the
// game's modes among them) and the rated attempts so far. Everything is of
// fixed size, so a request can be copied from one thread to another without
// allocating.

#include <array>
#include <cstdint>
#include <span>

#include "rules/Rating.h"

namespace orbitex {

struct CoachBoard {
    int8_t Side = 4;         // 2D: positions; 3D: the side n of the n x n square
    bool Is3D = false;
    int8_t Colours = 6;      // colours 2 .. Colours + 1, as on the board
    int8_t RepeatLimit = 4;  // most cells of one colour in the code (2D) or in each column (3D)
    int16_t AttemptCount = 8;
    friend bool operator==(const CoachBoard&, const CoachBoard&) = default;
};

inline int32_t CellsOf(const CoachBoard& b) { return b.Is3D ? b.Side * b.Side : b.Side; }

// The board of game mode 1..8 under repetition limit 1..4.
CoachBoard BoardOfMode(int32_t mode, int32_t repeatLimit);

// True when the coach can work on the board: it fits the rating, and some
// code keeps the limit.
bool IsPlayable(const CoachBoard& b);

using CoachCode = std::array<int16_t, kRatingCells>;  // cells 0 .. CellsOf - 1, the rest 0

// The key the rating takes for a code of this board.
RatingKey KeyOf(const CoachBoard& b, const CoachCode& code);

// True when the code is one the board's secret could be: every cell one of
// the board's colours, and no colour over the limit.
bool KeepsLimit(const CoachBoard& b, const CoachCode& code);

struct CoachAttempt {
    CoachCode Cells{};
    RatingCounts Rating;
};

constexpr int32_t kCoachAttempts = 32;

struct CoachRequest {
    uint32_t Ticket = 0;  // the caller's number for the request, returned with its answer
    CoachBoard Board;
    int32_t Rated = 0;    // attempts in use
    std::array<CoachAttempt, kCoachAttempts> Attempts{};

    std::span<const CoachAttempt> History() const { return {Attempts.data(), static_cast<size_t>(Rated)}; }
};

// Appends a rated attempt; false (and no change) when the request is full or
// the attempt does not fit the board.
bool AddAttempt(CoachRequest& r, std::span<const int16_t> cells, RatingCounts rating);

// Where a suggestion comes from.
enum class SuggestionKind : uint8_t {
    kNone,
    kStrategy,  // a known best strategy's attempt
    kOptimum,   // the best attempt, searched for these codes
    kSplit,     // the attempt that splits the codes left best, as far as weighed
    kOpening,   // an opening found offline by a deeper search
    kFallback,  // a possible code found when the bounds ran out
};

struct CoachAnswer {
    uint32_t Ticket = 0;
    uint64_t Count = 0;       // codes still possible; a lower bound when not Exact (at least 1 while any is)
    bool Exact = false;
    bool HasSuggestion = false;
    // The suggested attempt: a code still possible, or one that can no
    // longer win but splits the rest better while enough attempts are left.
    CoachCode Suggestion{};
    bool Stopped = false;     // cancelled before it was done: nothing above holds
    SuggestionKind Kind = SuggestionKind::kNone;
};

}  // namespace orbitex
