// SPDX-License-Identifier: GPL-3.0-or-later
#include "coach/Coach.h"

#include <algorithm>
#include <cassert>
#include <vector>

#include "coach/Split.h"

namespace orbitex {

namespace {

// A possible code that stands for its whole family (see CodeSearch).
struct Family {
    CoachCode Code;
    uint64_t Weight;
};

bool Collect(void* context, const CoachCode& code, uint64_t weight) {
    static_cast<std::vector<Family>*>(context)->push_back({code, weight});
    return true;
}

// The seed of the request's random choices: the request itself, less its ticket.
uint64_t SeedOf(const CoachRequest& r) {
    SplitMix mix{0x636F616368ull};
    const auto add = [&mix](uint64_t v) {
        mix.State ^= v;
        mix.Next();
    };
    add(static_cast<uint64_t>(r.Board.Side) | static_cast<uint64_t>(r.Board.Is3D) << 8 |
        static_cast<uint64_t>(r.Board.Colours) << 16 | static_cast<uint64_t>(r.Board.RepeatLimit) << 24);
    for (const CoachAttempt& a : r.History()) {
        for (const int16_t c : a.Cells) add(static_cast<uint64_t>(c));
        add(static_cast<uint64_t>(a.Rating.Gold) << 16 | static_cast<uint64_t>(a.Rating.Silver) << 8 |
            static_cast<uint64_t>(a.Rating.Bronze));
    }
    return mix.Next();
}

// Member `index` (0 .. weight - 1) of a family: the free colours of its
// representative, which are the first free colours in some order, replaced by
// distinct free colours. Member 0 is the representative.
CoachCode MemberOf(const CodeSearch& s, const CoachCode& code, uint64_t index) {
    const int32_t free = s.FreeCount();
    std::array<int16_t, kRatingColours> left{};
    for (int32_t i = 0; i < free; ++i) left[static_cast<size_t>(i)] = s.FreeColour(i);
    std::array<int16_t, kRatingColours> into{};
    int32_t labels = 0;
    for (const int16_t c : code)
        if (c != 0 && s.IsFree(c)) {
            int32_t label = 0;
            while (s.FreeColour(label) != c) ++label;
            labels = std::max(labels, label + 1);
        }
    for (int32_t i = 0; i < labels; ++i) {
        const auto base = static_cast<uint64_t>(free - i);
        const auto pick = static_cast<size_t>(index % base);
        index /= base;
        into[static_cast<size_t>(i)] = left[pick];
        std::copy(left.begin() + static_cast<std::ptrdiff_t>(pick) + 1, left.end(), left.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    CoachCode out = code;
    for (int16_t& c : out) {
        if (c == 0 || !s.IsFree(c)) continue;
        int32_t label = 0;
        while (s.FreeColour(label) != c) ++label;
        c = into[static_cast<size_t>(label)];
    }
    return out;
}

// How many codes a family holds: its representative's free colours can be
// any distinct free colours.
uint64_t FamilySize(const CodeSearch& s, const CoachCode& code) {
    std::array<bool, kRatingColours> seen{};
    uint64_t size = 1;
    int32_t labels = 0;
    for (const int16_t c : code) {
        if (c == 0 || !s.IsFree(c) || seen[static_cast<size_t>(c)]) continue;
        seen[static_cast<size_t>(c)] = true;
        size *= static_cast<uint64_t>(s.FreeCount() - labels++);
    }
    return size;
}

// The family member whose free colours are the lowest ones in the order they
// first appear: one code for a family of equally good attempts.
CoachCode Representative(const CodeSearch& s, const CoachCode& code) {
    std::array<int16_t, kRatingColours> into{};
    int32_t labels = 0;
    CoachCode out = code;
    for (int16_t& c : out) {
        if (c == 0 || !s.IsFree(c)) continue;
        auto& slot = into[static_cast<size_t>(c)];
        if (slot == 0) slot = s.FreeColour(labels++);
        c = slot;
    }
    return out;
}

// On an empty board every code is possible and any reordering of the cells
// of a row is as good as the row: one row per shape (runs of colours, longest
// first) is all that needs weighing.
bool IsRowShape(const CoachCode& code, int32_t cells) {
    int32_t run = 1, previousRun = cells + 1;
    for (int32_t i = 1; i <= cells; ++i) {
        if (i < cells && code[static_cast<size_t>(i)] == code[static_cast<size_t>(i - 1)]) {
            ++run;
            continue;
        }
        if (i < cells && code[static_cast<size_t>(i)] < code[static_cast<size_t>(i - 1)]) return false;
        if (run > previousRun) return false;
        previousRun = run;
        run = 1;
    }
    return true;
}

// `count` distinct numbers below `total`, ascending (Floyd's sampling).
std::vector<uint64_t> DistinctBelow(uint64_t total, uint64_t count, SplitMix& random) {
    std::vector<uint64_t> picked;
    for (uint64_t j = total - count; j < total; ++j) {
        const uint64_t t = random.Below(j + 1);
        const auto at = std::lower_bound(picked.begin(), picked.end(), t);
        if (at != picked.end() && *at == t) {
            picked.insert(std::lower_bound(picked.begin(), picked.end(), j), j);
        } else {
            picked.insert(at, t);
        }
    }
    return picked;
}

// `count` of the indices below `total`, chosen at random, ascending.
std::vector<size_t> SomeIndices(size_t total, size_t count, SplitMix& random) {
    std::vector<size_t> all(total);
    for (size_t i = 0; i < total; ++i) all[i] = i;
    for (size_t i = 0; i < count; ++i) std::swap(all[i], all[i + random.Below(total - i)]);
    all.resize(count);
    std::sort(all.begin(), all.end());
    return all;
}

struct Plan {
    std::vector<CoachCode> Candidates;  // possible codes
    std::vector<CoachCode> Reference;   // the possible codes, or a sample of them
};

Plan PlanFromList(const CodeSearch& s, const std::vector<Family>& families, uint64_t total, bool emptyBoard,
                  const CoachLimits& limits, SplitMix& random) {
    Plan p;
    if (total <= limits.Reference) {
        for (const Family& f : families)
            for (uint64_t m = 0; m < f.Weight; ++m) p.Reference.push_back(MemberOf(s, f.Code, m));
    } else {
        size_t at = 0;
        uint64_t before = 0;  // codes in the families before `at`
        for (const uint64_t i : DistinctBelow(total, limits.Reference, random)) {
            while (i >= before + families[at].Weight) before += families[at++].Weight;
            p.Reference.push_back(MemberOf(s, families[at].Code, i - before));
        }
    }
    const int32_t cells = CellsOf(s.Board());
    for (const Family& f : families)
        if (!emptyBoard || s.Board().Is3D || IsRowShape(f.Code, cells)) p.Candidates.push_back(f.Code);
    return p;
}

Plan PlanFromSamples(CodeSearch& s, const CoachLimits& limits, SplitMix& random, const StopToken& stop) {
    Plan p;
    uint64_t steps = 0;
    while (p.Reference.size() < limits.Reference && steps < limits.SampleSteps && !stop.Stopped()) {
        CoachCode code;
        if (s.Wander(random, std::min(limits.SampleStepsEach, limits.SampleSteps - steps), stop, code, steps))
            p.Reference.push_back(code);
    }
    while (p.Reference.empty() && steps < limits.LastResortSteps && !stop.Stopped()) {
        CoachCode code;
        if (s.Wander(random, std::min(limits.SampleStepsEach, limits.LastResortSteps - steps), stop, code, steps))
            p.Reference.push_back(code);
    }
    std::sort(p.Reference.begin(), p.Reference.end());
    p.Reference.erase(std::unique(p.Reference.begin(), p.Reference.end()), p.Reference.end());
    for (const CoachCode& c : p.Reference) p.Candidates.push_back(Representative(s, c));
    std::sort(p.Candidates.begin(), p.Candidates.end());
    p.Candidates.erase(std::unique(p.Candidates.begin(), p.Candidates.end()), p.Candidates.end());
    return p;
}

CoachAnswer Run(const CoachRequest& request, const CoachLimits& limits, const StopToken& stop, bool fullCount) {
    CoachAnswer a;
    a.Ticket = request.Ticket;
    const CoachBoard& board = request.Board;
    if (!IsPlayable(board) || request.Rated < 0 || request.Rated > kCoachAttempts) {
        a.Exact = true;  // no code at all
        return a;
    }
    CodeSearch search(board, request.History());
    SplitMix random{SeedOf(request)};

    std::vector<Family> families;
    const CodeSearch::Result listed = search.Walk(true, limits.PlanNodes, stop, Collect, &families);
    a.Count = listed.Weight;
    a.Exact = listed.Complete;
    // Counting on is worth it only where the whole walk promises to fit in
    // the budget; otherwise the listing's count stands as the lower bound.
    const double expected = listed.Done > 0 ? static_cast<double>(listed.Nodes) / listed.Done : 1e300;
    if (!listed.Complete && fullCount && limits.CountNodes > limits.PlanNodes &&
        expected <= 2.0 * static_cast<double>(limits.CountNodes)) {
        const CodeSearch::Result counted = search.Walk(true, limits.CountNodes, stop, nullptr, nullptr);
        a.Count = std::max(a.Count, counted.Weight);
        a.Exact = counted.Complete;
    }
    if (stop.Stopped()) return CoachAnswer{request.Ticket, 0, false, false, {}, true};
    if (listed.Complete && listed.Weight == 0) return a;  // the ratings contradict each other

    Plan plan = listed.Complete ? PlanFromList(search, families, listed.Weight, request.Rated == 0, limits, random)
                                : PlanFromSamples(search, limits, random, stop);
    if (stop.Stopped()) return CoachAnswer{request.Ticket, 0, false, false, {}, true};
    if (!a.Exact) {
        // The families of the sampled codes are possible codes too, and may
        // be more than the walk got through.
        uint64_t sampled = 0;
        for (const CoachCode& c : plan.Candidates) sampled += FamilySize(search, c);
        a.Count = std::max(a.Count, sampled);
    }
    if (plan.Candidates.empty()) {
        // Nothing found within the bounds; the listing's first codes, if any.
        for (const Family& f : families) plan.Candidates.push_back(f.Code);
        if (plan.Candidates.empty()) return a;
        plan.Reference = plan.Candidates;
    }
    const size_t most = std::max<size_t>(1, static_cast<size_t>(limits.Ratings / plan.Reference.size()));
    if (plan.Candidates.size() > most) {
        std::vector<CoachCode> some;
        for (const size_t i : SomeIndices(plan.Candidates.size(), most, random)) some.push_back(plan.Candidates[i]);
        plan.Candidates.swap(some);
    }
    std::vector<RatingKey> candidates, reference;
    for (const CoachCode& c : plan.Candidates) candidates.push_back(KeyOf(board, c));
    for (const CoachCode& c : plan.Reference) reference.push_back(KeyOf(board, c));
    const size_t best = BestSplit(candidates, reference, stop);
    if (stop.Stopped()) return CoachAnswer{request.Ticket, 0, false, false, {}, true};
    assert(best < candidates.size() && search.Fits(plan.Candidates[best]));
    a.HasSuggestion = true;
    a.Suggestion = plan.Candidates[best];
    return a;
}

}  // namespace

uint64_t RoundBelow(uint64_t n) {
    if (n <= 1) return 0;
    uint64_t best = 1;
    for (uint64_t power = 1;; power *= 10) {
        for (const uint64_t step : {1, 2, 5})
            if (step * power < n) best = step * power;
        if (power > n / 10) return best;
    }
}

CoachAnswer Analyse(const CoachRequest& request, const CoachLimits& limits, const StopToken& stop) {
    return Run(request, limits, stop, true);
}

CoachAnswer Suggest(const CoachRequest& request, const CoachLimits& limits, const StopToken& stop) {
    return Run(request, limits, stop, false);
}

}  // namespace orbitex
