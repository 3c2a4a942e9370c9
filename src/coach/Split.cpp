// SPDX-License-Identifier: GPL-3.0-or-later
#include "coach/Split.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace orbitex {

double CostModel::Of(double m) const {
    // The formula would give 1.19 for a single code, which needs exactly one attempt, and the
    // logarithm has no value at 0. For m = 2 the line below gives 2 (1.19 + 0.45 * 0.693), about
    // 3.0.
    if (m <= 1) return m;
    return m * (A + B * std::log(m));
}

CostModel CostModelFor(int32_t ratings) {
    // 4 positions have 14 ratings and b = 0.45 (1 / ln 9.3); a board with
    // more ratings needs fewer attempts for as many codes.
    CostModel m;
    // For 14 ratings this is 1 / ln 9.24, about 0.45. The floor of 3 keeps the logarithm above 1,
    // so B is at most about 0.91 even for one rating or none.
    m.B = 1.0 / std::log(std::max(3.0, 0.66 * static_cast<double>(ratings)));
    return m;
}

// Expects count_ to be all zero and leaves it so. used_ lists the slots touched, so summing and
// clearing cost one step per part instead of one per possible rating.
SplitScore SplitCounter::Score(const RatingKey& guess, std::span<const RatingKey> codes, const CostModel& model) {
    const size_t win = SlotOf({guess.CellCount, 0, 0});
    for (const RatingKey& code : codes) {
        const size_t slot = SlotOf(Rate(guess, code));
        if (count_[slot]++ == 0) used_[parts_++] = static_cast<uint16_t>(slot);
    }
    SplitScore s;
    s.Parts = parts_;
    for (size_t i = 0; i < parts_; ++i) {
        uint32_t& c = count_[used_[i]];
        if (c > s.Largest) s.Largest = c;
        s.Squares += static_cast<uint64_t>(c) * c;
        if (used_[i] == win) {
            s.Wins = true;
            // The attempt's own code is found; its sample's others are not.
            s.Cost += model.Of((c - 1) * model.Scale);
        } else {
            s.Cost += model.Of(c * model.Scale);
        }
        c = 0;
    }
    // The costs were taken at the true part sizes; dividing returns them to the scale of the
    // sample. With Scale 10, a part of 3 sampled codes costs Of(30) / 10, about 8.2 with the
    // default A and B, rather than Of(3), about 5.1.
    s.Cost /= model.Scale;
    parts_ = 0;
    return s;
}

// A counting sort that rates each code twice: first to size the parts, then to place the indices.
// Parts are numbered in order of first appearance, and indices rise within a part. It expects at
// most 1024 parts, and indices that fit 16 bits.
void SplitCounter::Split(const RatingKey& guess, std::span<const RatingKey> codes, std::span<uint16_t> members,
                         std::span<uint16_t> begins, uint32_t& parts, uint32_t& winner) {
    const size_t win = SlotOf({guess.CellCount, 0, 0});
    std::array<uint16_t, kSlots>& index = used_;  // reused: slot -> part
    std::array<uint16_t, 1024> slotOfPart{};
    parts = 0;
    winner = ~0u;
    for (const RatingKey& code : codes) {
        const size_t slot = SlotOf(Rate(guess, code));
        if (count_[slot]++ == 0) {
            index[slot] = static_cast<uint16_t>(parts);
            slotOfPart[parts++] = static_cast<uint16_t>(slot);
        }
    }
    uint32_t at = 0;
    for (uint32_t p = 0; p < parts; ++p) {
        // Part sizes 2, 3 and 1 give begins 0, 2, 5 and 6. The counts can be cleared in this same
        // loop because the second pass needs only the slot-to-part index.
        begins[p] = static_cast<uint16_t>(at);
        if (slotOfPart[p] == win) winner = p;
        at += count_[slotOfPart[p]];
        count_[slotOfPart[p]] = 0;
    }
    begins[parts] = static_cast<uint16_t>(at);
    std::array<uint16_t, 1025> fill{};
    for (uint32_t p = 0; p < parts; ++p) fill[p] = begins[p];
    for (size_t i = 0; i < codes.size(); ++i)
        members[fill[index[SlotOf(Rate(guess, codes[i]))]]++] = static_cast<uint16_t>(i);
    parts_ = 0;
}

bool SplitsBetter(const SplitScore& a, const SplitScore& b) {
    if (a.Parts != b.Parts) return a.Parts > b.Parts;
    if (a.Largest != b.Largest) return a.Largest < b.Largest;
    return a.Squares < b.Squares;
}

size_t BestSplit(std::span<const RatingKey> candidates, std::span<const RatingKey> codes, const StopToken& stop) {
    const auto counter = std::make_unique<SplitCounter>();
    size_t best = candidates.size();
    SplitScore bestScore;
    for (size_t i = 0; i < candidates.size(); ++i) {
        // A stop throws away the best so far, so a partial comparison is not mistaken for a
        // result.
        if (stop.Stopped()) return candidates.size();
        const SplitScore s = counter->Score(candidates[i], codes);
        // best still equal to the size means that no candidate has been scored yet, so bestScore
        // is not read before it is set.
        if (best == candidates.size() || SplitsBetter(s, bestScore)) {
            best = i;
            bestScore = s;
        }
    }
    return best;
}

}  // namespace orbitex
