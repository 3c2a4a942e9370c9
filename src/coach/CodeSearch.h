// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The codes still possible after some rated attempts, found by a depth-first
// search that places one cell at a time and drops a branch as soon as one
// attempt's rating can no longer come out right. Every code the search
// reports has been rated against every attempt by the game's own rating.

#include <array>
#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "coach/CoachBoard.h"

namespace orbitex {

// Lets another thread stop a search: it stops once the generation moves on
// from the one it was started under.
struct StopToken {
    const std::atomic<uint32_t>* Generation = nullptr;
    uint32_t Mine = 0;
    bool Stopped() const { return Generation != nullptr && Generation->load(std::memory_order_relaxed) != Mine; }
};

// A small, fast generator for the coach's seeded choices.
struct SplitMix {
    uint64_t State = 0;
    uint64_t Next() {
        uint64_t z = (State += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Even over 0 .. m - 1: draws that would favour the low numbers are
    // thrown away. Small ranges by multiplying, without a division in the
    // common case (Lemire's method).
    uint64_t Below(uint64_t m) {
        if (m <= 0xFFFFFFFFull) {
            const auto range = static_cast<uint32_t>(m);
            uint64_t product = (Next() >> 32) * range;
            if (static_cast<uint32_t>(product) < range) {
                const uint32_t skip = static_cast<uint32_t>(0 - range) % range;
                while (static_cast<uint32_t>(product) < skip) product = (Next() >> 32) * range;
            }
            return product >> 32;
        }
        const uint64_t skip = (0 - m) % m;
        uint64_t r = Next();
        while (r < skip) r = Next();
        return r % m;
    }
};

class CodeSearch {
public:
    CodeSearch(const CoachBoard& board, std::span<const CoachAttempt> attempts);

    const CoachBoard& Board() const { return board_; }
    // Colours that no attempt holds. Swapping two of them throughout a code
    // changes no rating, so the codes fall into families of equal standing.
    int32_t FreeCount() const { return freeCount_; }
    bool IsFree(int32_t colour) const { return freeIndex_[static_cast<size_t>(colour)] >= 0; }
    int16_t FreeColour(int32_t i) const { return free_[static_cast<size_t>(i)]; }

    struct Result {
        uint64_t Weight = 0;    // codes found (each family counted whole)
        uint64_t Nodes = 0;     // cells placed
        bool Complete = false;  // every code was visited
        bool Stopped = false;   // the stop token fired
        // The share of the search done, if the branches near the root were
        // all of one size: what a walk that stopped early can tell about how
        // much longer it would have taken.
        double Done = 0;
    };
    // Called for each code found with the number of codes it stands for;
    // returning false ends the walk.
    using Visit = bool (*)(void* context, const CoachCode& code, uint64_t weight);

    // Visits the possible codes in a fixed order, for at most `nodeBudget`
    // cells placed. With `oneOfEachFamily`, only the family member whose free
    // colours are the lowest free colours in order of first appearance is
    // visited, with the size of its family as the weight.
    Result Walk(bool oneOfEachFamily, uint64_t nodeBudget, const StopToken& stop, Visit visit, void* context);

    // One possible code found by local search, for boards too large to walk:
    // from a random code within the limit, cells are recoloured and swapped
    // as long as the code comes no further from the ratings (now and then even
    // when it does, to leave a dead end), until it fits every rating. At most
    // `stepBudget` steps; false when none was found. Adds the steps to `steps`.
    bool Wander(SplitMix& random, uint64_t stepBudget, const StopToken& stop, CoachCode& out, uint64_t& steps);

    // True when the code would have received every attempt's rating.
    bool Fits(const CoachCode& code) const;

    // Families of codes (see Walk): how many codes the family of `code`
    // holds (its free colours can be any distinct free colours); member
    // `index` (0 .. size - 1) of the family whose representative is `code`
    // (member 0 is the representative); and the representative of a code's
    // family (its free colours the lowest free ones in the order they first
    // appear).
    uint64_t FamilySize(const CoachCode& code) const;
    CoachCode Member(const CoachCode& representative, uint64_t index) const;
    CoachCode Representative(const CoachCode& code) const;

private:
    // One lane per attempt, all worked on at once; the lanes past the last
    // attempt want nothing and get nothing, so they never object.
    static constexpr size_t kLanes = kCoachAttempts;
    using Lanes = std::array<uint8_t, kLanes>;

    struct Frame {
        Lanes Gold, Column, Colour;  // matches so far with each attempt
        int32_t FreeUsed;            // free colours brought in so far
        uint64_t Weight;
    };

    // The lane-by-lane work for the first L attempts only (L = 8, 16, 32).
    template <size_t L>
    bool Place(int32_t depth, int32_t colour, const Frame& in, Frame& out);
    void Lift(int32_t depth, int32_t colour);
    bool Leaf() const;
    template <size_t L>
    void Descend(int32_t depth, const Frame& f, double share);
    bool Tick();
    void ClearCode();
    void IndexTail();
    template <size_t L>
    bool PlaceTail(size_t content, const Frame& in, Frame& out, int32_t& placed);
    template <typename Try>
    void ForEachTail(const Frame& f, Try&& tryTail);
    void RandomStart(SplitMix& random);
    template <size_t L>
    int32_t Recoloured(size_t cell, uint8_t colour, Frame& matches) const;
    template <size_t L>
    bool WanderWith(SplitMix& random, uint64_t stepBudget, const StopToken& stop, CoachCode& out, uint64_t& steps);
    void Recolour(size_t cell, uint8_t colour, const Frame& matches);

    CoachBoard board_;
    int32_t cells_ = 0;
    int32_t attempts_ = 0;
    size_t lanes_ = kLanes;                       // 8, 16 or 32: the attempts rounded up
    std::array<uint8_t, kRatingCells> order_{};   // the cell placed at each depth
    std::array<uint8_t, kRatingCells> column_{};  // the column of each cell (3D)
    std::array<int16_t, kRatingColours> free_{};
    std::array<int8_t, kRatingColours> freeIndex_{};
    int32_t freeCount_ = 0;

    // The attempts lane by lane: colour of each cell, colour tallies (whole
    // and per column) and the matches each rating asks for.
    std::array<Lanes, kRatingCells> attemptCell_{};
    std::array<Lanes, kRatingColours> attemptColours_{};
    std::array<std::array<Lanes, kRatingColours>, kRatingSides> attemptColumns_{};
    Lanes wantGold_{}, wantColumn_{}, wantColour_{};
    std::array<RatingKey, kCoachAttempts> keys_{};
    std::array<RatingCounts, kCoachAttempts> ratings_{};

    // The code being built.
    RatingKey code_{};

    // The running walk.
    bool canonical_ = false;
    uint64_t nodes_ = 0;
    uint64_t budget_ = 0;
    uint64_t weight_ = 0;
    double done_ = 0;
    bool halted_ = false;
    bool stopped_ = false;
    const StopToken* stop_ = nullptr;
    Visit visit_ = nullptr;
    void* context_ = nullptr;

    // The last cells (3D: the last column; 2D: the last cell) are looked up
    // rather than searched cell by cell: every way of filling them, indexed
    // by the gold (and in 3D the column matches) it gives each attempt. A
    // search that has placed all other cells asks for the fillings that make
    // up exactly what each rating still lacks.
    using Need = std::array<uint64_t, 4>;  // 6 bits an attempt: gold, column matches
    struct IndexEntry {
        Need Gives;
        uint16_t Content;
        bool operator<(const IndexEntry& other) const { return Gives < other.Gives; }
    };
    static void Pack(Need& need, size_t attempt, uint32_t gold, uint32_t column) {
        need[attempt / 10] |= static_cast<uint64_t>(gold | column << 3) << (6 * (attempt % 10));
    }
    int32_t tailDepth_ = -1;
    int32_t tail_ = 0;
    std::vector<std::array<uint8_t, kRatingSides>> tails_;
    std::vector<IndexEntry> index_;  // sorted by what the fillings give
    // Open addressing from a need to its first entry in index_ (plus one; 0 = none).
    std::vector<uint32_t> firstOf_;
    uint64_t slotMask_ = 0;
    static uint64_t SlotOf(const Need& need) {
        uint64_t h = 0x9E3779B97F4A7C15ull;
        for (const uint64_t w : need) h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
        return h ^ (h >> 29);
    }
    Frame wander_{};  // the wandering code's matches with each attempt
};

}  // namespace orbitex
