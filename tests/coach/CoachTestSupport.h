// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Games for the coach tests: secrets drawn like the board draws them, attempts
// rated by the board's own rating, and the possible codes found by trying
// every code of a small board.

#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include "coach/Coach.h"
#include "rules/Rating.h"

namespace orbitex::test {

inline std::span<const int16_t> Cells(const CoachBoard& b, const CoachCode& c) {
    return {c.data(), static_cast<size_t>(CellsOf(b))};
}

// The board's rating of an attempt against a code, straight from the rules.
inline RatingCounts BoardRating(const CoachBoard& b, const CoachCode& attempt, const CoachCode& code) {
    return b.Is3D ? RateSquare(b.Side, Cells(b, attempt), Cells(b, code)) : RateRow(Cells(b, attempt), Cells(b, code));
}

inline CoachCode AnyCode(const CoachBoard& b, std::mt19937& random) {
    std::uniform_int_distribution<int> colour(2, b.Colours + 1);
    CoachCode c{};
    for (int32_t i = 0; i < CellsOf(b); ++i) c[static_cast<size_t>(i)] = static_cast<int16_t>(colour(random));
    return c;
}

// A secret as a new game draws it: again until it keeps the limit.
inline CoachCode Secret(const CoachBoard& b, std::mt19937& random) {
    CoachCode c;
    do c = AnyCode(b, random);
    while (!KeepsLimit(b, c));
    return c;
}

inline bool Rated(CoachRequest& r, const CoachCode& attempt, const CoachCode& secret) {
    return AddAttempt(r, Cells(r.Board, attempt), BoardRating(r.Board, attempt, secret));
}

// True when the code keeps the limit and every attempt would have been rated
// as it was.
inline bool StillPossible(const CoachRequest& r, const CoachCode& code) {
    if (!KeepsLimit(r.Board, code)) return false;
    for (const CoachAttempt& a : r.History())
        if (!(BoardRating(r.Board, a.Cells, code) == a.Rating)) return false;
    return true;
}

// Every code of the board tried in turn.
inline uint64_t BruteCount(const CoachRequest& r) {
    const CoachBoard& b = r.Board;
    uint64_t all = 1;
    for (int32_t i = 0; i < CellsOf(b); ++i) all *= static_cast<uint64_t>(b.Colours);
    uint64_t count = 0;
    for (uint64_t n = 0; n < all; ++n) {
        CoachCode c{};
        uint64_t v = n;
        for (int32_t i = 0; i < CellsOf(b); ++i) {
            c[static_cast<size_t>(i)] = static_cast<int16_t>(2 + v % static_cast<uint64_t>(b.Colours));
            v /= static_cast<uint64_t>(b.Colours);
        }
        count += StillPossible(r, c) ? 1 : 0;
    }
    return count;
}

}  // namespace orbitex::test
