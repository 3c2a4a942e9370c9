// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How well an attempt splits a set of codes: the codes fall into parts by the
// rating the attempt would receive from each, and the more and the smaller the
// parts, the more the rating tells.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "coach/CodeSearch.h"

namespace orbitex {

struct SplitScore {
    uint32_t Parts = 0;    // different ratings
    uint32_t Largest = 0;  // codes in the largest part
    uint64_t Squares = 0;  // sum of the parts' squared sizes: the expected part size times the codes
};

// Counts the parts an attempt makes; one counter serves many attempts.
class SplitCounter {
public:
    SplitScore Score(const RatingKey& guess, std::span<const RatingKey> codes);
    // One slot per possible rating: gold, silver and bronze each 0..16.
    static constexpr size_t kSide = kRatingCells + 1;
    static constexpr size_t kSlots = kSide * kSide * kSide;
    static size_t SlotOf(const RatingCounts& r) {
        return (static_cast<size_t>(r.Gold) * kSide + static_cast<size_t>(r.Silver)) * kSide +
               static_cast<size_t>(r.Bronze);
    }

private:
    std::array<uint32_t, kSlots> count_{};
    std::array<uint16_t, kSlots> used_{};
    uint32_t parts_ = 0;
};

// True when `a` splits better than `b`: more parts, then a smaller largest
// part, then a smaller expected part.
bool SplitsBetter(const SplitScore& a, const SplitScore& b);

// The index of the candidate that splits `codes` best, the earliest on a tie;
// candidates.size() when there is none or the stop token fired.
size_t BestSplit(std::span<const RatingKey> candidates, std::span<const RatingKey> codes, const StopToken& stop);

}  // namespace orbitex
