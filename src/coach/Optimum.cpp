// SPDX-License-Identifier: GPL-3.0-or-later
#include "coach/Optimum.h"

#include <algorithm>
#include <cassert>

namespace orbitex {

namespace {

// Deeper than this no strategy is looked for: every board has fewer attempts.
constexpr int32_t kDeepest = 40;

// A bijection on 64-bit values: xor-shifts and multiplications by odd numbers can both be undone,
// so different inputs give different outputs. Table slots, the attempts left in a key and the sums
// that name a split all rest on it. Zero maps to zero.
uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

// Rates every attempt of the space against every code once, so that the search reads ratings from
// table_ alone, and sizes its storage up front. `space` and `classes` are kept by reference and
// must outlive the object; the codes are copied.
OptimalSearch::OptimalSearch(const CodeSpace& space, const RatingClasses& classes, std::span<const uint32_t> codes,
                             const Symmetry& symmetry, int32_t attemptsLeft, size_t tableEntries)
    : space_(space),
      classes_(classes),
      codes_(codes.begin(), codes.end()),
      rootSymmetry_(symmetry),
      attemptsLeft_(attemptsLeft) {
    // Sets hold local code numbers in 16 bits, and ratings index arrays of kMost places.
    assert(codes_.size() < 0xFFFF && classes.Count() <= RatingClasses::kMost);
    const size_t m = codes_.size();
    const uint32_t g = space.Size();
    const CoachBoard& b = space.Board();
    std::vector<RatingKey> keys(m);
    for (size_t i = 0; i < m; ++i) keys[i] = KeyOf(b, space.CodeAt(codes_[i]));
    table_.resize(static_cast<size_t>(g) * m);
    std::array<uint8_t, RatingClasses::kMost> seen{};
    uint8_t mark = 0;
    for (uint32_t a = 0; a < g; ++a) {
        const RatingKey key = KeyOf(b, space.CodeAt(a));
        uint8_t* row = &table_[static_cast<size_t>(a) * m];
        // A class counts as seen while its stamp equals the mark, which saves clearing the array
        // for each attempt. After 255 attempts the mark wraps to 0, the value of an unstamped
        // place, so the stamps are wiped and it restarts at 1.
        if (++mark == 0) {
            seen.fill(0);
            mark = 1;
        }
        int32_t parts = 0;
        for (size_t i = 0; i < m; ++i) {
            const uint8_t c = classes.ClassOf(Rate(key, keys[i]));
            assert(c != 0xFF);
            row[i] = c;
            if (seen[c] != mark) {
                seen[c] = mark;
                parts += c == classes.Win() ? 0 : 1;
            }
        }
        // Measured on the full list of codes. A subset cannot split into more parts than the whole
        // does under the same attempt, so this bounds the sets met deeper down as well.
        branching_ = std::max(branching_, parts);
    }
    // The seed depends on the number of codes alone, so the same input gives the same hashes and
    // the same search.
    SplitMix random{0x6F7074696D756Dull ^ m};
    zobrist_.resize(m);
    for (uint64_t& z : zobrist_) z = random.Next() | 1;
    floor_.assign(m + 2, 0);
    for (size_t n = 1; n < floor_.size(); ++n) {
        // Fills the widest tree level by level: one code at level 1, branching_ at level 2, its
        // square at level 3, a code at level k costing k attempts. With branching_ 3 and n = 6
        // that is 1 * 1 + 3 * 2 + 2 * 3 = 13.
        uint64_t left = n, level = 1, room = 1, total = 0;
        while (left > 0) {
            const uint64_t take = std::min(left, room);
            total += take * level;
            left -= take;
            room *= static_cast<uint64_t>(branching_);
            ++level;
        }
        floor_[n] = static_cast<uint32_t>(std::min<uint64_t>(total, kNoStrategy));
    }
    // A power of two, so that the mask picks a slot and i ^ 1 stays inside the table.
    size_t slots = 16;
    while (slots < tableEntries) slots *= 2;
    entries_.resize(slots);
    entryMask_ = slots - 1;
    levels_.resize(kDeepest + 2);
    all_.resize(g);
    for (uint32_t a = 0; a < g; ++a) all_[a] = space.CodeAt(a);
    // At least twice as many slots as attempts: a node enters at most one split per attempt, so
    // probing meets a free slot and ends.
    size_t seenSlots = 64;
    while (seenSlots < 2 * static_cast<size_t>(g)) seenSlots *= 2;
    seen_.assign(seenSlots, 0);
    seenStamp_.assign(seenSlots, 0);
    seenMask_ = seenSlots - 1;
    // Parts are spans into this array, so it must not grow during a search. A level takes at most
    // m places; with the start at up to 2m, the kDeepest levels fit.
    arena_.resize(m * (kDeepest + 2) + 16);
}

// The same set can have another best total when fewer attempts are left, so a counted number is
// mixed into the key. Key 0 marks an empty entry and is therefore replaced by 1.
uint64_t OptimalSearch::TableKey(uint64_t hash, int32_t left) const {
    uint64_t key = left >= kUncountedAttempts ? hash : hash ^ Mix(static_cast<uint64_t>(left) + 77);
    return key == 0 ? 1 : key;
}

// A key may stand in its own slot or in that slot's neighbour. The next Store may overwrite the
// entry pointed to, so read it before searching on.
OptimalSearch::Entry* OptimalSearch::Find(uint64_t key) {
    const size_t i = static_cast<size_t>(Mix(key) & entryMask_);
    if (entries_[i].Key == key) return &entries_[i];
    if (entries_[i ^ 1].Key == key) return &entries_[i ^ 1];
    return nullptr;
}

// Overwrites the entry of the same key if there is one, otherwise the one of the two slots that
// holds the smaller set, which costs less to search again. Empty entries have Used 0 and so go
// first.
void OptimalSearch::Store(uint64_t key, uint32_t value, bool exact, uint32_t attempt, size_t size) {
    const size_t i = static_cast<size_t>(Mix(key) & entryMask_);
    Entry* e = &entries_[i];
    if (e->Key != key) {
        Entry* other = &entries_[i ^ 1];
        if (other->Key == key || other->Used < e->Used) e = other;
    }
    e->Key = key;
    e->Value = value;
    e->Exact = exact ? 1 : 0;
    e->Attempt = static_cast<uint16_t>(attempt);
    e->Used = static_cast<uint8_t>(std::min<size_t>(size, 255));
}

// The most codes a strategy of `left` attempts can tell apart: with branching_ 3 and 3 attempts
// left, 0 grows to 1, 4 and then 13. Stopping at kNoStrategy keeps the product from overflowing.
uint32_t OptimalSearch::MostCodes(int32_t left) const {
    if (left >= kUncountedAttempts) return kNoStrategy;
    uint64_t most = 0;
    for (int32_t d = 0; d < left && most < kNoStrategy; ++d) most = 1 + most * static_cast<uint64_t>(branching_);
    return static_cast<uint32_t>(std::min<uint64_t>(most, kNoStrategy));
}

// Counts one searched set per call. Once halted_ is set it stays so until Solve or Extract clears
// it, which unwinds the whole recursion. The stop token is asked once in 256 sets.
bool OptimalSearch::Halted() {
    if (halted_) return true;
    if (++nodes_ > budget_ || ((nodes_ & 255) == 0 && stop_ != nullptr && stop_->Stopped())) halted_ = true;
    return halted_;
}

// One code costs 1. Two cost 1 + 2 = 3, by trying the first and then the other, which takes two
// attempts.
uint32_t OptimalSearch::Small(std::span<const uint16_t> set, int32_t left, uint32_t* bestAttempt) {
    if (set.empty()) return 0;
    if (bestAttempt != nullptr) *bestAttempt = codes_[set[0]];
    if (left < 1 || (set.size() == 2 && left < 2)) return kNoStrategy;
    return set.size() == 1 ? 1 : 3;
}

// Returns the least total of the set if that is below `bound`, otherwise a number no strategy is
// below; after a halt the number means nothing and halted_ must be checked. `hash` must be the xor
// of the set's zobrist_ values, and the set must be in ascending order. `bestAttempt` is for the
// caller to use when the result is below `bound`.
uint32_t OptimalSearch::Search(std::span<const uint16_t> set, uint64_t hash, int32_t left, uint32_t bound,
                               int32_t depth, const Symmetry& symmetry, uint32_t* bestAttempt) {
    const size_t n = set.size();
    const bool counted = left < kUncountedAttempts;
    if (n <= 2) return Small(set, left, bestAttempt);
    if ((counted && n > MostCodes(left)) || depth >= kDeepest) return kNoStrategy;
    if (Halted()) return std::max(bound, FloorOf(n));
    const uint64_t key = TableKey(hash, left);
    uint32_t floor = FloorOf(n);
    if (const Entry* e = Find(key)) {
        if (e->Exact) {
            if (bestAttempt != nullptr) *bestAttempt = e->Attempt;
            return e->Value;
        }
        // An inexact entry is the lower bound left by an earlier search that failed, so it can
        // still raise the floor and may end this one at once.
        floor = std::max(floor, e->Value);
    }
    if (floor >= bound) return floor;
    const auto m = codes_.size();
    const int32_t win = classes_.Win();

    // A code of the set that leaves every other one alone in its part
    // reaches the floor of any set, 2n - 1.
    if (n <= static_cast<size_t>(branching_) + 1 && (!counted || left >= 2)) {
        std::array<uint8_t, RatingClasses::kMost> seen{};
        for (size_t k = 0; k < n; ++k) {
            const uint8_t* row = &table_[static_cast<size_t>(codes_[set[k]]) * m];
            seen.fill(0);
            bool apart = true;
            for (size_t i = 0; i < n && apart; ++i) apart = seen[row[set[i]]]++ == 0;
            if (!apart) continue;
            // One attempt for the winning code and two for each other: 5 codes cost 1 + 4 * 2 = 9.
            // For a set this small that equals FloorOf(n), so nothing can beat it and the scan
            // below is spared.
            const auto value = static_cast<uint32_t>(2 * n - 1);
            Store(key, value, true, codes_[set[k]], n);
            if (bestAttempt != nullptr) *bestAttempt = codes_[set[k]];
            return value;
        }
    }

    // Every attempt the symmetries leave, once for each way of splitting.
    work_ += static_cast<uint64_t>(space_.Size()) * n;
    if (work_ > workBudget_) {
        halted_ = true;
        return std::max(bound, floor);
    }
    Level& level = levels_[static_cast<size_t>(depth)];
    level.Candidates.clear();
    const uint64_t seenMask = seenMask_;
    // Stamp 0 means a slot was not used yet, so a wrapped counter wipes the stamps. The levels can
    // share this one table because a node finishes its list of candidates before it searches any
    // part.
    if (++stamp_ == 0) {
        std::fill(seenStamp_.begin(), seenStamp_.end(), 0);
        stamp_ = 1;
    }
    const uint32_t stamp = stamp_;
    const uint32_t partMost = counted ? MostCodes(left - 1) : kNoStrategy;
    std::array<uint32_t, RatingClasses::kMost> sizes{};
    std::array<uint64_t, RatingClasses::kMost> hashes{};
    std::array<uint8_t, RatingClasses::kMost> used{};
    for (uint32_t a = 0; a < space_.Size(); ++a) {
        if (!symmetry.IsCanonical(all_[a])) continue;
        const uint8_t* row = &table_[static_cast<size_t>(a) * m];
        int32_t parts = 0;
        for (size_t i = 0; i < n; ++i) {
            const uint8_t c = row[set[i]];
            if (sizes[c]++ == 0) used[static_cast<size_t>(parts++)] = c;
            hashes[c] ^= zobrist_[set[i]];
        }
        // A sum does not depend on the order of its terms, so two attempts that leave the same
        // parts under different ratings get the same number. The winning part is hashed with an
        // extra constant, since a code already won costs nothing more while one merely set apart
        // needs another attempt.
        uint64_t split = 0;
        uint64_t cost = n;
        bool wins = false, fits = true;
        for (int32_t p = 0; p < parts; ++p) {
            const uint8_t c = used[static_cast<size_t>(p)];
            if (c == win) {
                wins = true;
                split += Mix(hashes[c] ^ 0x5157);
            } else {
                cost += FloorOf(sizes[c]);
                split += Mix(hashes[c]);
                fits = fits && sizes[c] <= partMost;
            }
            sizes[c] = 0;
            hashes[c] = 0;
        }
        // An attempt that leaves the set whole spends a turn and learns nothing. One with a part
        // too large for the attempts left cannot end in time.
        if ((parts == 1 && !wins) || !fits) continue;
        uint64_t s = split & seenMask;
        bool met = false;
        while (seenStamp_[s] == stamp) {
            if (seen_[s] == split) {
                met = true;
                break;
            }
            s = (s + 1) & seenMask;
        }
        if (met) continue;
        seen_[s] = split;
        seenStamp_[s] = stamp;
        level.Candidates.push_back({static_cast<uint32_t>(std::min<uint64_t>(cost, kNoStrategy)), a,
                                    static_cast<uint16_t>(parts), static_cast<uint8_t>(wins ? 1 : 0)});
    }
    // The order by floor is what lets the loop below stop at the first candidate that is too dear.
    // The attempt number as the last tie-break makes the order, and so the attempt chosen,
    // repeatable.
    std::sort(level.Candidates.begin(), level.Candidates.end(), [](const Candidate& x, const Candidate& y) {
        if (x.Floor != y.Floor) return x.Floor < y.Floor;
        if (x.Wins != y.Wins) return x.Wins > y.Wins;
        if (x.Parts != y.Parts) return x.Parts > y.Parts;
        return x.Attempt < y.Attempt;
    });

    uint32_t best = bound;
    uint32_t bestFound = 0;
    bool found = false;
    // The smallest bound among the attempts given up; if no total below `bound` turns up, this is
    // what the node can still claim.
    uint32_t lowest = kNoStrategy;
    // The parts of the attempt being tried, in the arena above the set.
    uint16_t* parts = &arena_[arenaTop_];
    const size_t mark = arenaTop_;
    arenaTop_ += n;
    struct Part {
        uint32_t Begin, Size, Floor;
        uint64_t Hash;
    };
    std::array<Part, RatingClasses::kMost> list{};
    for (size_t ci = 0; ci < level.Candidates.size(); ++ci) {
        const Candidate cand = level.Candidates[ci];
        // The later candidates have floors at least as high, so this one speaks for them all.
        if (cand.Floor >= best) {
            lowest = std::min(lowest, cand.Floor);
            break;
        }
        const uint8_t* row = &table_[static_cast<size_t>(cand.Attempt) * m];
        // Counting sort of the set by rating: the parts keep the set's order.
        std::array<uint32_t, RatingClasses::kMost + 1> start{};
        for (size_t i = 0; i < n; ++i) {
            ++start[row[set[i]] + 1u];
            hashes[row[set[i]]] ^= zobrist_[set[i]];
        }
        // Running sums turn the counts into first positions: sizes 2, 0 and 3 give starts 0, 2, 2
        // and 5.
        for (int32_t c = 0; c < classes_.Count(); ++c)
            start[static_cast<size_t>(c) + 1] += start[static_cast<size_t>(c)];
        std::array<uint32_t, RatingClasses::kMost + 1> at = start;
        for (size_t i = 0; i < n; ++i) parts[at[row[set[i]]]++] = set[i];
        size_t count = 0;
        uint64_t floors = n;
        for (int32_t c = 0; c < classes_.Count(); ++c) {
            const uint32_t size = start[static_cast<size_t>(c) + 1] - start[static_cast<size_t>(c)];
            const uint64_t h = hashes[static_cast<size_t>(c)];
            hashes[static_cast<size_t>(c)] = 0;
            if (size == 0 || c == win) continue;
            uint32_t f = FloorOf(size);
            if (size > 2) {
                // Exact or not, a stored value is a lower bound for the part and can rule the
                // attempt out without a search.
                if (const Entry* e = Find(TableKey(h, counted ? left - 1 : left))) f = std::max(f, e->Value);
            } else if (counted && (left - 1 < 1 || (size == 2 && left - 1 < 2))) {
                f = kNoStrategy;
            }
            list[count++] = {start[static_cast<size_t>(c)], size, f, h};
            floors += f;
        }
        if (floors >= best) {
            lowest = std::min<uint64_t>(lowest, std::min<uint64_t>(floors, kNoStrategy));
            continue;
        }
        std::sort(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(count),
                  [](const Part& x, const Part& y) { return x.Size > y.Size; });
        const Symmetry next = symmetry.After(space_.CodeAt(cand.Attempt));
        uint64_t sum = n;
        uint64_t rest = floors - n;
        bool holds = true;
        for (size_t k = 0; k < count; ++k) {
            const Part& p = list[k];
            rest -= p.Floor;
            // What this part may cost before the attempt is no better than the best. With best 30,
            // n = 10 and floors 9, 5 and 3, the first part gets 30 - 10 - 8 = 12; should it cost
            // 10, the second gets 30 - 20 - 3 = 7.
            const uint64_t room = best - sum - rest;  // best > sum + rest + p.Floor
            const uint32_t v = Search({parts + p.Begin, p.Size}, p.Hash, counted ? left - 1 : left,
                                      static_cast<uint32_t>(room), depth + 1, next, nullptr);
            // The value of a halted search proves nothing, so it is neither added nor stored.
            if (halted_) {
                arenaTop_ = mark;
                return std::max(bound, floor);
            }
            sum += v;
            if (sum + rest >= best) {
                lowest = static_cast<uint32_t>(std::min<uint64_t>(lowest, std::min<uint64_t>(sum + rest, kNoStrategy)));
                holds = false;
                break;
            }
        }
        if (holds) {
            best = static_cast<uint32_t>(sum);
            bestFound = cand.Attempt;
            found = true;
        }
    }
    arenaTop_ = mark;
    if (found) {
        Store(key, best, true, bestFound, n);
        if (bestAttempt != nullptr) *bestAttempt = bestFound;
        return best;
    }
    lowest = std::max(lowest, bound);
    // Kept as a bound without an attempt: a later visit with a `bound` no higher than this returns
    // at once, one with a higher `bound` searches again.
    Store(key, lowest, false, 0, n);
    return lowest;
}

// Sets the counters anew but keeps the table, so a further call profits from the sets already
// settled.
OptimalSearch::Result OptimalSearch::Solve(uint32_t bound, uint64_t nodeBudget, const StopToken& stop,
                                           uint64_t workBudget) {
    nodes_ = 0;
    budget_ = nodeBudget;
    work_ = 0;
    workBudget_ = workBudget;
    halted_ = false;
    stop_ = &stop;
    arenaTop_ = codes_.size();
    std::vector<uint16_t> all(codes_.size());
    uint64_t hash = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<uint16_t>(i);
        hash ^= zobrist_[i];
    }
    Result r;
    uint32_t attempt = codes_.empty() ? 0 : codes_[0];
    const uint32_t v = Search(all, hash, attemptsLeft_, bound, 0, rootSymmetry_, &attempt);
    r.Nodes = nodes_;
    r.Finished = !halted_;
    r.Total = v;
    // Search answers with `bound` or more when it found nothing better, so a smaller value is a
    // proven least total.
    r.Exact = r.Finished && v < bound;
    r.Attempt = attempt;
    rootValue_ = r.Exact ? v : kNoStrategy;
    return r;
}

// Writes the node for a set whose least total `value` is known, then those of its parts. The sets
// live in vectors of their own, so any search made here may use the arena from the start.
uint32_t OptimalSearch::ExtractNode(std::span<const uint16_t> set, uint64_t hash, int32_t left, uint32_t value,
                                    const Symmetry& symmetry, Strategy& out) {
    const size_t n = set.size();
    if (n <= 2) return Strategy::kLeaf;
    const bool counted = left < kUncountedAttempts;
    uint32_t attempt = 0;
    const Entry* e = Find(TableKey(hash, left));
    if (e != nullptr && e->Exact && e->Value == value) {
        attempt = e->Attempt;
    } else {
        arenaTop_ = codes_.size() * 2;
        budget_ = workBudget_ = ~0ull;
        // The bound is one above the known total, so that the search finds a strategy of exactly
        // that total again.
        [[maybe_unused]] const uint32_t v = Search(set, hash, left, value + 1, 0, symmetry, &attempt);
        assert(v == value);
    }
    // The place is taken before the parts are written, so a parent stands before its descendants.
    // Keep the index, not a reference: the recursion makes the vector grow.
    const auto index = static_cast<uint32_t>(out.Nodes.size());
    out.Nodes.push_back({attempt, 0, 0});
    const size_t m = codes_.size();
    const uint8_t* row = &table_[static_cast<size_t>(attempt) * m];
    std::vector<std::vector<uint16_t>> parts(static_cast<size_t>(classes_.Count()));
    for (const uint16_t i : set) parts[row[i]].push_back(i);
    const Symmetry next = symmetry.After(space_.CodeAt(attempt));
    std::vector<Strategy::Child> children;
    for (int32_t c = 0; c < classes_.Count(); ++c) {
        const auto& part = parts[static_cast<size_t>(c)];
        if (part.empty() || c == classes_.Win()) continue;
        uint64_t h = 0;
        for (const uint16_t i : part) h ^= zobrist_[i];
        const int32_t childLeft = counted ? left - 1 : left;
        uint32_t childValue = 0;
        if (part.size() > 2) {
            const Entry* ce = Find(TableKey(h, childLeft));
            if (ce != nullptr && ce->Exact) {
                childValue = ce->Value;
            } else {
                arenaTop_ = codes_.size() * 2;
                budget_ = workBudget_ = ~0ull;
                // The parts together cost value - n, so no single one costs more. With value 25
                // and n = 9 they share 16, and a bound of 17 is sure to give the exact total.
                childValue = Search(part, h, childLeft, value - static_cast<uint32_t>(n) + 1, 0, next, nullptr);
            }
        }
        children.push_back({static_cast<uint8_t>(c), ExtractNode(part, h, childLeft, childValue, next, out)});
    }
    out.Nodes[index].FirstChild = static_cast<uint32_t>(out.Children.size());
    out.Nodes[index].Children = static_cast<uint32_t>(children.size());
    // The children of one node stand together: their own subtrees were
    // written to the nodes, not here.
    out.Children.insert(out.Children.end(), children.begin(), children.end());
    return index;
}

// Returns an empty strategy when the last Solve was not exact, and also for one or two codes,
// which need no node.
Strategy OptimalSearch::Extract() {
    Strategy s;
    if (rootValue_ == kNoStrategy) return s;
    halted_ = false;
    // The token belonged to the call of Solve and may be gone by now.
    stop_ = nullptr;
    std::vector<uint16_t> all(codes_.size());
    uint64_t hash = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<uint16_t>(i);
        hash ^= zobrist_[i];
    }
    ExtractNode(all, hash, attemptsLeft_, rootValue_, rootSymmetry_, s);
    return s;
}

}  // namespace orbitex
