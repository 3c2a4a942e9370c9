// SPDX-License-Identifier: GPL-3.0-or-later
#include "coach/Split.h"

#include <memory>

namespace orbitex {

SplitScore SplitCounter::Score(const RatingKey& guess, std::span<const RatingKey> codes) {
    for (const RatingKey& code : codes) {
        const size_t slot = SlotOf(Rate(guess, code));
        // A slot is noted in used_ on its first hit only, so the loop below visits the ratings
        // that occurred instead of every slot.
        if (count_[slot]++ == 0) used_[parts_++] = static_cast<uint16_t>(slot);
    }
    SplitScore s;
    s.Parts = parts_;
    for (size_t i = 0; i < parts_; ++i) {
        uint32_t& c = count_[used_[i]];
        if (c > s.Largest) s.Largest = c;
        s.Squares += static_cast<uint64_t>(c) * c;
        // Zeroing the used slots leaves the counter ready for the next call. Parts of 3, 1 and 1
        // codes give Parts 3, Largest 3, Squares 11.
        c = 0;
    }
    parts_ = 0;
    return s;
}

bool SplitsBetter(const SplitScore& a, const SplitScore& b) {
    if (a.Parts != b.Parts) return a.Parts > b.Parts;
    if (a.Largest != b.Largest) return a.Largest < b.Largest;
    // Squares compare fairly only between scores taken over the same codes.
    return a.Squares < b.Squares;
}

size_t BestSplit(std::span<const RatingKey> candidates, std::span<const RatingKey> codes, const StopToken& stop) {
    const auto counter = std::make_unique<SplitCounter>();
    size_t best = candidates.size();
    SplitScore bestScore;
    for (size_t i = 0; i < candidates.size(); ++i) {
        // A stop discards the best found so far; it is noticed only between candidates.
        if (stop.Stopped()) return candidates.size();
        const SplitScore s = counter->Score(candidates[i], codes);
        // The first candidate is taken unconditionally, since bestScore holds nothing real yet.
        if (best == candidates.size() || SplitsBetter(s, bestScore)) {
            best = i;
            bestScore = s;
        }
    }
    return best;
}

}  // namespace orbitex
