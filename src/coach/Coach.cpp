// SPDX-License-Identifier: GPL-3.0-or-later
#include "coach/Coach.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <vector>

#include "coach/CodeSpace.h"
#include "coach/Openings.h"
#include "coach/Optimum.h"
#include "coach/Split.h"
#include "coach/SquareSearch.h"
#include "coach/StrategyPlay.h"

namespace orbitex {

using Family = CoachScratch::Family;

namespace {
// Attempts that cannot win weighed at most.
constexpr size_t kMostProbes = 2048;
}  // namespace

CoachScratch::CoachScratch(const CoachLimits& limits) {
    Families.reserve(limits.MostFamilies);
    Candidates.reserve(static_cast<size_t>(limits.MostFamilies) + kMostProbes);
    Reference.reserve(limits.Reference);
    ReferenceKeys.reserve(limits.Reference);
}

size_t CoachScratch::Bytes() const {
    return Families.capacity() * sizeof(Family) + Candidates.capacity() * sizeof(CoachCode) +
           Reference.capacity() * sizeof(CoachCode) + ReferenceKeys.capacity() * sizeof(RatingKey);
}

namespace {

// Impossible attempts are weighed only with this many attempts left: one
// that cannot win must leave room for the parts it makes.
constexpr int32_t kProbeMargin = 3;
// Of a sampled set, whose parts are not known whole: this many.
constexpr int32_t kSampledProbeMargin = 8;
// The live exact search's table (attempts times codes) stays this small.
constexpr uint64_t kMostOptimiseTable = 2'000'000;

// The families the walk finds, at most the scratch's room of them: past it,
// each new family takes the place of one kept, at random, so that those
// kept are an even sample of all of them.
struct Collector {
    std::vector<Family>* Families;
    size_t Room;
    uint64_t Seen = 0;
    SplitMix Random;
};

bool Collect(void* context, const CoachCode& code, uint64_t weight) {
    auto& c = *static_cast<Collector*>(context);
    ++c.Seen;
    if (c.Families->size() < c.Room) {
        c.Families->push_back({code, weight});
    } else {
        const uint64_t at = c.Random.Below(c.Seen);
        if (at < c.Room) (*c.Families)[at] = {code, weight};
    }
    return true;
}

bool First(void* context, const CoachCode& code, uint64_t weight) {
    static_cast<std::vector<Family>*>(context)->push_back({code, weight});
    return false;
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
    picked.reserve(count);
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

// Keeps `count` of the codes, chosen at random, in their order.
void KeepSome(std::vector<CoachCode>& codes, size_t count, SplitMix& random) {
    if (codes.size() <= count) return;
    for (size_t i = 0; i < count; ++i) std::swap(codes[i], codes[i + random.Below(codes.size() - i)]);
    codes.resize(count);
    std::sort(codes.begin(), codes.end());
}

// The codes the walk has listed, whole or as a sample of the families kept.
void PlanFromList(const CodeSearch& s, const std::vector<Family>& families, bool emptyBoard, const CoachLimits& limits,
                  SplitMix& random, CoachScratch& w) {
    uint64_t total = 0;
    for (const Family& f : families) total += f.Weight;
    if (total <= limits.Reference) {
        for (const Family& f : families)
            for (uint64_t m = 0; m < f.Weight; ++m) w.Reference.push_back(s.Member(f.Code, m));
    } else {
        size_t at = 0;
        uint64_t before = 0;  // codes in the families before `at`
        for (const uint64_t i : DistinctBelow(total, limits.Reference, random)) {
            while (i >= before + families[at].Weight) before += families[at++].Weight;
            w.Reference.push_back(s.Member(families[at].Code, i - before));
        }
    }
    const int32_t cells = CellsOf(s.Board());
    for (const Family& f : families)
        if (!emptyBoard || s.Board().Is3D || IsRowShape(f.Code, cells)) w.Candidates.push_back(f.Code);
}

// Possible codes found by local search, where they cannot be listed.
void PlanFromSamples(CodeSearch& s, const CoachLimits& limits, SplitMix& random, const StopToken& stop,
                     CoachScratch& w) {
    uint64_t steps = 0;
    while (w.Reference.size() < limits.Reference && steps < limits.SampleSteps && !stop.Stopped()) {
        CoachCode code;
        if (s.Wander(random, std::min(limits.SampleStepsEach, limits.SampleSteps - steps), stop, code, steps))
            w.Reference.push_back(code);
    }
    std::sort(w.Reference.begin(), w.Reference.end());
    w.Reference.erase(std::unique(w.Reference.begin(), w.Reference.end()), w.Reference.end());
    for (const CoachCode& c : w.Reference) w.Candidates.push_back(s.Representative(c));
    std::sort(w.Candidates.begin(), w.Candidates.end());
    w.Candidates.erase(std::unique(w.Candidates.begin(), w.Candidates.end()), w.Candidates.end());
}

// How many ratings the board can give: every split of the cells into gold,
// silver, (bronze) and none, but all gold save one.
int32_t RatingsOf(const CoachBoard& b) {
    const int32_t n = CellsOf(b);
    return b.Is3D ? (n + 1) * (n + 2) * (n + 3) / 6 - 2 : (n + 1) * (n + 2) / 2 - 1;
}

// The best attempt where it needs no search: of one or two codes the first
// by number (the search's own choice), and of more one of them that tells
// all the others apart (each of them then takes one attempt more, the least
// any attempt can do). Setting up the search costs milliseconds on the
// larger small boards, most of the answer's time in such positions.
bool QuickOptimum(const CoachBoard& b, const CodeSearch& s, const std::vector<Family>& families, int32_t left,
                  CoachCode& out) {
    std::vector<CoachCode> codes;
    for (const Family& f : families)
        for (uint64_t m = 0; m < f.Weight; ++m) codes.push_back(s.Member(f.Code, m));
    if (codes.empty() || left < 1) return false;
    const auto byNumber = [&b](const CoachCode& x, const CoachCode& y) {
        return NumberOfCode(b, x) < NumberOfCode(b, y);
    };
    std::sort(codes.begin(), codes.end(), byNumber);
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    if (codes.size() <= 2) {
        if (codes.size() == 2 && left < 2) return false;
        out = codes[0];
        return true;
    }
    // More codes than ratings: no attempt tells them all apart.
    if (left < 2 || codes.size() > static_cast<size_t>(RatingsOf(b))) return false;
    std::vector<RatingKey> keys;
    keys.reserve(codes.size());
    for (const CoachCode& c : codes) keys.push_back(KeyOf(b, c));
    const auto counter = std::make_unique<SplitCounter>();
    for (size_t i = 0; i < keys.size(); ++i)
        if (counter->Score(keys[i], keys).Largest <= 1) {
            out = codes[i];
            return true;
        }
    return false;
}

// The best attempt for the codes left on a small board, if the exact search
// finishes within its bound.
bool Optimum(const CoachRequest& request, const CodeSearch& s, const std::vector<Family>& families, uint64_t count,
             const CoachLimits& limits, const StopToken& stop, CoachCode& out) {
    const CoachBoard& b = request.Board;
    if (!IsSmallBoard(b) || count == 0 || count > limits.OptimiseCodes) return false;
    const int32_t left = b.AttemptCount - request.Rated;
    if (QuickOptimum(b, s, families, left, out)) return true;
    if (left < 2) return false;  // two codes or more and one attempt: no strategy wins them all
    uint64_t attempts = 1;
    for (int32_t i = 0; i < CellsOf(b); ++i) attempts *= static_cast<uint64_t>(b.Colours);
    if (attempts * count > kMostOptimiseTable) return false;
    const CodeSpace space(b);
    std::vector<uint32_t> codes;
    for (const Family& f : families)
        for (uint64_t m = 0; m < f.Weight; ++m) codes.push_back(space.IndexOf(s.Member(f.Code, m)));
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    Symmetry symmetry(b);
    for (const CoachAttempt& a : request.History()) symmetry = symmetry.After(a.Cells);
    const RatingClasses classes(b);
    OptimalSearch search(space, classes, codes, symmetry, b.AttemptCount - request.Rated, size_t{1} << 14);
    const OptimalSearch::Result r = search.Solve(kNoStrategy, limits.OptimiseNodes, stop, limits.OptimiseWork);
    if (!r.Exact) return false;
    out = space.CodeAt(r.Attempt);
    return true;
}

// Attempts that cannot win but may split better: every cell of the best
// candidates changed to each other colour.
void AddProbes(const CoachBoard& b, const std::vector<size_t>& best, CoachScratch& w, size_t room) {
    const int32_t cells = CellsOf(b);
    const size_t possible = w.Candidates.size();
    for (const size_t i : best) {
        for (int32_t c = 0; c < cells; ++c)
            for (int16_t x = 2; x <= b.Colours + 1; ++x) {
                if (w.Candidates.size() >= possible + room) return;
                CoachCode probe = w.Candidates[i];
                if (probe[static_cast<size_t>(c)] == x) continue;
                probe[static_cast<size_t>(c)] = x;
                w.Candidates.push_back(probe);
            }
    }
}

struct Weighed {
    size_t Index;
    SplitScore Score;
};

// The least cost of `n` codes split by an attempt that cannot win into at
// most `parts` parts: the model grows faster than the codes, so an even
// split is the cheapest.
double LeastProbeCost(uint64_t n, uint64_t parts, const CostModel& model) {
    parts = std::min(parts, n);
    if (parts == 0) return 0;
    const uint64_t q = n / parts, r = n % parts;
    return (static_cast<double>(r) * model.Of(static_cast<double>(q + 1) * model.Scale) +
            static_cast<double>(parts - r) * model.Of(static_cast<double>(q) * model.Scale)) /
           model.Scale;
}

// Below this share of a bound, a cost is surely below the bound whatever the
// order its terms were added in.
constexpr double kSurelyBelow = 1 - 1e-9;

// The attempts expected after `guess`, the codes of each part of three or
// more weighed once more by the best of some of its own codes. Where even
// the least the parts can cost (a part of three or more: one attempt for
// each code and one more for all but one) is no less than `bound`, that
// least is returned without weighing the parts.
double SecondStep(const RatingKey& guess, const CoachScratch& w, const CostModel& model, SplitCounter& counter,
                  std::vector<uint16_t>& members, std::vector<uint16_t>& begins, std::vector<RatingKey>& part,
                  double bound) {
    uint32_t parts = 0, winner = 0;
    counter.Split(guess, w.ReferenceKeys, members, begins, parts, winner);
    double least = 0;
    for (uint32_t p = 0; p < parts; ++p) {
        if (p == winner) continue;
        const uint32_t size = begins[p + 1] - begins[p];
        least += size < 3 ? model.Of(size * model.Scale) / model.Scale : 2.0 * size - 1;
    }
    if (least * kSurelyBelow >= bound) return least;
    double cost = 0;
    for (uint32_t p = 0; p < parts; ++p) {
        if (p == winner) continue;
        const uint32_t size = begins[p + 1] - begins[p];
        if (size < 3) {
            cost += model.Of(size * model.Scale) / model.Scale;
            continue;
        }
        part.clear();
        for (uint32_t k = begins[p]; k < begins[p + 1]; ++k) part.push_back(w.ReferenceKeys[members[k]]);
        double best = 1e300;
        const uint32_t step = std::max<uint32_t>(1, size / 24);
        for (uint32_t k = 0; k < size; k += step) best = std::min(best, counter.Score(part[k], part, model).Cost);
        cost += size + best;
    }
    return cost;
}

// The attempt that splits the planned codes best.
bool BestAttempt(const CoachRequest& request, uint64_t knownCodes, bool complete, const CoachLimits& limits,
                 SplitMix& random, const StopToken& stop, CoachScratch& w, CoachCode& out) {
    const CoachBoard& b = request.Board;
    if (w.Candidates.empty() || w.Reference.empty()) return false;
    const size_t possibleRoom = std::max<size_t>(1, static_cast<size_t>(limits.Ratings / w.Reference.size()));
    KeepSome(w.Candidates, possibleRoom, random);
    w.ReferenceKeys.clear();
    for (const CoachCode& c : w.Reference) w.ReferenceKeys.push_back(KeyOf(b, c));
    CostModel model = CostModelFor(RatingsOf(b));
    model.Scale = std::max(1.0, static_cast<double>(knownCodes) / static_cast<double>(w.Reference.size()));
    const auto counter = std::make_unique<SplitCounter>();
    std::vector<Weighed> weighed;
    const auto weigh = [&](size_t from) {
        for (size_t i = from; i < w.Candidates.size(); ++i) {
            if (stop.Stopped()) return;
            weighed.push_back({i, counter->Score(KeyOf(b, w.Candidates[i]), w.ReferenceKeys, model)});
        }
    };
    const auto better = [&limits](const Weighed& x, const Weighed& y) {
        if (!limits.ExpectedCost) {
            if (SplitsBetter(x.Score, y.Score)) return true;
            if (SplitsBetter(y.Score, x.Score)) return false;
        }
        if (x.Score.Cost != y.Score.Cost) return x.Score.Cost < y.Score.Cost;
        if (x.Score.Wins != y.Score.Wins) return x.Score.Wins;
        return x.Index < y.Index;
    };
    weigh(0);
    if (stop.Stopped() || weighed.empty()) return false;
    std::sort(weighed.begin(), weighed.end(), better);
    // A code that tells all the others apart needs one attempt more for each
    // of them, the least any attempt can: neither a probe nor a second step
    // can do better.
    const size_t n = w.ReferenceKeys.size();
    if (limits.ExpectedCost && complete && model.Scale == 1 && weighed[0].Score.Wins &&
        weighed[0].Score.Largest <= 1) {
        out = w.Candidates[weighed[0].Index];
        return true;
    }
    // Attempts that cannot win, while enough attempts are left for what they
    // leave; not where even the cheapest split they can make would not reach
    // the best few weighed two steps deep.
    const int32_t left = b.AttemptCount - request.Rated;
    const size_t possible = w.Candidates.size();
    const size_t deep = std::max<size_t>(1, limits.SecondStep);
    const bool probesOutdone =
        limits.ExpectedCost && weighed.size() >= deep &&
        weighed[deep - 1].Score.Cost <
            kSurelyBelow * LeastProbeCost(n, static_cast<uint64_t>(RatingsOf(b) - 1), model);
    if (limits.Probes && !probesOutdone && left >= (complete ? kProbeMargin : kSampledProbeMargin)) {
        std::vector<size_t> best;
        for (size_t k = 0; k < weighed.size() && k < 8; ++k) best.push_back(weighed[k].Index);
        AddProbes(b, best, w, std::min(kMostProbes, possibleRoom / 2));
        const size_t from = weighed.size();
        weigh(possible);
        if (stop.Stopped()) return false;
        // A probe leaves no part larger than the attempts after it can
        // settle, where the parts are known whole; where they are known from
        // a sample, the margin of attempts left must do.
        const bool whole = complete && model.Scale == 1;
        const auto safe = [&](const Weighed& x) {
            return x.Index < possible || (whole ? x.Score.Largest <= static_cast<uint32_t>(left - 1)
                                                : left >= kSampledProbeMargin);
        };
        weighed.erase(std::remove_if(weighed.begin() + static_cast<std::ptrdiff_t>(from), weighed.end(),
                                     [&](const Weighed& x) { return !safe(x); }),
                      weighed.end());
        std::sort(weighed.begin(), weighed.end(), better);
    }
    // The best few once more, two steps deep.
    size_t choice = weighed[0].Index;
    if (limits.SecondStep > 1 && weighed.size() > 1) {
        std::vector<uint16_t> members(w.ReferenceKeys.size()), begins(1025);
        std::vector<RatingKey> part;
        part.reserve(w.ReferenceKeys.size());
        double bestCost = 1e300;
        for (size_t k = 0; k < weighed.size() && k < limits.SecondStep; ++k) {
            if (stop.Stopped()) return false;
            const double c = SecondStep(KeyOf(b, w.Candidates[weighed[k].Index]), w, model, *counter, members,
                                        begins, part, bestCost);
            if (c < bestCost) {
                bestCost = c;
                choice = weighed[k].Index;
            }
        }
    }
    out = w.Candidates[choice];
    return true;
}

CoachAnswer Stopped(const CoachRequest& request) {
    CoachAnswer a;
    a.Ticket = request.Ticket;
    a.Stopped = true;
    return a;
}

CoachAnswer Run(const CoachRequest& request, const CoachLimits& limits, const StopToken& stop, bool fullCount,
                CoachScratch& w) {
    CoachAnswer a;
    a.Ticket = request.Ticket;
    const CoachBoard& board = request.Board;
    if (!IsPlayable(board) || request.Rated < 0 || request.Rated > kCoachAttempts) {
        a.Exact = true;  // no code at all
        return a;
    }
    w.Families.clear();
    w.Candidates.clear();
    w.Reference.clear();
    CodeSearch search(board, request.History());
    SplitMix random{SeedOf(request)};

    const auto walk = [&](uint64_t budget, CodeSearch::Visit visit, void* context) {
        if (board.Is3D && board.Side >= 2)
            return SquareSearch(board, request.History()).Walk(budget, stop, visit, context);
        return search.Walk(true, budget, stop, visit, context);
    };
    Collector collector{&w.Families, std::max<size_t>(1, limits.MostFamilies), 0, SplitMix{random.Next()}};
    const CodeSearch::Result listed = walk(limits.PlanNodes, Collect, &collector);
    const bool listedAll = listed.Complete && collector.Seen <= collector.Room;
    a.Count = listed.Weight;
    a.Exact = listed.Complete;
    // Counting on is worth it only where the whole walk promises to fit in
    // the budget; otherwise the listing's count stands as the lower bound.
    const double expected = listed.Done > 0 ? static_cast<double>(listed.Nodes) / listed.Done : 1e300;
    if (!listed.Complete && fullCount && limits.CountNodes > limits.PlanNodes &&
        expected <= 2.0 * static_cast<double>(limits.CountNodes)) {
        const CodeSearch::Result counted = walk(limits.CountNodes, nullptr, nullptr);
        a.Count = std::max(a.Count, counted.Weight);
        a.Exact = counted.Complete;
    }
    if (stop.Stopped()) return Stopped(request);
    if (listed.Complete && listed.Weight == 0) return a;  // the ratings contradict each other

    // A known best strategy.
    const StrategyStep step = FollowStrategy(request);
    if (step.Is == StrategyStep::kAttempt || (step.Is == StrategyStep::kFirstCode && !w.Families.empty())) {
        a.HasSuggestion = true;
        a.Suggestion = step.Is == StrategyStep::kAttempt ? step.Attempt : w.Families[0].Code;
        a.Kind = SuggestionKind::kStrategy;
    }
    // The best attempt for these codes, searched for them.
    if (!a.HasSuggestion && listedAll &&
        Optimum(request, search, w.Families, listed.Weight, limits, stop, a.Suggestion)) {
        a.HasSuggestion = true;
        a.Kind = SuggestionKind::kOptimum;
    }
    if (stop.Stopped()) return Stopped(request);
    // An opening found by a deeper search.
    if (!a.HasSuggestion && OpeningFor(request, a.Suggestion)) {
        a.HasSuggestion = true;
        a.Kind = SuggestionKind::kOpening;
    }
    if (!a.HasSuggestion) {
        uint64_t sampled = 0;
        if (listed.Complete) {
            PlanFromList(search, w.Families, request.Rated == 0, limits, random, w);
        } else {
            PlanFromSamples(search, limits, random, stop, w);
            // The families of the sampled codes are possible codes too, and
            // may be more than the walk got through.
            for (const CoachCode& c : w.Candidates) sampled += search.FamilySize(c);
            if (!a.Exact) a.Count = std::max(a.Count, sampled);
            // The walk's own codes, where the local search found none.
            if (w.Reference.empty())
                for (const Family& f : w.Families) {
                    if (w.Reference.size() >= limits.Reference) break;
                    w.Reference.push_back(f.Code);
                    w.Candidates.push_back(f.Code);
                }
        }
        if (stop.Stopped()) return Stopped(request);
        // What the listing alone tells (the longer count must not change the
        // suggestion: Suggest gives the same one).
        const uint64_t known =
            listed.Complete ? listed.Weight : std::max<uint64_t>({listed.Weight, sampled, w.Reference.size()});
        if (BestAttempt(request, known, listed.Complete, limits, random, stop, w, a.Suggestion)) {
            a.HasSuggestion = true;
            a.Kind = SuggestionKind::kSplit;
        }
        if (stop.Stopped()) return Stopped(request);
    }
    if (!a.HasSuggestion && !w.Families.empty()) {
        a.HasSuggestion = true;
        a.Suggestion = w.Families[0].Code;
        a.Kind = SuggestionKind::kFallback;
    }
    if (!a.HasSuggestion) {
        // Nothing found within the bounds: the walk goes on until it meets a
        // code, which it does whenever the ratings came from one.
        std::vector<Family> one;
        const CodeSearch::Result r = walk(~0ull >> 2, First, &one);
        if (stop.Stopped()) return Stopped(request);
        if (one.empty()) {
            if (r.Complete) {
                a.Count = 0;
                a.Exact = true;
            }
            return a;
        }
        a.HasSuggestion = true;
        a.Suggestion = one[0].Code;
        a.Kind = SuggestionKind::kFallback;
        a.Count = std::max(a.Count, one[0].Weight);
    }
    // A code found possible: the count is at least its family.
    if (!a.Exact) {
        if (search.Fits(a.Suggestion)) a.Count = std::max(a.Count, search.FamilySize(a.Suggestion));
        if (!w.Families.empty()) a.Count = std::max(a.Count, w.Families[0].Weight);
        a.Count = std::max<uint64_t>(a.Count, 1);
    }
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

CoachAnswer Analyse(const CoachRequest& request, const CoachLimits& limits, const StopToken& stop,
                    CoachScratch& scratch) {
    return Run(request, limits, stop, true, scratch);
}

CoachAnswer Analyse(const CoachRequest& request, const CoachLimits& limits, const StopToken& stop) {
    CoachScratch scratch(limits);
    return Run(request, limits, stop, true, scratch);
}

CoachAnswer Suggest(const CoachRequest& request, const CoachLimits& limits, const StopToken& stop) {
    CoachScratch scratch(limits);
    return Run(request, limits, stop, false, scratch);
}

CoachAnswer CountOn(const CoachRequest& request, const CoachAnswer& first, uint64_t nodes, const StopToken& stop) {
    CoachAnswer a = first;
    const CoachBoard& board = request.Board;
    if (first.Exact || !IsPlayable(board)) return a;
    CodeSearch::Result r;
    if (board.Is3D && board.Side >= 2) {
        r = SquareSearch(board, request.History()).Walk(nodes, stop, nullptr, nullptr);
    } else {
        r = CodeSearch(board, request.History()).Walk(true, nodes, stop, nullptr, nullptr);
    }
    if (r.Stopped) return Stopped(request);
    if (r.Complete) {
        a.Count = r.Weight;
        a.Exact = true;
    } else {
        a.Count = std::max(a.Count, r.Weight);
    }
    return a;
}

}  // namespace orbitex
