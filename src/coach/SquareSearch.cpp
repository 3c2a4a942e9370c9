// SPDX-License-Identifier: GPL-3.0-or-later
#include "coach/SquareSearch.h"

#include <algorithm>
#include <cassert>

namespace orbitex {

namespace {

// Ten 6-bit fields a word: bit 5 of each is the guard that tells a field
// taken below zero.
constexpr uint64_t kGuards = 0x0820820820820820ull;

// Attempt 12 with count 5 goes into word 1, shifted by 12 bits. The count is or-ed in, so the
// field must still be zero, and it must stay below 32 to leave the guard bit free.
void Put(std::array<uint64_t, 4>& v, size_t j, uint64_t count) { v[j / 10] |= count << (6 * (j % 10)); }

// Branches are weighed for Result::Done down to this depth of the tallies.
constexpr int32_t kDoneDepth = 3;

}  // namespace

// Subtracts all fields of a word at once. Wanted 5 less 3 is 37 - 3 = 34: the guard survives and 2
// remains. Wanted 3 less 5 is 35 - 5 = 30: the guard is gone, so v has too much. The guard also
// keeps a field from borrowing from its neighbour. On false, out may be partly written.
bool SquareSearch::Lack(const Vector& want, const Vector& v, Vector& out) {
    for (size_t w = 0; w < want.size(); ++w) {
        const uint64_t d = (want[w] | kGuards) - v[w];
        if ((d & kGuards) != kGuards) return false;
        out[w] = d & ~kGuards;
    }
    return true;
}

SquareSearch::SquareSearch(const CoachBoard& board, std::span<const CoachAttempt> attempts) : board_(board) {
    assert(board.Is3D && board.Side >= 2 && board.Side <= kRatingSides && attempts.size() <= kCoachAttempts);
    n_ = board.Side;
    attempts_ = static_cast<int32_t>(attempts.size());
    std::array<int32_t, kRatingColours> slotOf{};
    slotOf.fill(-1);
    for (const CoachAttempt& a : attempts)
        for (int32_t c = 0; c < n_ * n_; ++c) {
            const int16_t x = a.Cells[static_cast<size_t>(c)];
            if (slotOf[static_cast<size_t>(x)] < 0) slotOf[static_cast<size_t>(x)] = 0;
        }
    // The loop above only marked the colours the attempts hold; here they get slots 0 to used_ - 1
    // in colour order. The other colours go to free_, and slot used_ stands for all of them
    // together in the tallies.
    for (int16_t x = 2; x <= board.Colours + 1; ++x) {
        if (slotOf[static_cast<size_t>(x)] < 0) {
            free_[static_cast<size_t>(freeCount_++)] = x;
        } else {
            slotOf[static_cast<size_t>(x)] = used_;
            colourOf_[static_cast<size_t>(used_++)] = x;
        }
    }
    for (size_t j = 0; j < attempts.size(); ++j) {
        const CoachAttempt& a = attempts[j];
        for (int32_t c = 0; c < n_ * n_; ++c) {
            const auto s = static_cast<uint8_t>(slotOf[static_cast<size_t>(a.Cells[static_cast<size_t>(c)])]);
            cell_[j][static_cast<size_t>(c)] = s;
            ++total_[j][s];
            ++column_[j][static_cast<size_t>(c % n_)][s];
        }
        // The three targets are nested, one for each stage of the walk: 2 gold, 1 silver and 3
        // bronze want 2 cells matched in place, 3 within their columns and 6 by colour alone.
        wantGold_[j] = a.Rating.Gold;
        wantColumn_[j] = a.Rating.Gold + a.Rating.Silver;
        wantColour_[j] = a.Rating.Gold + a.Rating.Silver + a.Rating.Bronze;
        Put(goldWanted_, j, static_cast<uint64_t>(a.Rating.Gold));
    }
    // A copy matches nothing in a column the attempt has none of this colour
    // in, nor past the attempt's own copies there.
    const int32_t cap = std::min<int32_t>(board.RepeatLimit, n_);
    // Sums from the last column back, so entry `from` covers the columns from there on, and the
    // entry past the last column stays zero. Of r copies put into those columns, at most matching_
    // can match and at least r - spare_ must.
    for (size_t j = 0; j < attempts.size(); ++j)
        for (int32_t from = n_ - 1; from >= 0; --from)
            for (size_t s = 0; s < kSlots; ++s) {
                const int32_t a = std::min<int32_t>(column_[j][static_cast<size_t>(from)][s], cap);
                matching_[j][static_cast<size_t>(from)][s] =
                    static_cast<uint8_t>(matching_[j][static_cast<size_t>(from) + 1][s] + a);
                spare_[j][static_cast<size_t>(from)][s] =
                    static_cast<uint8_t>(spare_[j][static_cast<size_t>(from) + 1][s] + cap - a);
            }
    // The used colours that most attempts hold most often first: their
    // tallies decide the most.
    std::array<int32_t, kSlots> weight{};
    for (int32_t s = 0; s < used_; ++s) {
        order_[static_cast<size_t>(s)] = s;
        for (int32_t j = 0; j < attempts_; ++j)
            weight[static_cast<size_t>(s)] += total_[static_cast<size_t>(j)][static_cast<size_t>(s)];
    }
    // Stable, so colours of equal weight stay in slot order and the walk takes the same course
    // each time unless Shuffle is called.
    std::stable_sort(order_.begin(), order_.begin() + used_, [&weight](int32_t a, int32_t b) {
        return weight[static_cast<size_t>(a)] > weight[static_cast<size_t>(b)];
    });
    // Labelled cells coloured by the free colours, none more than the limit:
    // colour by colour, each taking m of the cells left.
    const int32_t limit = board.RepeatLimit;
    std::array<std::array<uint64_t, kRatingSides + 1>, kRatingColours + 1> ways{};
    ways[0][0] = 1;
    const auto choose = [](int32_t a, int32_t b) {
        uint64_t r = 1;
        // After step i, r is itself a binomial, so the division leaves no remainder: for 4 over 2
        // it goes 1, 3, 6.
        for (int32_t i = 1; i <= b; ++i) r = r * static_cast<uint64_t>(a - b + i) / static_cast<uint64_t>(i);
        return r;
    };
    // ways[c][k] counts the colourings of k cells by the first c free colours; the factor picks
    // which of the k + m cells the new colour takes. Two colours with limit 1 fill two cells in 1
    // * 2 = 2 ways.
    for (int32_t c = 0; c < freeCount_; ++c)
        for (int32_t k = 0; k <= n_; ++k)
            for (int32_t m = 0; m <= limit && k + m <= n_; ++m)
                ways[static_cast<size_t>(c + 1)][static_cast<size_t>(k + m)] +=
                    ways[static_cast<size_t>(c)][static_cast<size_t>(k)] * choose(k + m, m);
    for (int32_t u = 0; u <= n_; ++u)
        freeWays_[static_cast<size_t>(u)] = ways[static_cast<size_t>(freeCount_)][static_cast<size_t>(u)];
    // The number of ways to give k labels different free colours, in order: 5 free colours and 3
    // labels make 5 * 4 * 3 = 60. It is zero when there are more labels than free colours.
    familySize_[0] = 1;
    for (int32_t k = 1; k <= kRatingColours; ++k)
        familySize_[static_cast<size_t>(k)] =
            k <= freeCount_ ? familySize_[static_cast<size_t>(k - 1)] * static_cast<uint64_t>(freeCount_ - k + 1) : 0;
    arrangements_.resize(kRatingSides);
}

// Reorders only the used colours' entries. A complete walk counts the same codes in whatever
// order; one that halts early covers a different part of the tree.
void SquareSearch::Shuffle(SplitMix& random) {
    for (int32_t i = used_ - 1; i > 0; --i)
        std::swap(order_[static_cast<size_t>(i)], order_[random.Below(static_cast<uint64_t>(i + 1))]);
}

// False means unwind: once halted_ is set, each later call fails as well, and the callers return
// through their recursion. The stop token is asked only when the count is a multiple of 1024,
// which keeps the check cheap.
bool SquareSearch::Tick() {
    if (halted_) return false;
    if (++nodes_ > budget_) {
        halted_ = true;
        return false;
    }
    if ((nodes_ & 1023) == 0 && stop_ != nullptr && stop_->Stopped()) {
        stopped_ = halted_ = true;
        return false;
    }
    return true;
}

// Works in stages, each held to a finer target. Tallies fixes how many cells each colour has,
// Columns and ColumnTally share them among the columns, Orders sets the heights and matches gold,
// and Emit and Spread write out codes for the visitor. A null visit only counts.
CodeSearch::Result SquareSearch::Walk(uint64_t nodeBudget, const StopToken& stop, CodeSearch::Visit visit,
                                      void* context) {
    nodes_ = 0;
    budget_ = nodeBudget;
    weight_ = 0;
    done_ = 0;
    halted_ = stopped_ = false;
    stop_ = &stop;
    visit_ = visit;
    context_ = context;
    tally_.fill(0);
    colourMatches_.fill(0);
    Tallies(0, n_ * n_, 1.0);
    CodeSearch::Result r;
    r.Weight = weight_;
    // The Tick that ran over the budget was counted too, so the total is cut back to the budget.
    r.Nodes = std::min(nodes_, budget_);
    r.Complete = !halted_;
    r.Stopped = stopped_;
    r.Done = halted_ ? done_ : 1.0;
    return r;
}

// The tally of the k-th used colour in order_, `left` cells still to share.
void SquareSearch::Tallies(int32_t k, int32_t left, double share) {
    const int32_t limit = board_.RepeatLimit;
    // Free colours match no attempt, so the colour matches are final here and must equal the
    // targets exactly.
    if (k == used_) {
        // The free colours take the rest: at most what the columns can hold of them.
        const int32_t room = n_ * std::min(n_, limit * freeCount_);
        if (left <= room) {
            bool right = true;
            for (int32_t j = 0; j < attempts_ && right; ++j)
                right = colourMatches_[static_cast<size_t>(j)] == wantColour_[static_cast<size_t>(j)];
            if (right) {
                tally_[static_cast<size_t>(used_)] = static_cast<uint8_t>(left);
                // rest_ is the stock the columns draw from; tally_ itself must stay as it is for
                // the recursion above.
                rest_ = tally_;
                columnMatches_.fill(0);
                if (Reachable(0, columnMatches_)) Columns(0);
            }
        }
        if (k <= kDoneDepth) done_ += share;
        return;
    }
    const auto s = static_cast<size_t>(order_[static_cast<size_t>(k)]);
    // What the colours after this one can still add to each attempt.
    std::array<int32_t, kCoachAttempts> after{};
    int32_t roomAfter = n_ * std::min(n_, limit * freeCount_);
    for (int32_t i = k + 1; i < used_; ++i) {
        const auto t = static_cast<size_t>(order_[static_cast<size_t>(i)]);
        for (int32_t j = 0; j < attempts_; ++j) after[static_cast<size_t>(j)] += total_[static_cast<size_t>(j)][t];
        roomAfter += n_ * limit;
    }
    const int32_t most = std::min(left, n_ * limit);
    const int32_t options = most + 1;
    // The share of a branch is split evenly over its options: with 5 options at each of the first
    // two levels, a branch gets 1/5, then 1/25. From kDoneDepth on the children get 0, since the
    // node there books its whole share itself.
    const double childShare = k < kDoneDepth ? share / options : 0;
    for (int32_t v = 0; v <= most; ++v) {
        if (!Tick()) return;
        // Too many cells would be left for the colours still to come; a larger v leaves fewer, so
        // the loop goes on.
        if (left - v > roomAfter) {
            done_ += childShare;
            continue;
        }
        bool alive = true;
        for (int32_t j = 0; j < attempts_; ++j) {
            const auto jj = static_cast<size_t>(j);
            const int32_t m = colourMatches_[jj] + std::min<int32_t>(total_[jj][s], v);
            // The matches may not pass the target, and the later colours must still be able to
            // reach it. With target 5, 3 matched so far and 2 cells of this colour in the attempt,
            // v = 1 gives 4 and needs one more later, while v = 3 gives 5.
            alive = alive && m <= wantColour_[jj] && m + std::min(left - v, after[jj]) >= wantColour_[jj];
        }
        if (!alive) {
            done_ += childShare;
            continue;
        }
        tally_[s] = static_cast<uint8_t>(v);
        for (int32_t j = 0; j < attempts_; ++j)
            colourMatches_[static_cast<size_t>(j)] += std::min<int32_t>(total_[static_cast<size_t>(j)][s], v);
        Tallies(k + 1, left - v, childShare);
        // Takes off exactly what was added before the recursion, so the next v starts from the
        // same sums.
        for (int32_t j = 0; j < attempts_; ++j)
            colourMatches_[static_cast<size_t>(j)] -= std::min<int32_t>(total_[static_cast<size_t>(j)][s], v);
        tally_[s] = 0;
        if (halted_) return;
    }
    // Reached only when the loop ran to its end; a halted branch returns earlier and books nothing
    // here.
    if (k == kDoneDepth) done_ += share;
}

void SquareSearch::Columns(int32_t d) {
    const int32_t limit = board_.RepeatLimit;
    const int32_t freeCap = std::min(n_, limit * freeCount_);
    // Earlier columns took n_ cells each, so exactly n_ are left and there is no choice: only the
    // limits and the exact column targets need checking.
    if (d == n_ - 1) {
        // The last column holds what is left.
        auto& t = columnTally_[static_cast<size_t>(d)];
        for (int32_t s = 0; s <= used_; ++s) {
            const uint8_t v = rest_[static_cast<size_t>(s)];
            if (v > (s < used_ ? limit : freeCap)) return;
            t[static_cast<size_t>(s)] = v;
        }
        for (int32_t j = 0; j < attempts_; ++j) {
            int32_t m = columnMatches_[static_cast<size_t>(j)];
            for (int32_t s = 0; s < used_; ++s)
                m += std::min(column_[static_cast<size_t>(j)][static_cast<size_t>(d)][static_cast<size_t>(s)],
                              t[static_cast<size_t>(s)]);
            if (m != wantColumn_[static_cast<size_t>(j)]) return;
        }
        Orders();
        return;
    }
    // ColumnTally stops as soon as the column is full and leaves the later slots unwritten, so
    // they must already read zero.
    columnTally_[static_cast<size_t>(d)].fill(0);
    ColumnTally(d, 0, n_, columnMatches_, columnMatches_);
}

// A quick test that can only rule out. For each attempt it bounds the matches that rest_ can still
// give in columns `from` and on. The upper bound is the smaller of a sum by colour and a sum by
// column; true does not promise that a code exists.
bool SquareSearch::Reachable(int32_t from, const Counts& matches) const {
    for (int32_t j = 0; j < attempts_; ++j) {
        const auto jj = static_cast<size_t>(j);
        int32_t most = 0, least = 0, inColumns = 0;
        for (int32_t e = from; e < n_; ++e) {
            int32_t in = 0;
            for (int32_t s = 0; s < used_; ++s)
                in += std::min(column_[jj][static_cast<size_t>(e)][static_cast<size_t>(s)],
                               rest_[static_cast<size_t>(s)]);
            inColumns += std::min(in, n_);
        }
        for (int32_t s = 0; s < used_; ++s) {
            int32_t lo = 0, hi = 0;
            Range(jj, static_cast<size_t>(s), rest_[static_cast<size_t>(s)], from, lo, hi);
            least += lo;
            most += hi;
        }
        most = std::min(most, inColumns);
        if (matches[jj] + least > wantColumn_[jj] || matches[jj] + most < wantColumn_[jj]) return false;
    }
    return true;
}

// Slot k of column d's tally, `left` of its cells still to fill.
void SquareSearch::ColumnTally(int32_t d, int32_t k, int32_t left, const Counts& low, const Counts& high) {
    const int32_t limit = board_.RepeatLimit;
    const auto dd = static_cast<size_t>(d);
    auto& t = columnTally_[dd];
    const int32_t behind = n_ - 1 - d;  // columns after this one
    // These sums stay valid for the whole column, because a slot's rest_ changes only when its own
    // turn comes and is put back afterwards. Each column has its own rows, so the recursion into
    // later columns does not overwrite them.
    if (k == 0) {
        // What each slot can add from this column on, summed from the last slot back.
        for (int32_t j = 0; j < attempts_; ++j) {
            const auto jj = static_cast<size_t>(j);
            auto& least = laterLeast_[dd];
            auto& most = laterMost_[dd];
            least[static_cast<size_t>(used_)][jj] = most[static_cast<size_t>(used_)][jj] = 0;
            for (int32_t s = used_ - 1; s >= 0; --s) {
                int32_t lo = 0, hi = 0;
                Range(jj, static_cast<size_t>(s), rest_[static_cast<size_t>(s)], d, lo, hi);
                least[static_cast<size_t>(s)][jj] = least[static_cast<size_t>(s) + 1][jj] + lo;
                most[static_cast<size_t>(s)][jj] = most[static_cast<size_t>(s) + 1][jj] + hi;
            }
        }
    }
    if (k > used_ || left == 0) {
        // The slots ran out before the column was full.
        if (left != 0) return;
        // The column is full: the slots from k on hold none of it, which the
        // columns behind must be able to take.
        for (int32_t u = k; u <= used_; ++u)
            if (rest_[static_cast<size_t>(u)] > behind * (u < used_ ? limit : std::min(n_, limit * freeCount_))) return;
        Counts m = columnMatches_;
        for (int32_t j = 0; j < attempts_; ++j)
            for (int32_t s = 0; s < used_; ++s)
                m[static_cast<size_t>(j)] +=
                    std::min(column_[static_cast<size_t>(j)][dd][static_cast<size_t>(s)], t[static_cast<size_t>(s)]);
        if (!Reachable(d + 1, m)) return;
        // Later columns build on columnMatches_, so it is set for the recursion and put back for
        // the next tally of this column.
        const Counts saved = columnMatches_;
        columnMatches_ = m;
        Columns(d + 1);
        columnMatches_ = saved;
        return;
    }
    const auto s = static_cast<size_t>(k);
    const int32_t cap = k < used_ ? limit : std::min(n_, limit * freeCount_);
    // Whatever the columns behind cannot hold must go here: with 5 copies left, 2 columns behind
    // and a limit of 2, at least 1. This keeps rest_ from becoming impossible to place.
    const int32_t least = std::max(0, rest_[s] - behind * cap);
    const int32_t most = std::min({left, static_cast<int32_t>(rest_[s]), cap});
    for (int32_t v = least; v <= most; ++v) {
        if (!Tick()) return;
        Counts lo = low, hi = high;
        bool alive = true;
        // The free slot adds no matches, so its bounds pass on unchanged.
        if (k < used_) {
            for (int32_t j = 0; j < attempts_ && alive; ++j) {
                const auto jj = static_cast<size_t>(j);
                int32_t behindLeast = 0, behindMost = 0;
                // The matches in this column are exact for v; those of the remaining copies are a
                // range over the columns behind. Together with the sums for the later slots they
                // must still enclose the target.
                Range(jj, s, rest_[s] - v, d + 1, behindLeast, behindMost);
                const int32_t here = std::min<int32_t>(column_[jj][dd][s], v);
                lo[jj] += here + behindLeast;
                hi[jj] += here + behindMost;
                alive = lo[jj] + laterLeast_[dd][s + 1][jj] <= wantColumn_[jj] &&
                        hi[jj] + laterMost_[dd][s + 1][jj] >= wantColumn_[jj];
            }
        }
        if (!alive) continue;
        t[s] = static_cast<uint8_t>(v);
        rest_[s] = static_cast<uint8_t>(rest_[s] - v);
        ColumnTally(d, k + 1, left - v, lo, hi);
        // Restored before halted_ is looked at, so the tallies are whole again on an early return
        // too.
        rest_[s] = static_cast<uint8_t>(rest_[s] + v);
        t[s] = 0;
        if (halted_) return;
    }
}

// Tries each kind of slot once per height rather than each copy, so equal cells do not produce
// repeats: two of one slot and one of another give 3 orders, not 6.
void SquareSearch::Arrange(int32_t d, int32_t h, std::array<uint8_t, kRatingSides>& slots,
                           std::array<uint8_t, kSlots>& left) {
    if (h == n_) {
        Arrangement a{slots, {}};
        for (int32_t j = 0; j < attempts_; ++j) {
            uint64_t gold = 0;
            // The attempts' cells hold slots below used_, so a free cell never counts as gold.
            for (int32_t k = 0; k < n_; ++k)
                gold += cell_[static_cast<size_t>(j)][static_cast<size_t>(n_ * k + d)] == slots[static_cast<size_t>(k)]
                            ? 1
                            : 0;
            Put(a.Gold, static_cast<size_t>(j), gold);
        }
        Vector unused;
        // Gold only adds up over the columns, so an order that already exceeds some attempt's gold
        // can be dropped.
        if (Lack(goldWanted_, a.Gold, unused)) arrangements_[static_cast<size_t>(d)].push_back(a);
        return;
    }
    for (int32_t s = 0; s <= used_; ++s) {
        if (left[static_cast<size_t>(s)] == 0) continue;
        --left[static_cast<size_t>(s)];
        slots[static_cast<size_t>(h)] = static_cast<uint8_t>(s);
        Arrange(d, h + 1, slots, left);
        ++left[static_cast<size_t>(s)];
    }
}

void SquareSearch::Orders() {
    for (int32_t d = 0; d < n_; ++d) {
        arrangements_[static_cast<size_t>(d)].clear();
        std::array<uint8_t, kRatingSides> slots{};
        std::array<uint8_t, kSlots> left = columnTally_[static_cast<size_t>(d)];
        Arrange(d, 0, slots, left);
        // One column without a fitting order rules out the whole set of column tallies.
        if (arrangements_[static_cast<size_t>(d)].empty()) return;
    }
    // The limit holds within a column, so the columns' free cells are coloured independently and
    // the counts multiply. With 5 free colours and limit 1, columns with 1, 0, 2 and 1 free cells
    // give 5 * 1 * 20 * 5 = 500.
    uint64_t freeWays = 1;
    for (int32_t d = 0; d < n_; ++d)
        freeWays *= freeWays_[columnTally_[static_cast<size_t>(d)][static_cast<size_t>(used_)]];
    // The front half of the columns against the back half, matched by gold.
    const int32_t front = n_ / 2;
    struct Half {
        Vector Gold;
        std::array<uint16_t, 2> Picks;
        // Compares gold alone, so a search key needs no Picks.
        bool operator<(const Half& o) const { return Gold < o.Gold; }
    };
    const auto halves = [this](int32_t from, int32_t to, std::vector<Half>& out) {
        const auto& a = arrangements_[static_cast<size_t>(from)];
        for (size_t p = 0; p < a.size(); ++p) {
            if (to - from == 1) {
                out.push_back({a[p].Gold, {static_cast<uint16_t>(p), 0}});
                continue;
            }
            const auto& b = arrangements_[static_cast<size_t>(from + 1)];
            for (size_t q = 0; q < b.size(); ++q) {
                const Vector g = Add(a[p].Gold, b[q].Gold);
                Vector unused;
                if (Lack(goldWanted_, g, unused))
                    out.push_back({g, {static_cast<uint16_t>(p), static_cast<uint16_t>(q)}});
            }
        }
    };
    // Pairing halves avoids trying each combination: on a side of 4 with 24 orders a column, each
    // half has at most 576 entries, against 331,776 full combinations. The front half is sorted
    // for the binary search below.
    std::vector<Half> first, second;
    halves(0, front, first);
    halves(front, n_, second);
    std::sort(first.begin(), first.end());
    // Charges the building of the halves to the budget; the next Tick acts on it.
    nodes_ += first.size() + second.size();
    for (const Half& back : second) {
        if (!Tick()) return;
        Half need;
        // Gives the gold the front half must supply exactly: wanted 3 with 1 from the back leaves
        // 2. A back half that takes too much for some attempt is skipped.
        if (!Lack(goldWanted_, back.Gold, need.Gold)) continue;
        auto [lo, hi] = std::equal_range(first.begin(), first.end(), need);
        if (lo == hi) continue;
        // Counts the whole group of matching front halves before the visitor sees any of them,
        // including the colourings of their free cells.
        weight_ += static_cast<uint64_t>(hi - lo) * freeWays;
        if (visit_ == nullptr) continue;
        for (auto it = lo; it != hi && !halted_; ++it) {
            std::array<const Arrangement*, kRatingSides> chosen{};
            chosen[0] = &arrangements_[0][it->Picks[0]];
            // A half has one or two columns, and its second pick means something only when it has
            // two: sides 2, 3 and 4 split into 1 + 1, 1 + 2 and 2 + 2.
            if (front == 2) chosen[1] = &arrangements_[1][it->Picks[1]];
            chosen[static_cast<size_t>(front)] = &arrangements_[static_cast<size_t>(front)][back.Picks[0]];
            if (n_ - front == 2)
                chosen[static_cast<size_t>(front + 1)] = &arrangements_[static_cast<size_t>(front + 1)][back.Picks[1]];
            Emit(chosen);
        }
        if (halted_) return;
    }
}

void SquareSearch::Emit(const std::array<const Arrangement*, kRatingSides>& chosen) {
    CoachCode code{};
    for (int32_t d = 0; d < n_; ++d)
        for (int32_t h = 0; h < n_; ++h) {
            const uint8_t s = chosen[static_cast<size_t>(d)]->Slots[static_cast<size_t>(h)];
            // Zero marks a cell for Spread to fill; real colours start at 2, so the two cannot be
            // confused.
            code[static_cast<size_t>(n_ * h + d)] = s < used_ ? colourOf_[s] : int16_t{0};
        }
    std::array<std::array<uint8_t, kRatingColours>, kRatingSides> tally{};
    Spread(code, 0, 0, tally);
}

// The free cells from `at` on get labels in the order they first appear
// (cell order), none more than the limit in a column; label i is the i-th
// free colour.
void SquareSearch::Spread(CoachCode& code, int32_t at, int32_t labels,
                          std::array<std::array<uint8_t, kRatingColours>, kRatingSides>& tally) {
    while (at < n_ * n_ && code[static_cast<size_t>(at)] != 0) ++at;
    if (!Tick()) return;
    if (at == n_ * n_) {
        // The visitor gets one code for each family with the family's size, and ends the walk by
        // returning false.
        if (!visit_(context_, code, familySize_[static_cast<size_t>(labels)])) halted_ = true;
        return;
    }
    auto& column = tally[static_cast<size_t>(at % n_)];
    // A cell takes a label already in use or the next new one, so each family comes up once. Two
    // free cells in different columns give labels 0 0 and 0 1, not 1 0; with 5 free colours these
    // stand for 5 + 20 = 25 codes, the 5 * 5 that Orders counts.
    for (int32_t label = 0; label <= labels && label < freeCount_ && !halted_; ++label) {
        if (column[static_cast<size_t>(label)] >= board_.RepeatLimit) continue;
        ++column[static_cast<size_t>(label)];
        code[static_cast<size_t>(at)] = free_[static_cast<size_t>(label)];
        Spread(code, at + 1, std::max(labels, label + 1), tally);
        // Back to zero, so that the next labelling of the earlier cells finds this one free again.
        code[static_cast<size_t>(at)] = 0;
        --column[static_cast<size_t>(label)];
    }
}

}  // namespace orbitex
