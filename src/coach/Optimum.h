// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The best strategy for the codes still possible on a small board: the one
// that needs the fewest attempts in all, summed over the codes (so the
// fewest on average), found by a depth-first search that bounds every branch.
//
// The cost of a set of codes S under attempt g is |S| (g is made whatever
// the secret) plus the cost of each part of S that g's ratings leave, the
// part that g itself wins excepted. The search tries the attempts in the
// order of a lower bound of that cost and stops with an attempt as soon as
// its parts add up to no less than the best found; a part is searched only
// with what is left of the bound. The bounds: an attempt splits a set into
// at most as many parts as the board has ratings, so a set of m codes needs
// at least the attempts of the fullest possible tree of m codes. Attempts the
// board's symmetries map onto each other are tried once, and of the attempts
// that split the set alike (the same parts), one. A set met again (by other
// attempts in another order) is looked up instead of searched. Any attempt
// is tried, whether or not it can still win: one that cannot sometimes
// splits better. The search keeps to strategies that end within the
// attempts left, so a suggestion from it never loses.

#include <cstdint>
#include <span>
#include <vector>

#include "coach/CodeSearch.h"
#include "coach/CodeSpace.h"

namespace orbitex {

// A cost that cannot be reached: no strategy ends within the attempts left.
constexpr uint32_t kNoStrategy = 0x3FFFFFFF;
// Attempts left from which the search no longer counts them.
constexpr int32_t kUncountedAttempts = kCoachAttempts;

// A strategy as the search found it: one node per set of three or more
// codes, in depth-first order, each with its attempt and the nodes below it
// by rating. Sets of one or two codes are left out: their best attempt is
// their first code (by number), which the search takes as well.
struct Strategy {
    struct Node {
        uint32_t Attempt = 0;     // its number in the code space
        uint32_t FirstChild = 0;  // into Children
        uint32_t Children = 0;
    };
    struct Child {
        uint8_t RatingClass = 0;
        uint32_t Node = 0;  // kLeaf: the part holds one or two codes
    };
    static constexpr uint32_t kLeaf = 0xFFFFFFFF;
    std::vector<Node> Nodes;
    std::vector<Child> Children;
};

class OptimalSearch {
public:
    // `codes`: the codes still possible, ascending numbers of `space`;
    // `symmetry`: what is left of the board's after the attempts so far;
    // `attemptsLeft`: the board's attempts not yet made (kUncountedAttempts
    // or more: no limit). At most `tableEntries` sets are kept for looking up.
    OptimalSearch(const CodeSpace& space, const RatingClasses& classes, std::span<const uint32_t> codes,
                  const Symmetry& symmetry, int32_t attemptsLeft, size_t tableEntries = size_t{1} << 16);

    struct Result {
        uint32_t Total = kNoStrategy;  // the least total, when Exact; otherwise at least this
        bool Exact = false;
        bool Finished = false;  // false: the node budget ran out or the stop token fired
        uint32_t Attempt = 0;   // the best first attempt, when Exact
        uint64_t Nodes = 0;     // sets searched
    };
    // The least total, when one below `bound` exists (then Exact); otherwise
    // a number at least `bound` that no strategy is below. At most
    // `nodeBudget` sets are searched.
    // At most `workBudget` ratings are looked up while weighing attempts.
    Result Solve(uint32_t bound, uint64_t nodeBudget, const StopToken& stop = {}, uint64_t workBudget = ~0ull);

    // The strategy Solve found (after an Exact result), searched anew where
    // the table has lost it.
    Strategy Extract();

    // The lower bound the search starts from for a set of m codes.
    uint32_t FloorOf(size_t m) const {
        return m < floor_.size() ? floor_[m] : floor_.back() + static_cast<uint32_t>(m);
    }

private:
    struct Entry {
        uint64_t Key = 0;
        uint32_t Value = 0;
        uint16_t Attempt = 0;
        uint8_t Exact = 0;
        uint8_t Used = 0;
    };
    struct Candidate {
        uint32_t Floor;
        uint32_t Attempt;
        uint16_t Parts;
        uint8_t Wins;
    };
    struct Level {
        std::vector<Candidate> Candidates;
    };

    uint32_t Search(std::span<const uint16_t> set, uint64_t hash, int32_t left, uint32_t bound, int32_t depth,
                    const Symmetry& symmetry, uint32_t* bestAttempt);
    uint32_t Small(std::span<const uint16_t> set, int32_t left, uint32_t* bestAttempt);
    uint64_t TableKey(uint64_t hash, int32_t left) const;
    Entry* Find(uint64_t key);
    void Store(uint64_t key, uint32_t value, bool exact, uint32_t attempt, size_t size);
    uint32_t MostCodes(int32_t left) const;
    uint32_t ExtractNode(std::span<const uint16_t> set, uint64_t hash, int32_t left, uint32_t value,
                         const Symmetry& symmetry, Strategy& out);
    bool Halted();

    const CodeSpace& space_;
    const RatingClasses& classes_;
    std::vector<uint32_t> codes_;  // local index -> number in the space
    std::vector<uint8_t> table_;   // rating class of attempt g against local code i at g * m + i
    std::vector<uint64_t> zobrist_;
    std::vector<uint32_t> floor_;
    Symmetry rootSymmetry_;
    int32_t attemptsLeft_;
    int32_t branching_ = 1;  // most parts but the win an attempt makes of any set
    std::vector<Entry> entries_;
    uint64_t entryMask_ = 0;
    std::vector<Level> levels_;
    std::vector<CoachCode> all_;  // every attempt by number
    // The splits met in the node being searched, open addressing: a slot
    // holds one while its stamp is the node's.
    std::vector<uint64_t> seen_;
    std::vector<uint32_t> seenStamp_;
    uint64_t seenMask_ = 0;
    uint32_t stamp_ = 0;
    std::vector<uint16_t> arena_;  // the parts being searched, level on level
    size_t arenaTop_ = 0;
    uint64_t nodes_ = 0;
    uint64_t budget_ = 0;
    uint64_t work_ = 0, workBudget_ = ~0ull;
    bool halted_ = false;
    const StopToken* stop_ = nullptr;
    uint32_t rootValue_ = kNoStrategy;
};

}  // namespace orbitex
