// SPDX-License-Identifier: GPL-3.0-or-later
#include "coach/CodeSearch.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace orbitex {

CodeSearch::CodeSearch(const CoachBoard& board, std::span<const CoachAttempt> attempts) : board_(board) {
    assert(IsPlayable(board) && attempts.size() <= kLanes);
    cells_ = CellsOf(board);
    attempts_ = static_cast<int32_t>(attempts.size());
    // The width the lane loops are compiled for: 5 attempts use 8 lanes, 9 use 16, 17 use all of
    // them.
    lanes_ = attempts.size() <= 8 ? 8 : attempts.size() <= 16 ? 16 : kLanes;
    const int32_t n = board.Side;
    // 3D: column by column, so that a column's limit is settled before the next.
    for (int32_t depth = 0; depth < cells_; ++depth) {
        // With a side of 3 the 3D order is 0, 3, 6, then 1, 4, 7, then 2, 5, 8. IndexTail relies
        // on this: the last cells in the order are exactly the last column.
        const int32_t cell = board.Is3D ? n * (depth % n) + depth / n : depth;
        order_[static_cast<size_t>(depth)] = static_cast<uint8_t>(cell);
        column_[static_cast<size_t>(cell)] = static_cast<uint8_t>(board.Is3D ? cell % n : 0);
    }
    ClearCode();

    std::array<bool, kRatingColours> used{};
    for (size_t j = 0; j < attempts.size(); ++j) {
        const CoachAttempt& a = attempts[j];
        keys_[j] = KeyOf(board, a.Cells);
        ratings_[j] = a.Rating;
        for (int32_t i = 0; i < cells_; ++i) {
            const auto c = static_cast<size_t>(a.Cells[static_cast<size_t>(i)]);
            assert(c >= 2 && c < kRatingColours);
            used[c] = true;
            attemptCell_[static_cast<size_t>(i)][j] = static_cast<uint8_t>(c);
        }
        for (size_t x = 0; x < kRatingColours; ++x) {
            attemptColours_[x][j] = keys_[j].Colours[x];
            for (size_t d = 0; d < kRatingSides; ++d) attemptColumns_[d][x][j] = keys_[j].Columns[d][x];
        }
        // The three wants are cumulative, because a gold match is also a match within its column
        // and within the whole code. A rating of 1 gold, 1 silver and 2 bronze asks for 1, 2 and
        // 4. Frame counts its matches in the same way.
        wantGold_[j] = static_cast<uint8_t>(a.Rating.Gold);
        wantColumn_[j] = static_cast<uint8_t>(a.Rating.Gold + a.Rating.Silver);
        wantColour_[j] = static_cast<uint8_t>(a.Rating.Gold + a.Rating.Silver + a.Rating.Bronze);
    }
    // Colours run from 2 to Colours + 1, and 0 is an empty cell. With 6 colours and attempts
    // holding 2, 3 and 5, the free colours 4, 6 and 7 get the indices 0, 1 and 2; the others keep
    // -1, which IsFree and the family rule in Descend test for.
    freeIndex_.fill(-1);
    for (int32_t x = 2; x <= board.Colours + 1; ++x) {
        if (used[static_cast<size_t>(x)]) continue;
        freeIndex_[static_cast<size_t>(x)] = static_cast<int8_t>(freeCount_);
        free_[static_cast<size_t>(freeCount_++)] = static_cast<int16_t>(x);
    }
    IndexTail();
}

// Lists each filling of the last cells that keeps the repeat limit, works out what it gives every
// attempt, sorts the list by that and builds a hash table over it. It needs order_ and the attempt
// lanes, so the constructor calls it last.
void CodeSearch::IndexTail() {
    tail_ = board_.Is3D ? board_.Side : 1;
    if (tail_ < 1) return;
    tailDepth_ = cells_ - tail_;
    const size_t d = board_.Is3D ? static_cast<size_t>(board_.Side - 1) : 0;
    std::array<uint8_t, kRatingSides> tail{};
    // Every filling in order, as an odometer over the colours.
    for (int32_t h = 0; h < tail_; ++h) tail[static_cast<size_t>(h)] = 2;
    for (;;) {
        std::array<uint8_t, kRatingColours> tally{};
        bool keeps = true;
        // In 3D the limit holds for each column by itself, so a tail can be judged without the
        // other cells. In 2D the tail is a single cell, and Place checks the limit for the whole
        // row later.
        for (int32_t h = 0; h < tail_; ++h) keeps = keeps && ++tally[tail[static_cast<size_t>(h)]] <= board_.RepeatLimit;
        if (keeps) {
            IndexEntry e{};
            e.Content = static_cast<uint16_t>(tails_.size());
            for (size_t j = 0; j < static_cast<size_t>(attempts_); ++j) {
                uint32_t gold = 0, matches = 0;
                for (int32_t h = 0; h < tail_; ++h) {
                    const size_t cell = order_[static_cast<size_t>(tailDepth_ + h)];
                    gold += attemptCell_[cell][j] == tail[static_cast<size_t>(h)] ? 1 : 0;
                }
                // Column matches depend on the tail alone, as it is the whole column. Colour
                // matches over the whole code depend on the other cells as well, so they are not
                // part of the key; Place tests them when the filling is tried.
                if (board_.Is3D)
                    for (size_t x = 0; x < kRatingColours; ++x) matches += std::min(tally[x], attemptColumns_[d][x][j]);
                Pack(e.Gives, j, gold, matches);
            }
            tails_.push_back(tail);
            index_.push_back(e);
        }
        // The last cell turns fastest: with 6 colours, the filling 2, 7 is followed by 3, 2. Once
        // every cell stands at the highest colour, h drops below 0 and the loop ends.
        int32_t h = tail_ - 1;
        while (h >= 0 && tail[static_cast<size_t>(h)] == board_.Colours + 1) tail[static_cast<size_t>(h--)] = 2;
        if (h < 0) break;
        ++tail[static_cast<size_t>(h)];
    }
    // Stable, so that fillings with equal gives stay in odometer order and Walk keeps its fixed
    // order.
    std::stable_sort(index_.begin(), index_.end());
    // The table is at most half full, so a probe always meets an empty slot and ends. 100 entries
    // get 256 slots.
    size_t slots = 16;
    while (slots < 2 * index_.size()) slots *= 2;
    firstOf_.assign(slots, 0);
    slotMask_ = slots - 1;
    for (size_t i = 0; i < index_.size(); ++i) {
        // Only the first entry of a run of equal gives gets a slot; ForEachTail reads the rest of
        // the run straight from index_.
        if (i > 0 && index_[i].Gives == index_[i - 1].Gives) continue;
        uint64_t s = SlotOf(index_[i].Gives) & slotMask_;
        while (firstOf_[s] != 0) s = (s + 1) & slotMask_;
        firstOf_[s] = static_cast<uint32_t>(i + 1);
    }
}

// Calls tryTail(content) for each filling of the last cells that gives every
// attempt exactly the gold (and column matches) its rating still lacks.
template <typename Try>
void CodeSearch::ForEachTail(const Frame& f, Try&& tryTail) {
    Need need{};
    const auto n = static_cast<uint8_t>(tail_);
    for (size_t j = 0; j < static_cast<size_t>(attempts_); ++j) {
        const auto gold = static_cast<uint8_t>(wantGold_[j] - f.Gold[j]);
        const auto column = static_cast<uint8_t>(board_.Is3D ? wantColumn_[j] - f.Column[j] : 0);
        // No tail of n cells can add more than n matches. An attempt that already has too many
        // wraps round (1 - 2 gives 255) and ends here too, before Pack could spill the number into
        // its neighbour's bits.
        if (gold > n || column > n) return;
        Pack(need, j, gold, column);
    }
    // Linear probing as in IndexTail: an empty slot means that no filling gives this need, while a
    // slot with another need is a collision and is passed over.
    for (uint64_t s = SlotOf(need) & slotMask_; firstOf_[s] != 0; s = (s + 1) & slotMask_) {
        size_t i = firstOf_[s] - 1;
        if (index_[i].Gives != need) continue;
        for (; i < index_.size() && index_[i].Gives == need; ++i)
            if (!tryTail(index_[i].Content)) return;
        return;
    }
}

// Places a filling from the index, cell by cell, with the same checks as the
// search; `placed` tells how many cells to lift afterwards.
template <size_t L>
bool CodeSearch::PlaceTail(size_t content, const Frame& in, Frame& out, int32_t& placed) {
    // Two frames are enough, used in turn: each cell reads the one the cell before it wrote, so
    // input and output are never the same frame.
    std::array<Frame, 2> frames;
    const Frame* from = &in;
    const int32_t depth = tailDepth_;
    placed = 0;
    for (int32_t h = 0; h < tail_; ++h) {
        const uint8_t x = tails_[content][static_cast<size_t>(h)];
        const int32_t fi = freeIndex_[x];
        // Leaves before the cell is counted in `placed`, since nothing has been written for it
        // yet.
        if (canonical_ && fi > from->FreeUsed) return false;
        const bool bringsIn = canonical_ && fi >= 0 && fi == from->FreeUsed;
        Frame& next = frames[static_cast<size_t>(h & 1)];
        // Counted before Place, which changes the code even when it fails; the caller has to lift
        // that cell as well.
        ++placed;
        if (!Place<L>(depth + h, x, *from, next)) return false;
        next.FreeUsed = from->FreeUsed + (bringsIn ? 1 : 0);
        next.Weight = from->Weight * (bringsIn ? static_cast<uint64_t>(freeCount_ - from->FreeUsed) : 1u);
        from = &next;
    }
    out = *from;
    return true;
}

void CodeSearch::ClearCode() {
    code_ = RatingKey{};
    code_.Side = static_cast<uint8_t>(board_.Is3D ? board_.Side : 0);
    code_.CellCount = static_cast<uint8_t>(cells_);
}

// Places `colour` into the cell of `depth` and carries every attempt's
// matches forward. Each cell adds at most one match of each kind, so a branch
// is dead once some attempt has more matches than its rating, or fewer than
// the cells still empty can make up.
template <size_t L>
bool CodeSearch::Place(int32_t depth, int32_t colour, const Frame& in, Frame& out) {
    const size_t cell = order_[static_cast<size_t>(depth)];
    const size_t d = column_[cell];
    const auto x = static_cast<uint8_t>(colour);
    code_.Cells[cell] = x;
    const uint8_t tally = ++code_.Colours[x];
    uint8_t inColumn = 0;
    if (board_.Is3D) inColumn = ++code_.Columns[d][x];
    if ((board_.Is3D ? inColumn : tally) > board_.RepeatLimit) return false;

    // Worked on local copies, so that the compiler sees no aliasing and
    // handles all lanes at once.
    const auto left = static_cast<uint8_t>(cells_ - depth - 1);
    const Lanes here = attemptCell_[cell];
    const Lanes tallies = attemptColours_[x];
    const Lanes wantGold = wantGold_, wantColour = wantColour_;
    Lanes gold = in.Gold, colourMatches = in.Colour;
    uint8_t dead = 0;
    for (size_t j = 0; j < L; ++j) {
        gold[j] = static_cast<uint8_t>(gold[j] + (here[j] == x ? 1 : 0));
        // The matches of a colour are the smaller of its two tallies, so the k-th cell of a colour
        // adds one only if the attempt holds it at least k times. Against an attempt with two of
        // them, the first and second cell count and the third does not.
        colourMatches[j] = static_cast<uint8_t>(colourMatches[j] + (tally <= tallies[j] ? 1 : 0));
        // Unsigned: a count past the rating wraps round and is dead as well.
        const auto goldShort = static_cast<uint8_t>(wantGold[j] - gold[j]);
        const auto colourShort = static_cast<uint8_t>(wantColour[j] - colourMatches[j]);
        dead |= static_cast<uint8_t>((goldShort > left ? 1 : 0) | (colourShort > left ? 1 : 0));
    }
    out.Gold = gold;
    out.Colour = colourMatches;
    if (board_.Is3D) {
        const Lanes columnTallies = attemptColumns_[d][x];
        const Lanes wantColumn = wantColumn_;
        Lanes columnMatches = in.Column;
        for (size_t j = 0; j < L; ++j) {
            columnMatches[j] = static_cast<uint8_t>(columnMatches[j] + (inColumn <= columnTallies[j] ? 1 : 0));
            const auto columnShort = static_cast<uint8_t>(wantColumn[j] - columnMatches[j]);
            dead |= static_cast<uint8_t>(columnShort > left ? 1 : 0);
        }
        out.Column = columnMatches;
    }
    return dead == 0;
}

// Takes back the code and its tallies only. The matches need no undoing, because every depth keeps
// its own Frame.
void CodeSearch::Lift(int32_t depth, int32_t colour) {
    const size_t cell = order_[static_cast<size_t>(depth)];
    const auto x = static_cast<size_t>(colour);
    code_.Cells[cell] = 0;
    --code_.Colours[x];
    if (board_.Is3D) --code_.Columns[column_[cell]][x];
}

// The search's own counting is only a filter: the rating decides.
bool CodeSearch::Leaf() const {
    for (size_t j = 0; j < static_cast<size_t>(attempts_); ++j)
        if (!(Rate(keys_[j], code_) == ratings_[j])) return false;
    return true;
}

bool CodeSearch::Tick() {
    // The node that goes over the budget is counted too, which is why Walk caps the number it
    // reports.
    if (++nodes_ > budget_) {
        halted_ = true;
        return false;
    }
    // The token is read once in 1024 nodes to keep the loop fast. stopped_ always comes with
    // halted_, but a spent budget or a visitor that returns false sets halted_ alone.
    if ((nodes_ & 1023) == 0 && stop_ != nullptr && stop_->Stopped()) {
        stopped_ = halted_ = true;
        return false;
    }
    return true;
}

static CoachCode CodeOfKey(const RatingKey& key) {
    CoachCode code{};
    for (size_t i = 0; i < code.size(); ++i) code[i] = key.Cells[i];
    return code;
}

// Branches are weighed for Result::Done down to this depth.
constexpr int32_t kDoneDepth = 3;

// Fills the code from `depth` on and visits what fits. `share` is the part of the whole search
// this branch stands for. Once halted_ is set, every level returns, each lifting the cells it
// placed.
template <size_t L>
void CodeSearch::Descend(int32_t depth, const Frame& f, double share) {
    if (depth == cells_) {
        if (depth <= kDoneDepth) done_ += share;
        if (!Leaf()) return;
        weight_ += f.Weight;
        if (visit_ != nullptr && !visit_(context_, CodeOfKey(code_), f.Weight)) halted_ = true;
        return;
    }
    if (depth == tailDepth_) {
        ForEachTail(f, [&](size_t content) {
            // A whole filling costs one node, however many cells it has.
            if (halted_ || !Tick()) return false;
            Frame end;
            int32_t placed = 0;
            // The share passed on is 0 because this level adds its own share itself, after all
            // fillings have been tried.
            if (PlaceTail<L>(content, f, end, placed)) Descend<L>(cells_, end, 0);
            for (int32_t h = placed - 1; h >= 0; --h) Lift(depth + h, tails_[content][static_cast<size_t>(h)]);
            return !halted_;
        });
        if (!halted_ && depth <= kDoneDepth) done_ += share;
        return;
    }
    // In a family walk a free colour may come in only in index order. With the free colours 4, 6
    // and 7 and one brought in, 4 and 6 are allowed but 7 is not yet. Colours that an attempt
    // holds have index -1 and always pass.
    const auto allowed = [&](int32_t x) {
        const int32_t fi = freeIndex_[static_cast<size_t>(x)];
        return !canonical_ || fi <= f.FreeUsed;
    };
    int32_t options = 0;
    for (int32_t x = 2; x <= board_.Colours + 1; ++x) options += allowed(x) ? 1 : 0;
    // The share is split evenly among the colours allowed here: with 6 at the root, each branch
    // stands for 1/6. Below kDoneDepth the branches are no longer weighed.
    const double childShare = depth < kDoneDepth ? share / options : 0;
    for (int32_t x = 2; x <= board_.Colours + 1 && !halted_; ++x) {
        if (!allowed(x)) continue;
        const bool bringsIn = canonical_ && freeIndex_[static_cast<size_t>(x)] == f.FreeUsed;
        // Ticks before placing, so that this early return leaves nothing to lift.
        if (!Tick()) return;
        Frame next;
        if (Place<L>(depth, x, f, next)) {
            next.FreeUsed = f.FreeUsed + (bringsIn ? 1 : 0);
            // A new free colour could have been any of those not yet used. With 3 free colours the
            // first multiplies the weight by 3 and the second by 2, so a code with two of them
            // stands for 6.
            next.Weight = f.Weight * (bringsIn ? static_cast<uint64_t>(freeCount_ - f.FreeUsed) : 1u);
            Descend<L>(depth + 1, next, childShare);
        } else {
            // A branch that dies at once is finished, so its whole share counts as done.
            done_ += childShare;
        }
        Lift(depth, x);
    }
    if (!halted_ && depth == kDoneDepth) done_ += share;
}

CodeSearch::Result CodeSearch::Walk(bool oneOfEachFamily, uint64_t nodeBudget, const StopToken& stop, Visit visit,
                                    void* context) {
    canonical_ = oneOfEachFamily;
    // Wander leaves a complete code behind, whose tallies would otherwise be added to those of
    // this walk.
    ClearCode();
    nodes_ = 0;
    budget_ = nodeBudget;
    weight_ = 0;
    halted_ = stopped_ = false;
    // Only the address is kept, so the token has to live until the walk returns; it is not read
    // after that.
    stop_ = &stop;
    visit_ = visit;
    context_ = context;
    done_ = 0;
    Frame root{};
    // Weights are products along the branch, so the root starts at 1.
    root.Weight = 1;
    switch (lanes_) {
        case 8: Descend<8>(0, root, 1.0); break;
        case 16: Descend<16>(0, root, 1.0); break;
        default: Descend<kLanes>(0, root, 1.0); break;
    }
    Result r;
    // A finished walk reports exactly 1, free of the rounding in the summed shares.
    r.Done = halted_ ? done_ : 1.0;
    r.Weight = weight_;
    r.Nodes = nodes_ > budget_ ? budget_ : nodes_;
    r.Complete = !halted_;
    r.Stopped = stopped_;
    return r;
}

void CodeSearch::RandomStart(SplitMix& random) {
    // Drawn like a new secret: each row, or each column, again until it keeps the limit.
    const int32_t n = board_.Side;
    const int32_t scopes = board_.Is3D ? n : 1;
    // The whole row or column is drawn again after a failure, not just the offending cell, so that
    // every filling within the limit is equally likely. The loop ends only if the board's limit
    // allows some filling at all.
    for (int32_t s = 0; s < scopes; ++s) {
        for (;;) {
            std::array<uint8_t, kRatingColours> tally{};
            bool keeps = true;
            for (int32_t k = 0; k < n; ++k) {
                const auto cell = static_cast<size_t>(board_.Is3D ? n * k + s : k);
                const auto x = static_cast<uint8_t>(2 + random.Below(static_cast<uint64_t>(board_.Colours)));
                code_.Cells[cell] = x;
                keeps = keeps && ++tally[x] <= board_.RepeatLimit;
            }
            if (keeps) break;
        }
    }
    std::array<int16_t, kRatingCells> cells{};
    for (int32_t i = 0; i < cells_; ++i) cells[static_cast<size_t>(i)] = code_.Cells[static_cast<size_t>(i)];
    const std::span<const int16_t> used(cells.data(), static_cast<size_t>(cells_));
    code_ = board_.Is3D ? SquareKey(n, used) : RowKey(used);
    // From here on wander_ holds the full matches of code_ with each attempt. Recoloured carries
    // them forward by differences, so the two must only change together.
    wander_ = Frame{};
    for (size_t j = 0; j < static_cast<size_t>(attempts_); ++j) {
        const RatingCounts r = Rate(keys_[j], code_);
        wander_.Gold[j] = static_cast<uint8_t>(r.Gold);
        wander_.Column[j] = static_cast<uint8_t>(r.Gold + r.Silver);
        wander_.Colour[j] = static_cast<uint8_t>(r.Gold + r.Silver + r.Bronze);
    }
}

// How far the wandering code would be from the ratings with `cell`
// recoloured: the sum over attempts of the differences in each kind of
// match. Fills in the matches it would have.
namespace {

// In uint8_t a plain difference would wrap: 2 - 3 would count as 255 instead of 1.
uint8_t Apart(uint8_t a, uint8_t b) { return static_cast<uint8_t>(a > b ? a - b : b - a); }

}  // namespace

// Only tries the change out; Recolour carries it out with the matches filled in here. `colour`
// must differ from the cell's present colour, as both tallies are read as they stand before the
// change, and for the same colour they would not cancel out.
template <size_t L>
int32_t CodeSearch::Recoloured(size_t cell, uint8_t colour, Frame& m) const {
    const uint8_t old = code_.Cells[cell];
    const size_t d = column_[cell];
    const uint8_t oldTally = code_.Colours[old], newTally = code_.Colours[colour];
    // Local copies again, so that all lanes are worked on at once.
    const Lanes here = attemptCell_[cell];
    const Lanes oldTallies = attemptColours_[old], newTallies = attemptColours_[colour];
    const Lanes wantGold = wantGold_, wantColour = wantColour_;
    Lanes gold = wander_.Gold, matches = wander_.Colour, apart{};
    for (size_t j = 0; j < L; ++j) {
        gold[j] = static_cast<uint8_t>(gold[j] + (here[j] == colour ? 1 : 0) - (here[j] == old ? 1 : 0));
        // One more cell of the new colour matches only while the code has fewer than the attempt;
        // one less of the old colour costs a match only if the code has no more than the attempt.
        // With 3 in the code and 2 in the attempt, removing one loses nothing.
        matches[j] = static_cast<uint8_t>(matches[j] + (newTally < newTallies[j] ? 1 : 0) -
                                          (oldTally <= oldTallies[j] ? 1 : 0));
        apart[j] = static_cast<uint8_t>(Apart(gold[j], wantGold[j]) + Apart(matches[j], wantColour[j]));
    }
    m.Gold = gold;
    m.Colour = matches;
    if (board_.Is3D) {
        const uint8_t oldIn = code_.Columns[d][old], newIn = code_.Columns[d][colour];
        const Lanes oldColumn = attemptColumns_[d][old], newColumn = attemptColumns_[d][colour];
        const Lanes wantColumn = wantColumn_;
        Lanes column = wander_.Column;
        for (size_t j = 0; j < L; ++j) {
            column[j] = static_cast<uint8_t>(column[j] + (newIn < newColumn[j] ? 1 : 0) - (oldIn <= oldColumn[j] ? 1 : 0));
            apart[j] = static_cast<uint8_t>(apart[j] + Apart(column[j], wantColumn[j]));
        }
        m.Column = column;
    }
    int32_t distance = 0;
    for (size_t j = 0; j < L; ++j) distance += apart[j];
    return distance;
}

// `matches` must come from Recoloured for this same cell and colour, with no change to the code in
// between.
void CodeSearch::Recolour(size_t cell, uint8_t colour, const Frame& matches) {
    const uint8_t old = code_.Cells[cell];
    --code_.Colours[old];
    ++code_.Colours[colour];
    if (board_.Is3D) {
        --code_.Columns[column_[cell]][old];
        ++code_.Columns[column_[cell]][colour];
    }
    code_.Cells[cell] = colour;
    wander_ = matches;
}

bool CodeSearch::Wander(SplitMix& random, uint64_t stepBudget, const StopToken& stop, CoachCode& out, uint64_t& steps) {
    switch (lanes_) {
        case 8: return WanderWith<8>(random, stepBudget, stop, out, steps);
        case 16: return WanderWith<16>(random, stepBudget, stop, out, steps);
        default: return WanderWith<kLanes>(random, stepBudget, stop, out, steps);
    }
}

template <size_t L>
bool CodeSearch::WanderWith(SplitMix& random, uint64_t stepBudget, const StopToken& stop, CoachCode& out,
                            uint64_t& steps) {
    RandomStart(random);
    Frame here{};
    int32_t distance = 0;
    // The starting distance, summed as in Recoloured; later steps only replace it by the value
    // Recoloured returns.
    for (size_t j = 0; j < static_cast<size_t>(attempts_); ++j)
        distance += std::abs(wander_.Gold[j] - wantGold_[j]) + std::abs(wander_.Colour[j] - wantColour_[j]) +
                    (board_.Is3D ? std::abs(wander_.Column[j] - wantColumn_[j]) : 0);
    // Asks whether one more cell of the colour would break the limit, hence >= on the tally before
    // the change.
    const auto overLimit = [this](size_t cell, uint8_t colour) {
        return (board_.Is3D ? code_.Columns[column_[cell]][colour] : code_.Colours[colour]) >= board_.RepeatLimit;
    };
    // A step that leads further away by k is still taken with a chance of
    // e^(-k / 0.3), in 2^-32 (as annealing at a fixed temperature): enough to
    // leave a dead end, seldom enough to keep what has been reached.
    static constexpr uint32_t kChance[] = {0xFFFFFFFFu, 0x0921EE4Au, 0x00536740u, 0x0002F9AFu, 0x00001B2Cu, 0x000000F8u, 0x00000008u};
    const auto take = [&random](int32_t from, int32_t to) {
        // A step that is no worse is always taken. One worse by 1 passes about once in 28 draws,
        // one worse by 2 about once in 786. From 7 on it is refused, which also keeps the index
        // inside the table.
        return to <= from || (to - from < 7 && (random.Next() >> 32) < kChance[to - from]);
    };
    for (uint64_t step = 0; step < stepBudget; ++step) {
        // Distance 0 means that the running matches agree with every rating; Leaf then has the
        // game's own rating confirm it.
        if (distance == 0 && Leaf()) {
            steps += step;
            out = CodeOfKey(code_);
            return true;
        }
        if ((step & 1023) == 1023 && stop.Stopped()) break;
        const auto cell = static_cast<size_t>(random.Below(static_cast<uint64_t>(cells_)));
        const uint8_t old = code_.Cells[cell];
        if (random.Below(2) == 0) {
            const auto colour = static_cast<uint8_t>(2 + random.Below(static_cast<uint64_t>(board_.Colours)));
            // A draw that cannot be used still costs a step, so the budget bounds the loop in any
            // case.
            if (colour == old || overLimit(cell, colour)) continue;
            const int32_t next = Recoloured<L>(cell, colour, here);
            if (take(distance, next)) {
                Recolour(cell, colour, here);
                distance = next;
            }
        } else {
            // Two cells trade colours: the colour tallies stay, which the
            // single recolouring cannot do in one step.
            const auto other = static_cast<size_t>(random.Below(static_cast<uint64_t>(cells_)));
            const uint8_t theirs = code_.Cells[other];
            // Also covers drawing the same cell twice.
            if (theirs == old) continue;
            // A trade within a row or a column leaves its tallies as they are and cannot break the
            // limit. Between two columns, each one gains a colour and has to have room for it.
            if (board_.Is3D && column_[cell] != column_[other] && (overLimit(cell, theirs) || overLimit(other, old)))
                continue;
            // The second half of the trade can only be measured once the first is in place, since
            // Recoloured reads the current tallies. So the first half is carried out for real, and
            // both code and matches are put back if the trade as a whole is refused.
            const RatingKey savedCode = code_;
            const Frame savedMatches = wander_;
            Recoloured<L>(cell, theirs, here);
            Recolour(cell, theirs, here);
            const int32_t next = Recoloured<L>(other, old, here);
            if (take(distance, next)) {
                Recolour(other, old, here);
                distance = next;
            } else {
                code_ = savedCode;
                wander_ = savedMatches;
            }
        }
    }
    steps += stepBudget;
    return false;
}

// Member `index` (0 .. weight - 1) of a family: the free colours of its
// representative, which are the first free colours in some order, replaced by
// distinct free colours. Member 0 is the representative.
CoachCode CodeSearch::Member(const CoachCode& code, uint64_t index) const {
    const CodeSearch& s = *this;
    const int32_t free = s.FreeCount();
    std::array<int16_t, kRatingColours> left{};
    for (int32_t i = 0; i < free; ++i) left[static_cast<size_t>(i)] = s.FreeColour(i);
    std::array<int16_t, kRatingColours> into{};
    int32_t labels = 0;
    // Counts the free colours in use. This takes `code` to be a representative, whose free colours
    // are the first ones without gaps.
    for (const int16_t c : code)
        if (c != 0 && s.IsFree(c)) {
            int32_t label = 0;
            while (s.FreeColour(label) != c) ++label;
            labels = std::max(labels, label + 1);
        }
    for (int32_t i = 0; i < labels; ++i) {
        // The index is read as digits of falling base. With the free colours 4, 6 and 7 and a
        // representative using 4 and 6, index 3 gives 3 % 3 = 0, so 4 stays 4; then 1 % 2 = 1
        // picks from 6 and 7, so 6 becomes 7.
        const auto base = static_cast<uint64_t>(free - i);
        const auto pick = static_cast<size_t>(index % base);
        index /= base;
        into[static_cast<size_t>(i)] = left[pick];
        // Closes the gap, so that a colour already picked cannot be picked again.
        std::copy(left.begin() + static_cast<std::ptrdiff_t>(pick) + 1, left.end(),
                  left.begin() + static_cast<std::ptrdiff_t>(pick));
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
uint64_t CodeSearch::FamilySize(const CoachCode& code) const {
    const CodeSearch& s = *this;
    std::array<bool, kRatingColours> seen{};
    uint64_t size = 1;
    int32_t labels = 0;
    for (const int16_t c : code) {
        // Each free colour counts once, however many cells it fills.
        if (c == 0 || !s.IsFree(c) || seen[static_cast<size_t>(c)]) continue;
        seen[static_cast<size_t>(c)] = true;
        // Two of 3 free colours give 3 * 2 = 6, the weight Walk reports for such a family; without
        // free colours the size stays 1.
        size *= static_cast<uint64_t>(s.FreeCount() - labels++);
    }
    return size;
}

// The family member whose free colours are the lowest ones in the order they
// first appear: one code for a family of equally good attempts.
CoachCode CodeSearch::Representative(const CoachCode& code) const {
    const CodeSearch& s = *this;
    std::array<int16_t, kRatingColours> into{};
    int32_t labels = 0;
    CoachCode out = code;
    for (int16_t& c : out) {
        if (c == 0 || !s.IsFree(c)) continue;
        // Keyed by the old colour, so that its later cells get the same new one; 0 means not yet
        // assigned. With the free colours 4, 6 and 7, the code 7, 2, 4, 7 becomes 4, 2, 6, 4.
        auto& slot = into[static_cast<size_t>(c)];
        if (slot == 0) slot = s.FreeColour(labels++);
        c = slot;
    }
    return out;
}

bool CodeSearch::Fits(const CoachCode& code) const {
    // The limit is tested separately because a rating says nothing about it. The key is built
    // afresh, so code_ and a walk in progress are left undisturbed.
    if (!KeepsLimit(board_, code)) return false;
    const RatingKey key = KeyOf(board_, code);
    for (size_t j = 0; j < static_cast<size_t>(attempts_); ++j)
        if (!(Rate(keys_[j], key) == ratings_[j])) return false;
    return true;
}

}  // namespace orbitex
