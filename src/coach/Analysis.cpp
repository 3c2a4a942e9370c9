// SPDX-License-Identifier: GPL-3.0-or-later
#include "coach/Analysis.h"

#include <algorithm>
#include <vector>

#include "coach/Split.h"
#include "coach/SquareSearch.h"

namespace orbitex {

namespace {

// Codes weighed one by one at most; past it, an even sample of this many.
constexpr uint64_t kMostWeighed = 1'000'000;
constexpr uint64_t kSample = 20'000;

struct Families {
    std::vector<CoachScratch::Family> List;
    uint64_t Total = 0;
    uint64_t Seen = 0;
    SplitMix Random{0x726576696577ull};
};

// Every family (or an even sample of them, past the room).
bool Keep(void* context, const CoachCode& code, uint64_t weight) {
    auto& f = *static_cast<Families*>(context);
    f.Total += weight;
    ++f.Seen;
    if (f.List.size() < kSample) {
        f.List.push_back({code, weight});
    } else {
        const uint64_t at = f.Random.Below(f.Seen);
        if (at < kSample) f.List[at] = {code, weight};
    }
    return true;
}

}  // namespace

PossibleCount CountPossible(const CoachRequest& position, const CoachLimits& limits) {
    const CoachAnswer a = Analyse(position, limits);
    return {a.Count, a.Exact};
}

CoachPick CoachChoice(const CoachRequest& position, const CoachLimits& limits) {
    const CoachAnswer a = Suggest(position, limits);
    return {a.HasSuggestion, a.Suggestion, a.Kind};
}

AttemptSplit ExpectedLeft(const CoachRequest& position, const CoachCode& attempt, const CoachLimits& limits) {
    AttemptSplit out;
    const CoachBoard& b = position.Board;
    if (!IsPlayable(b)) return out;
    CodeSearch search(b, position.History());
    out.CanWin = search.Fits(attempt);
    Families f;
    const bool square = b.Is3D && b.Side >= 2;
    const CodeSearch::Result r = square ? SquareSearch(b, position.History()).Walk(limits.CountNodes, {}, Keep, &f)
                                        : search.Walk(true, limits.CountNodes, {}, Keep, &f);
    std::vector<RatingKey> codes;
    if (r.Complete && f.Seen <= kSample && f.Total <= kMostWeighed) {
        for (const auto& family : f.List)
            for (uint64_t m = 0; m < family.Weight; ++m) codes.push_back(KeyOf(b, search.Member(family.Code, m)));
        out.OverAll = true;
    } else if (!f.List.empty()) {
        // Codes drawn from the families kept, each as likely as its family is large.
        uint64_t kept = 0;
        for (const auto& family : f.List) kept += family.Weight;
        SplitMix random{0x73616D706C65ull};
        for (uint64_t k = 0; k < kSample; ++k) {
            uint64_t i = random.Below(kept);
            size_t at = 0;
            while (i >= f.List[at].Weight) i -= f.List[at++].Weight;
            codes.push_back(KeyOf(b, search.Member(f.List[at].Code, i)));
        }
    } else {
        // Not one code listed within the bounds: those the local search finds.
        SplitMix random{0x77616E646572ull};
        uint64_t steps = 0;
        for (int k = 0; k < 1000 && steps < limits.SampleSteps; ++k) {
            CoachCode code;
            if (search.Wander(random, limits.SampleStepsEach, {}, code, steps)) codes.push_back(KeyOf(b, code));
        }
    }
    if (codes.empty()) return out;
    out.Weighed = codes.size();
    SplitCounter counter;
    const RatingKey key = KeyOf(b, attempt);
    std::vector<uint32_t> sizes(SplitCounter::kSlots);
    const size_t win = SplitCounter::SlotOf({CellsOf(b), 0, 0});
    for (const RatingKey& c : codes) ++sizes[SplitCounter::SlotOf(Rate(key, c))];
    double squares = 0;
    for (size_t s = 0; s < sizes.size(); ++s)
        if (s != win) squares += static_cast<double>(sizes[s]) * sizes[s];
    const double n = static_cast<double>(codes.size());
    // From a sample, a part of p codes stands for p / n of all of them.
    const double all = out.OverAll ? n : static_cast<double>(std::max<uint64_t>(f.Total, codes.size()));
    out.ExpectedLeft = squares / n * (all / n);
    return out;
}

}  // namespace orbitex
