// SPDX-License-Identifier: GPL-3.0-or-later
#include "coach/CodeSpace.h"

#include <algorithm>
#include <cassert>

namespace orbitex {

// Numbers the codes of a small board and works out which changes of cells and colours leave a set
// of attempts as they were. CodeSpace lists the numbers and marks those that keep the limit, while
// RatingClasses gives ratings dense numbers. Symmetry starts with the moves from CellMoves, and
// Symmetry::After returns a smaller copy for each attempt made. That copy can then reduce a code
// to a canonical one, or hand back the CodeChange that turns one code into another. Colours run
// from 2 to Colours + 1 throughout, and cells beyond the board stay 0 in the codes built here.
bool IsSmallBoard(const CoachBoard& b) {
    if (!IsPlayable(b)) return false;
    uint64_t n = 1;
    for (int32_t i = 0; i < CellsOf(b); ++i) {
        n *= static_cast<uint64_t>(b.Colours);
        // Testing after each factor keeps n at or below kMostSpace before the next multiplication,
        // so it cannot overflow. With 8 colours, five cells give 32768 and pass, while a sixth
        // gives 262144 and fails.
        if (n > kMostSpace) return false;
    }
    return true;
}

std::vector<CellMove> CellMoves(const CoachBoard& b) {
    std::vector<CellMove> out;
    const int32_t cells = CellsOf(b);
    CellMove identity{};
    // The whole array is filled, not just the board's cells, so entries beyond the board map to
    // themselves in each move.
    for (int32_t i = 0; i < kRatingCells; ++i) identity[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    if (!b.Is3D) {
        std::array<uint8_t, kRatingCells> p = identity;
        // next_permutation visits every order only when it starts from the sorted one, which also
        // puts the identity first.
        do out.push_back(p);
        while (std::next_permutation(p.begin(), p.begin() + cells));
        return out;
    }
    // A column order and, for each column, an order of its heights: cell
    // (h, d) at n * h + d goes to (heights[d][h], columns[d]).
    const int32_t n = b.Side;
    std::array<uint8_t, kRatingSides> columns{}, h{};
    for (int32_t d = 0; d < n; ++d)
        columns[static_cast<size_t>(d)] = h[static_cast<size_t>(d)] = static_cast<uint8_t>(d);
    std::vector<std::array<uint8_t, kRatingSides>> orders;
    do orders.push_back(h);
    while (std::next_permutation(h.begin(), h.begin() + n));
    size_t combinations = 1;
    for (int32_t d = 0; d < n; ++d) combinations *= orders.size();
    do {
        // k is read as an n-digit number in base orders.size(), where digit d picks the height
        // order of column d. For n = 2 there are 2 orders, so k runs over 4 combinations, and the
        // 2 column orders make 8 moves.
        for (size_t k = 0; k < combinations; ++k) {
            CellMove m = identity;
            size_t rest = k;
            for (int32_t d = 0; d < n; ++d) {
                const auto& order = orders[rest % orders.size()];
                rest /= orders.size();
                for (int32_t hh = 0; hh < n; ++hh)
                    m[static_cast<size_t>(n * hh + d)] =
                        static_cast<uint8_t>(n * order[static_cast<size_t>(hh)] + columns[static_cast<size_t>(d)]);
            }
            out.push_back(m);
        }
    } while (std::next_permutation(columns.begin(), columns.begin() + n));
    // The identity first: the first column order and the first height orders.
    return out;
}

CodeSpace::CodeSpace(const CoachBoard& b) : board_(b), cells_(CellsOf(b)) {
    assert(IsSmallBoard(b));
    uint64_t n = 1;
    for (int32_t i = 0; i < cells_; ++i) n *= static_cast<uint64_t>(b.Colours);
    // The cast is lossless because a small board has at most kMostSpace codes.
    size_ = static_cast<uint32_t>(n);
    secret_.resize(size_);
    for (uint32_t i = 0; i < size_; ++i) {
        secret_[i] = KeepsLimit(b, CodeAt(i));
        // Indices are appended in ascending order, so secrets_ is sorted and agrees with the flags
        // in secret_.
        if (secret_[i]) secrets_.push_back(i);
    }
}

CoachCode CodeOfNumber(const CoachBoard& b, uint32_t index) {
    CoachCode code{};
    for (int32_t k = CellsOf(b) - 1; k >= 0; --k) {
        // Digits come off the low end, so the last cell is filled first, and digit 0 stands for
        // colour 2. With 6 colours and 4 cells, index 8 gives 4 in the last cell, then 3, then 2
        // and 2: the code 2 2 3 4.
        code[static_cast<size_t>(k)] = static_cast<int16_t>(2 + index % static_cast<uint32_t>(b.Colours));
        index /= static_cast<uint32_t>(b.Colours);
    }
    return code;
}

// Undoes CodeOfNumber by building the number from cell 0 down. Each cell must hold a colour of the
// board, since a 0 would wrap around in the unsigned cast.
uint32_t NumberOfCode(const CoachBoard& b, const CoachCode& code) {
    uint32_t index = 0;
    for (int32_t k = 0; k < CellsOf(b); ++k)
        index = index * static_cast<uint32_t>(b.Colours) + static_cast<uint32_t>(code[static_cast<size_t>(k)] - 2);
    return index;
}

CoachCode CodeSpace::CodeAt(uint32_t index) const { return CodeOfNumber(board_, index); }

uint32_t CodeSpace::IndexOf(const CoachCode& code) const { return NumberOfCode(board_, code); }

RatingClasses::RatingClasses(const CoachBoard& b) {
    const int32_t cells = CellsOf(b);
    // 0xFF marks a rating that has no class; ClassOf returns it for the combinations skipped
    // below.
    class_.assign((kRatingCells + 1) * (kRatingCells + 1) * (kRatingCells + 1), 0xFF);
    // Every split of the cells into gold, silver, bronze and none that a
    // rating can give: each found by an attempt and a code made for it would
    // be costly for a large board, so the counts are taken as they can add
    // up, and those the rating never gives are left in (they cost a class
    // number and nothing else), except all gold but one, which no code gives.
    for (int32_t g = 0; g <= cells; ++g)
        for (int32_t s = 0; g + s <= cells; ++s)
            for (int32_t br = 0; g + s + br <= cells; ++br) {
                if (!b.Is3D && br != 0) continue;
                // With 4 cells this drops 3 gold with 1 silver or 1 bronze but keeps 3 gold with
                // nothing else.
                if (g == cells - 1 && s + br == 1) continue;
                const RatingCounts r{g, s, br};
                // The class is the rating's position in rating_, so RatingOf can look it up
                // directly.
                class_[Slot(r)] = static_cast<uint8_t>(rating_.size());
                rating_.push_back(r);
            }
    count_ = static_cast<int32_t>(rating_.size());
    win_ = class_[Slot({cells, 0, 0})];
}

CodeChange CodeChange::Identity() {
    CodeChange c;
    for (size_t i = 0; i < c.Cells.size(); ++i) c.Cells[i] = static_cast<uint8_t>(i);
    for (size_t x = 0; x < c.Colours.size(); ++x) c.Colours[x] = static_cast<int8_t>(x);
    return c;
}

CoachCode CodeChange::Apply(const CoachCode& code, int32_t cells) const {
    CoachCode out{};
    for (int32_t i = 0; i < cells; ++i)
        out[Cells[static_cast<size_t>(i)]] = Colours[static_cast<size_t>(code[static_cast<size_t>(i)])];
    return out;
}

// Relies on Cells and Colours being one-to-one, with no -1 among the colours, because each value
// is used as an index. If cell 0 goes to cell 2, the inverse sends cell 2 to cell 0.
CodeChange CodeChange::Inverse(int32_t cells) const {
    CodeChange inv = Identity();
    for (int32_t i = 0; i < cells; ++i) inv.Cells[Cells[static_cast<size_t>(i)]] = static_cast<uint8_t>(i);
    for (size_t x = 0; x < Colours.size(); ++x) inv.Colours[static_cast<size_t>(Colours[x])] = static_cast<int8_t>(x);
    return inv;
}

CodeChange CodeChange::After(const CodeChange& first, int32_t cells) const {
    CodeChange c = Identity();
    // `first` is looked up first and its result goes through this change, so applying the
    // combination equals applying `first` and then this. Swapping the two lookups would reverse
    // the order.
    for (int32_t i = 0; i < cells; ++i) c.Cells[static_cast<size_t>(i)] = Cells[first.Cells[static_cast<size_t>(i)]];
    for (size_t x = 0; x < Colours.size(); ++x) c.Colours[x] = Colours[static_cast<size_t>(first.Colours[x])];
    return c;
}

Symmetry::Symmetry(const CoachBoard& b) : board_(b), cells_(CellsOf(b)) {
    for (const CellMove& c : CellMoves(b)) {
        Move m{};
        m.Cells = c;
        // -1 means the colour has no new name yet; Symmetry::After fills names in as attempts use
        // the colours.
        m.Colours.fill(-1);
        moves_.push_back(m);
    }
}

// Keeps a move only if one renaming makes the attempt land on itself: the colour at cell i must
// become the one the attempt holds at the cell i moves to. For 2 2 3 3, swapping the first pair of
// cells with the second is kept with 2 and 3 exchanged. For 2 3 2 3, swapping just cells 0 and 1
// fails, as 2 would have to become both 3 and 2.
Symmetry Symmetry::After(const CoachCode& attempt) const {
    Symmetry s = *this;
    s.moves_.clear();
    for (int32_t i = 0; i < cells_; ++i) s.used_[static_cast<size_t>(attempt[static_cast<size_t>(i)])] = true;
    for (const Move& m : moves_) {
        Move next = m;
        std::array<bool, kRatingColours> taken{};
        for (size_t x = 0; x < kRatingColours; ++x)
            if (next.Colours[x] >= 0) taken[static_cast<size_t>(next.Colours[x])] = true;
        bool keeps = true;
        for (int32_t i = 0; i < cells_ && keeps; ++i) {
            const auto from = static_cast<size_t>(attempt[static_cast<size_t>(i)]);
            const int16_t to = attempt[m.Cells[static_cast<size_t>(i)]];
            if (next.Colours[from] < 0) {
                // A colour new with this attempt goes to one new as well.
                if (used_[static_cast<size_t>(to)] || taken[static_cast<size_t>(to)]) {
                    keeps = false;
                } else {
                    next.Colours[from] = static_cast<int8_t>(to);
                    taken[static_cast<size_t>(to)] = true;
                }
            } else {
                keeps = next.Colours[from] == to;
            }
        }
        if (keeps) s.moves_.push_back(next);
    }
    // The identity move renames each colour to itself, so it survives each attempt and stays first
    // in the list.
    assert(!s.moves_.empty());
    return s;
}

CoachCode Symmetry::Image(const Move& m, const CoachCode& code) const {
    CoachCode out{};
    for (int32_t i = 0; i < cells_; ++i) {
        const int16_t c = code[static_cast<size_t>(i)];
        // Used colours take the move's name, which is again a used colour, so they cannot collide
        // with the free ones renamed below.
        out[m.Cells[static_cast<size_t>(i)]] = used_[static_cast<size_t>(c)] ? m.Colours[static_cast<size_t>(c)] : c;
    }
    // The free colours become the lowest free ones, in the order they first
    // appear.
    std::array<int16_t, kRatingColours> into{};
    int16_t next = 2;
    for (int32_t i = 0; i < cells_; ++i) {
        int16_t& c = out[static_cast<size_t>(i)];
        if (used_[static_cast<size_t>(c)]) continue;
        int16_t& to = into[static_cast<size_t>(c)];
        // 0 can mean "no name yet" because names start at 2. If only colour 2 is used, 5 5 3 2
        // under the identity move becomes 3 3 4 2.
        if (to == 0) {
            while (used_[static_cast<size_t>(next)]) ++next;
            to = next++;
        }
        c = to;
    }
    return out;
}

// Tries the moves in order and takes the first that fits; `out` is written only on success.
bool Symmetry::Mapping(const CoachCode& from, const CoachCode& to, CodeChange& out) const {
    for (const Move& m : moves_) {
        CodeChange c = CodeChange::Identity();
        c.Cells = m.Cells;
        std::array<bool, kRatingColours> taken{};
        std::array<bool, kRatingColours> set{};
        for (size_t x = 0; x < kRatingColours; ++x)
            if (used_[x]) {
                c.Colours[x] = m.Colours[x];
                set[x] = true;
            }
        bool fits = true;
        for (int32_t i = 0; i < cells_ && fits; ++i) {
            const auto x = static_cast<size_t>(from[static_cast<size_t>(i)]);
            const int16_t y = to[m.Cells[static_cast<size_t>(i)]];
            if (used_[x]) {
                fits = c.Colours[x] == y;
            } else if (set[x]) {
                fits = c.Colours[x] == y;
            } else {
                // A free colour goes to a free one not yet taken.
                fits = !used_[static_cast<size_t>(y)] && !taken[static_cast<size_t>(y)];
                // This is written even when the colour does not fit, which does no harm because c
                // is then dropped.
                c.Colours[x] = static_cast<int8_t>(y);
                set[x] = true;
                taken[static_cast<size_t>(y)] = true;
            }
        }
        if (!fits) continue;
        // The free colours not named yet go to the free ones left, in order.
        const auto last = static_cast<size_t>(board_.Colours + 1);
        size_t next = 2;
        // Completing the renaming makes it one-to-one over all colours, as CodeChange::Inverse
        // needs. With colours 2 to 4 all free and 4 already sent to 2, colour 2 goes to 3 and
        // colour 3 to 4.
        for (size_t x = 2; x <= last; ++x) {
            if (used_[x] || set[x]) continue;
            while (used_[next] || taken[next]) ++next;
            assert(next <= last);
            c.Colours[x] = static_cast<int8_t>(next);
            taken[next++] = true;
        }
        out = c;
        return true;
    }
    return false;
}

CoachCode Symmetry::Canonical(const CoachCode& code) const {
    CoachCode best = Image(moves_[0], code);
    // Comparing cell by cell from cell 0 matches the order of the code numbers, as cell 0 is the
    // most significant digit. Image already gives the lowest naming of free colours for each move,
    // so one candidate per move is enough.
    for (size_t k = 1; k < moves_.size(); ++k) best = std::min(best, Image(moves_[k], code));
    return best;
}

}  // namespace orbitex
