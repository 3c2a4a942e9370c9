// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The codes still possible on a 3D board, found from the top down rather
// than cell by cell. The three counts of a rating depend on ever finer facts
// of the code: all three together (gold + silver + bronze) on how often each
// colour occurs in the whole square; gold + silver on how often it occurs in
// each column; gold alone on where it stands. So the search settles the
// colours' tallies first (every attempt's colour matches must come out
// right), then how each tally is shared among the columns (every attempt's
// column matches), and last the order of each column's balls, whose gold
// adds up column by column: the orders of the front columns and of the back
// ones are matched by what gold they still lack. The colours no attempt holds
// stand together as one until the end, where they are spread over their cells
// as families (the lowest free colours in the order they first appear, each
// standing for every renaming), as CodeSearch::Walk visits them.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "coach/CodeSearch.h"

namespace orbitex {

class SquareSearch {
public:
    // A 3D board (side 2 to 4) and its attempts.
    SquareSearch(const CoachBoard& board, std::span<const CoachAttempt> attempts);

    // Every family of possible codes once, its representative visited with
    // the family's size, within `nodeBudget` steps. The weights add up to the
    // count of possible codes when Complete; otherwise to a lower bound.
    CodeSearch::Result Walk(uint64_t nodeBudget, const StopToken& stop, CodeSearch::Visit visit, void* context);

    // The order in which tallies are tried, changed at random: walks in a
    // fresh order meet other codes first (for samples of a large set).
    void Shuffle(SplitMix& random);

private:
    static constexpr int32_t kSlots = kRatingColours + 1;  // the used colours, then one for all free ones
    using Vector = std::array<uint64_t, 4>;                // a gold count per attempt, 6 bits each (5 and a guard)

    struct Arrangement {
        std::array<uint8_t, kRatingSides> Slots;  // by height
        Vector Gold;
    };

    bool Tick();
    void Tallies(int32_t k, int32_t left, double share);
    void Columns(int32_t d);
    using Counts = std::array<int32_t, kCoachAttempts>;
    // The least and most column matches with attempt j that `copies` of
    // slot s can give in the columns from `from` on, however they are shared.
    void Range(size_t j, size_t s, int32_t copies, int32_t from, int32_t& least, int32_t& most) const {
        most = std::min<int32_t>(copies, matching_[j][static_cast<size_t>(from)][s]);
        least = std::max<int32_t>(0, copies - spare_[j][static_cast<size_t>(from)][s]);
    }
    // `low` and `high`: the bounds of each attempt's column matches with the
    // slots before k settled (in this column and, as ranges, behind it).
    void ColumnTally(int32_t d, int32_t k, int32_t left, const Counts& low, const Counts& high);
    // Whether the columns from `from` on can still bring every attempt's
    // column matches from `matches` to its rating's, the tallies left
    // (rest_) shared among them in any way.
    bool Reachable(int32_t from, const Counts& matches) const;
    void Orders();
    void Arrange(int32_t d, int32_t h, std::array<uint8_t, kRatingSides>& slots, std::array<uint8_t, kSlots>& left);
    void Emit(const std::array<const Arrangement*, kRatingSides>& chosen);
    void Spread(CoachCode& code, int32_t at, int32_t labels,
                std::array<std::array<uint8_t, kRatingColours>, kRatingSides>& tally);
    static Vector Add(const Vector& a, const Vector& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2], a[3] + b[3]}; }
    // want - v, and whether no count of v is above want's.
    static bool Lack(const Vector& want, const Vector& v, Vector& out);

    CoachBoard board_;
    int32_t n_ = 0;
    int32_t attempts_ = 0;
    int32_t used_ = 0;                            // slots of used colours; slot used_ holds the free ones
    std::array<int16_t, kSlots> colourOf_{};      // slot -> colour
    std::array<int16_t, kRatingColours> free_{};  // the free colours, ascending
    int32_t freeCount_ = 0;
    std::array<int32_t, kSlots> order_{};                              // the slots in the order tallies are settled
    std::array<std::array<uint8_t, kSlots>, kCoachAttempts> total_{};  // attempt j: cells of each slot
    std::array<std::array<std::array<uint8_t, kSlots>, kRatingSides>, kCoachAttempts> column_{};
    std::array<std::array<uint8_t, kRatingCells>, kCoachAttempts> cell_{};  // slot of each cell
    std::array<int32_t, kCoachAttempts> wantGold_{}, wantColumn_{}, wantColour_{};
    Vector goldWanted_{};
    // For Range: the copies of slot s that attempt j's columns from `from`
    // on can match, and the room they have for copies that match nothing.
    std::array<std::array<std::array<uint8_t, kSlots>, kRatingSides + 1>, kCoachAttempts> matching_{}, spare_{};
    // Ways to colour u free cells of one column: sequences over the free
    // colours with none above the limit.
    std::array<uint64_t, kRatingSides + 1> freeWays_{};
    std::array<uint64_t, kRatingColours + 1> familySize_{};  // k distinct free colours: F (F - 1) ... (F - k + 1)

    // The running walk.
    std::array<uint8_t, kSlots> tally_{};  // of the whole square
    std::array<std::array<uint8_t, kSlots>, kRatingSides> columnTally_{};
    std::array<uint8_t, kSlots> rest_{};  // what the columns not yet settled hold
    Counts colourMatches_{}, columnMatches_{};
    // While column d is chosen: what the slots from k on can add, least and most.
    std::array<std::array<Counts, kSlots + 1>, kRatingSides> laterLeast_{}, laterMost_{};
    std::vector<std::vector<Arrangement>> arrangements_;
    uint64_t nodes_ = 0, budget_ = 0, weight_ = 0;
    double done_ = 0;
    bool halted_ = false, stopped_ = false;
    const StopToken* stop_ = nullptr;
    CodeSearch::Visit visit_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace orbitex
