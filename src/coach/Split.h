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
    bool Wins = false;     // the attempt is one of the codes
    // The attempts the codes are expected to need after this one, summed
    // over them (see Cost below): lower is better.
    double Cost = 0;
};

// The attempts still expected for a set of m codes, summed over its codes,
// as a set of that size needs on average with a good strategy: one for a
// single code; m (a + b ln m) for more, a and b fitted to the best
// strategies of the small boards (4.68 attempts a code from 2401 codes,
// 1.5 from 2), b falling as the board has more ratings to tell codes apart.
struct CostModel {
    double A = 1.19;
    double B = 0.45;
    // Codes each reference code stands for (a sample of the codes: the
    // parts are that much larger in truth).
    double Scale = 1;
    double Of(double m) const;
};

// The model for a board whose ratings tell `ratings` outcomes apart.
CostModel CostModelFor(int32_t ratings);

// Counts the parts an attempt makes; one counter serves many attempts.
class SplitCounter {
public:
    SplitScore Score(const RatingKey& guess, std::span<const RatingKey> codes, const CostModel& model = {});
    // One slot per possible rating: gold, silver and bronze each 0..16.
    static constexpr size_t kSide = kRatingCells + 1;
    static constexpr size_t kSlots = kSide * kSide * kSide;
    static size_t SlotOf(const RatingCounts& r) {
        return (static_cast<size_t>(r.Gold) * kSide + static_cast<size_t>(r.Silver)) * kSide +
               static_cast<size_t>(r.Bronze);
    }
    // The codes (their indices) by part, for a second step: part i holds
    // members[begins[i] .. begins[i + 1]); `winner` is the part the attempt
    // wins, or ~0. `members` holds codes.size(), `begins` 1025 entries.
    void Split(const RatingKey& guess, std::span<const RatingKey> codes, std::span<uint16_t> members,
               std::span<uint16_t> begins, uint32_t& parts, uint32_t& winner);

private:
    std::array<uint32_t, kSlots> count_{};
    std::array<uint16_t, kSlots> used_{};
    uint32_t parts_ = 0;
};

// True when `a` splits better than `b` by the old measure: more parts, then
// a smaller largest part, then a smaller expected part.
bool SplitsBetter(const SplitScore& a, const SplitScore& b);

// The index of the candidate that splits `codes` best, the earliest on a tie;
// candidates.size() when there is none or the stop token fired.
size_t BestSplit(std::span<const RatingKey> candidates, std::span<const RatingKey> codes, const StopToken& stop);

}  // namespace orbitex
