// SPDX-License-Identifier: GPL-3.0-or-later
#include "coach/ReviewSplit.h"

#include <algorithm>
#include <cassert>

namespace orbitex {

namespace {

// The review's own small generator (splitmix64), so its draws depend on
// nothing but the seed.
struct Draw {
    // Starts as the seed and moves on with each draw, so pass the generator by reference: a copy
    // would repeat the same numbers.
    uint64_t State;
    uint64_t Next() {
        uint64_t z = (State += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Even over 0 .. m - 1 (m small): the high bits times m, the few draws
    // that would favour low numbers thrown away.
    uint32_t Below(uint32_t m) {
        // This is 2^32 modulo m, the count of low halves to reject so that each result has equally
        // many left; for m = 6 it is 4. `m` must not be 0.
        const uint32_t skip = static_cast<uint32_t>(0 - m) % m;
        for (;;) {
            const uint64_t product = (Next() >> 32) * m;
            if (static_cast<uint32_t>(product) >= skip) return static_cast<uint32_t>(product >> 32);
        }
    }
};

RatingKey KeyOfCells(const CoachBoard& b, const CoachCode& code) { return KeyOf(b, code); }

// Ways to fill `cells` places with `colours` colours, none more than `limit` times.
uint64_t FillsWithinLimit(int32_t cells, int32_t colours, int32_t limit) {
    // Colour by colour: how many places the colours so far have taken, and in
    // how many ways (the places of a colour chosen among those still free).
    std::array<std::array<uint64_t, kRatingCells + 1>, kRatingCells + 1> choose{};
    // Pascal's triangle: choose[n][k] is the number of ways to pick k of n places. For k = n the
    // second term would lie outside the row above, so it counts as 0.
    for (int32_t n = 0; n <= kRatingCells; ++n) {
        choose[static_cast<size_t>(n)][0] = 1;
        for (int32_t k = 1; k <= n; ++k)
            choose[static_cast<size_t>(n)][static_cast<size_t>(k)] =
                choose[static_cast<size_t>(n - 1)][static_cast<size_t>(k - 1)] +
                (k < n ? choose[static_cast<size_t>(n - 1)][static_cast<size_t>(k)] : 0);
    }
    // ways[t] counts the fillings of t places by the colours handled so far. With 2 cells, 3
    // colours and limit 1 it goes from 1, 0, 0 to 1, 2, 0, then 1, 4, 2, then 1, 6, 6, and the
    // result is 6 = 3 * 2. If the colours cannot fill the cells, the result is 0.
    std::array<uint64_t, kRatingCells + 1> ways{};
    ways[0] = 1;
    for (int32_t c = 0; c < colours; ++c) {
        std::array<uint64_t, kRatingCells + 1> next{};
        for (int32_t taken = 0; taken <= cells; ++taken) {
            if (ways[static_cast<size_t>(taken)] == 0) continue;
            for (int32_t m = 0; m <= limit && taken + m <= cells; ++m)
                next[static_cast<size_t>(taken + m)] +=
                    ways[static_cast<size_t>(taken)] *
                    choose[static_cast<size_t>(cells - taken)][static_cast<size_t>(m)];
        }
        ways = next;
    }
    return ways[static_cast<size_t>(cells)];
}

// The attempts of the history as the listing checks them: each rating as
// three sums that only grow as cells are placed (see rules/Rating.cpp):
// cells of equal colour, colour pairs within a column (3D), colour pairs in
// the whole code.
struct Want {
    uint8_t Gold, Column, Colour;
};

// Walks the codes that agree with the history cell by cell, dropping a colour as soon as Place
// shows that some rating can no longer come out. Run visits them all and adds them to `out`; Probe
// follows one random path. Both leave the counts of placed colours as they found them. The board,
// the token and `out` are held by reference and must outlive the object.
class Lister {
public:
    Lister(const CoachBoard& b, std::span<const CoachAttempt> history, const std::array<CoachCode, 2>& attempts,
           uint64_t nodeBudget, const StopToken& stop, ReviewSplit& out)
        : board_(b), cells_(CellsOf(b)), side_(b.Is3D ? b.Side : 1), budget_(nodeBudget), stop_(stop), out_(out) {
        assert(history.size() <= static_cast<size_t>(kCoachAttempts));
        // 3D squares are filled column by column, so that each column's pairs
        // are settled as early as they can be.
        int32_t at = 0;
        // With Side 3 the cells come in the order 0, 3, 6, 1, 4, 7, 2, 5, 8. In 2D side_ is 1, so
        // the column of any cell is 0.
        if (b.Is3D) {
            for (int32_t d = 0; d < b.Side; ++d)
                for (int32_t h = 0; h < b.Side; ++h)
                    order_[static_cast<size_t>(at++)] = static_cast<uint8_t>(b.Side * h + d);
        } else {
            for (int32_t c = 0; c < cells_; ++c) order_[static_cast<size_t>(at++)] = static_cast<uint8_t>(c);
        }
        // Colours that neither the history nor the two attempts hold are interchangeable: swapping
        // them changes no rating. They go to free_, and one code can then stand for a whole
        // family. The two attempts must be included, because the parts are counted by their
        // ratings.
        std::array<bool, kRatingColours> held{};
        for (size_t i = 0; i < history.size(); ++i) {
            const CoachAttempt& a = history[i];
            const RatingKey key = KeyOfCells(b, a.Cells);
            keys_[i] = key;
            const int32_t gold = a.Rating.Gold, silver = a.Rating.Silver, bronze = a.Rating.Bronze;
            // In 3D a rating of 2 gold, 1 silver and 3 bronze becomes 2, 3 and 6. In 2D the last
            // two sums are the same.
            want_[i] = {static_cast<uint8_t>(gold), static_cast<uint8_t>(gold + silver),
                        static_cast<uint8_t>(b.Is3D ? gold + silver + bronze : gold + silver)};
            for (int32_t c = 0; c < cells_; ++c) held[static_cast<size_t>(a.Cells[static_cast<size_t>(c)])] = true;
        }
        for (size_t g = 0; g < attempts.size(); ++g) {
            guessKeys_[g] = KeyOfCells(b, attempts[g]);
            for (int32_t c = 0; c < cells_; ++c) held[static_cast<size_t>(attempts[g][static_cast<size_t>(c)])] = true;
        }
        // Colours are numbered from 2, so the last one is Colours + 1.
        for (int32_t x = 2; x <= b.Colours + 1; ++x) {
            if (held[static_cast<size_t>(x)]) {
                fixed_[static_cast<size_t>(fixedCount_++)] = static_cast<uint8_t>(x);
            } else {
                free_[static_cast<size_t>(freeCount_++)] = static_cast<uint8_t>(x);
            }
        }
        attempts_ = static_cast<int32_t>(history.size());
    }

    // True when every code was visited within the budget.
    bool Run() {
        Frame start{};
        Descend(0, start, 0);
        return !halted_;
    }

    // One random path from the first cell to the last, taking at each cell
    // one of the colours that can still lead to a possible code, evenly; the
    // code reached counts as many codes as there were choices on the way
    // (times its family). Adds that weight to the shares of its ratings and
    // returns it; 0 for a path that ends before the last cell.
    double Probe(Draw& draw, std::array<std::vector<double>, 2>& shares) {
        // Two frames take turns, one holding the sums so far and the other receiving those with
        // the next cell.
        Frame frames[2]{};
        int32_t at = 0;
        double weight = 1;
        int32_t freeUsed = 0;
        int32_t depth = 0;
        for (; depth < cells_; ++depth) {
            const auto cell = static_cast<size_t>(order_[static_cast<size_t>(depth)]);
            const auto column = static_cast<size_t>(cell % static_cast<size_t>(side_));
            std::array<uint8_t, kRatingColours> open{};
            int32_t opened = 0;
            const int32_t choices = fixedCount_ + std::min(freeUsed + 1, freeCount_);
            Frame& next = frames[1 - at];
            for (int32_t k = 0; k < choices; ++k) {
                const uint8_t colour =
                    k >= fixedCount_ ? free_[static_cast<size_t>(k - fixedCount_)] : fixed_[static_cast<size_t>(k)];
                if (board_.Is3D ? columns_[column][colour] >= board_.RepeatLimit
                                : colours_[colour] >= board_.RepeatLimit)
                    continue;
                // The sums written here are only scratch, overwritten by the next colour tried;
                // what counts is whether the colour fits.
                if (Place(depth, colour, frames[at], next))
                    open[static_cast<size_t>(opened++)] = static_cast<uint8_t>(k);
            }
            if (opened == 0) break;
            // The draw picks among the open colours, while the stored value is the index k, which
            // still tells a free colour from a fixed one.
            const int32_t k = open[draw.Below(static_cast<uint32_t>(opened))];
            const bool isFree = k >= fixedCount_;
            const uint8_t colour =
                isFree ? free_[static_cast<size_t>(k - fixedCount_)] : fixed_[static_cast<size_t>(k)];
            // Placed again, because `next` holds the sums of the last colour tried and not of the
            // one drawn.
            Place(depth, colour, frames[at], next);
            at = 1 - at;
            // A path is taken with the chance 1 / (product of its choices), so weighting it by
            // that product makes the average over many paths come out at the number of codes.
            // Choices of 3, 2 and 1 give a weight of 6.
            weight *= opened;
            code_[cell] = colour;
            ++colours_[colour];
            ++columns_[column][colour];
            if (isFree && k - fixedCount_ == freeUsed) ++freeUsed;
        }
        const bool reached = depth == cells_;
        if (reached) {
            // With 5 free colours of which 2 were brought in, the code stands for 5 * 4 = 20
            // codes.
            for (int32_t t = 0; t < freeUsed; ++t) weight *= freeCount_ - t;
            CoachCode code{};
            for (int32_t c = 0; c < cells_; ++c) code[static_cast<size_t>(c)] = code_[static_cast<size_t>(c)];
            const RatingKey key = KeyOfCells(board_, code);
            for (size_t g = 0; g < guessKeys_.size(); ++g) shares[g][RatingSlot(Rate(guessKeys_[g], key))] += weight;
        }
        // Undoes exactly the cells placed, also after a dead end, so that the next probe starts
        // from zero counts.
        for (int32_t d = 0; d < depth; ++d) {
            const auto cell = static_cast<size_t>(order_[static_cast<size_t>(d)]);
            --colours_[code_[cell]];
            --columns_[cell % static_cast<size_t>(side_)][code_[cell]];
        }
        return reached ? weight : 0;
    }

private:
    // The three sums for each attempt of the history after the cells placed so far. Entries beyond
    // attempts_ are not written by Place and must not be read.
    struct Frame {
        std::array<uint8_t, kCoachAttempts> Gold, Column, Colour;
    };

    // Adds `colour` at this depth to the sums in `in` and tells whether every rating can still be
    // met. It must run before the colour is counted in colours_ and columns_. On false, `out` may
    // be partly written.
    bool Place(int32_t depth, uint8_t colour, const Frame& in, Frame& out) const {
        const auto cell = static_cast<size_t>(order_[static_cast<size_t>(depth)]);
        const auto column = static_cast<size_t>(cell % static_cast<size_t>(side_));
        const int32_t left = cells_ - depth - 1;  // cells still to place after this one
        const uint8_t had = colours_[colour];
        const uint8_t hadInColumn = columns_[column][colour];
        for (int32_t i = 0; i < attempts_; ++i) {
            const RatingKey& k = keys_[static_cast<size_t>(i)];
            const Want& w = want_[static_cast<size_t>(i)];
            const auto ii = static_cast<size_t>(i);
            const int32_t gold = in.Gold[ii] + (k.Cells[cell] == colour ? 1 : 0);
            // A colour makes a pair as long as the code holds fewer of it than the attempt does:
            // if the attempt has it twice, the third one placed adds nothing.
            const int32_t pairs = in.Colour[ii] + (had < k.Colours[colour] ? 1 : 0);
            int32_t inColumns = pairs;
            if (board_.Is3D) inColumns = in.Column[ii] + (hadInColumn < k.Columns[column][colour] ? 1 : 0);
            // The sums never shrink and a cell adds at most one to each, so a sum above its goal,
            // or too far below it for the cells left, is lost. At the last cell `left` is 0 and
            // the sums must match exactly, so a full code needs no further check against the
            // history.
            if (gold > w.Gold || gold + left < w.Gold) return false;
            if (pairs > w.Colour || pairs + left < w.Colour) return false;
            if (inColumns > w.Column || inColumns + left < w.Column) return false;
            out.Gold[ii] = static_cast<uint8_t>(gold);
            out.Colour[ii] = static_cast<uint8_t>(pairs);
            out.Column[ii] = static_cast<uint8_t>(inColumns);
        }
        return true;
    }

    void Descend(int32_t depth, const Frame& f, int32_t freeUsed) {
        if (depth == cells_) {
            Leaf(freeUsed);
            return;
        }
        const auto cell = static_cast<size_t>(order_[static_cast<size_t>(depth)]);
        const auto column = static_cast<size_t>(cell % static_cast<size_t>(side_));
        const int32_t limit = board_.RepeatLimit;
        Frame next;
        // The colours some attempt holds, then the free colours already
        // brought in, then the next free one.
        const int32_t choices = fixedCount_ + std::min(freeUsed + 1, freeCount_);
        for (int32_t k = 0; k < choices && !halted_; ++k) {
            const bool isFree = k >= fixedCount_;
            const uint8_t colour =
                isFree ? free_[static_cast<size_t>(k - fixedCount_)] : fixed_[static_cast<size_t>(k)];
            // In 3D the limit holds within a column, in 2D over the whole row.
            if (board_.Is3D ? columns_[column][colour] >= limit : colours_[colour] >= limit) continue;
            // Colours are counted before they are checked, so the budget limits the work done and
            // not the codes found. The token is asked once in 65536 steps.
            if (++nodes_ > budget_ || ((nodes_ & 0xFFFF) == 0 && stop_.Stopped())) {
                halted_ = true;
                return;
            }
            if (!Place(depth, colour, f, next)) continue;
            code_[cell] = colour;
            ++colours_[colour];
            ++columns_[column][colour];
            // Free colours come in by their order in free_, so the number used goes up only when
            // the next unused one is taken. Without this the same family would be counted several
            // times.
            Descend(depth + 1, next, isFree && k - fixedCount_ == freeUsed ? freeUsed + 1 : freeUsed);
            // Runs after a halt below as well, so the counts are back at zero once the recursion
            // has unwound.
            --colours_[colour];
            --columns_[column][colour];
        }
    }

    void Leaf(int32_t freeUsed) {
        // The family: the free colours brought in may be any distinct free colours.
        uint64_t weight = 1;
        for (int32_t t = 0; t < freeUsed; ++t) weight *= static_cast<uint64_t>(freeCount_ - t);
        CoachCode code{};
        for (int32_t c = 0; c < cells_; ++c) code[static_cast<size_t>(c)] = code_[static_cast<size_t>(c)];
        const RatingKey key = KeyOfCells(board_, code);
        // The counts are added to what `out` already holds, so its parts must have their full size
        // and be zero before Run.
        out_.Codes += weight;
        for (size_t g = 0; g < guessKeys_.size(); ++g) out_.Parts[g][RatingSlot(Rate(guessKeys_[g], key))] += weight;
    }

    const CoachBoard& board_;
    const int32_t cells_;
    const int32_t side_;
    int32_t attempts_ = 0;
    const uint64_t budget_;
    const StopToken& stop_;
    ReviewSplit& out_;
    uint64_t nodes_ = 0;
    bool halted_ = false;

    std::array<uint8_t, kRatingCells> order_{};
    std::array<RatingKey, kCoachAttempts> keys_{};
    std::array<Want, kCoachAttempts> want_{};
    std::array<RatingKey, 2> guessKeys_{};
    // Together these hold the board's colours: those whose identity matters for some rating, and
    // the interchangeable ones.
    std::array<uint8_t, kRatingColours> fixed_{}, free_{};
    int32_t fixedCount_ = 0, freeCount_ = 0;

    std::array<uint8_t, kRatingCells> code_{};
    // How often each colour stands in the cells placed so far, in the whole code and in columns_
    // by column.
    std::array<uint8_t, kRatingColours> colours_{};
    std::array<std::array<uint8_t, kRatingColours>, kRatingSides> columns_{};
};

// A code drawn evenly from those that keep the limit: 2D the whole row again
// until it does, 3D each column (the limit holds per column there).
CoachCode DrawCode(const CoachBoard& b, Draw& draw) {
    CoachCode code{};
    const auto colours = static_cast<uint32_t>(b.Colours);
    // Draws one line of Side cells from `first` on, `step` apart, and starts the whole line again
    // if a colour exceeds the limit. Drawing only the offending cell anew would favour some lines
    // over others. The loop can end only if Colours * RepeatLimit is at least Side.
    const auto run = [&](int32_t first, int32_t step) {
        for (;;) {
            std::array<uint8_t, kRatingColours> seen{};
            bool within = true;
            for (int32_t k = 0; k < b.Side; ++k) {
                const auto colour = static_cast<int16_t>(2 + draw.Below(colours));
                code[static_cast<size_t>(first + k * step)] = colour;
                within &= ++seen[static_cast<size_t>(colour)] <= b.RepeatLimit;
            }
            if (within) return;
        }
    };
    if (b.Is3D) {
        for (int32_t d = 0; d < b.Side; ++d) run(d, b.Side);
    } else {
        run(0, 1);
    }
    return code;
}

}  // namespace

// The columns of a 3D board are filled independently, so their counts multiply: Side 2 with 3
// colours and limit 1 has 6 fillings a column and 6 * 6 = 36 codes. A board that is not playable
// has 0.
uint64_t CodesWithinLimit(const CoachBoard& board) {
    if (!IsPlayable(board)) return 0;
    const uint64_t line = FillsWithinLimit(board.Side, board.Colours, board.RepeatLimit);
    if (!board.Is3D) return line;
    uint64_t all = 1;
    for (int32_t d = 0; d < board.Side; ++d) all *= line;
    return all;
}

// Rates the code in full against each attempt, without the running sums of the listing. With an
// empty history the repeat limit alone decides.
bool FitsHistory(const CoachBoard& board, std::span<const CoachAttempt> history, const CoachCode& code) {
    if (!KeepsLimit(board, code)) return false;
    const RatingKey key = KeyOf(board, code);
    for (const CoachAttempt& a : history)
        if (!(Rate(KeyOf(board, a.Cells), key) == a.Rating)) return false;
    return true;
}

// Works in stages: a short listing, then random codes checked against the history, then weighted
// probes if too few of those fit, and last a full listing where the estimate leaves it worth
// trying. Codes and Parts are exact when Listed is set, Shares are fractions of the estimate, and
// after the full listing both may be filled. The same seed and limits give the same estimate
// unless the token stops it.
ReviewSplit SplitPossible(const CoachBoard& board, std::span<const CoachAttempt> history,
                          const std::array<CoachCode, 2>& attempts, const ReviewSplitLimits& limits, uint64_t seed,
                          const StopToken& stop) {
    ReviewSplit split;
    // The lister and the estimates add by slot number, so the slots must exist beforehand.
    for (auto& parts : split.Parts) parts.assign(kReviewRatingSlots, 0);
    for (auto& shares : split.Shares) shares.assign(kReviewRatingSlots, 0.0);
    if (!IsPlayable(board) || history.size() > static_cast<size_t>(kCoachAttempts)) {
        split.Listed = true;
        return split;
    }
    // A small set is listed at once; for a larger one the estimate comes
    // first: it tells whether listing is worth trying, and stands when the
    // listing does not finish.
    constexpr uint64_t kQuickList = 200'000;
    {
        Lister lister(board, history, attempts, std::min(limits.ListNodes, kQuickList), stop, split);
        split.Listed = lister.Run();
        if (split.Listed || stop.Stopped()) {
            split.Stopped = stop.Stopped();
            return split;
        }
        // An unfinished listing leaves partial counts, and a later one would add to them.
        split.Codes = 0;
        for (auto& parts : split.Parts) std::fill(parts.begin(), parts.end(), 0);
    }
    // Drawing and probing share this generator, so the probes carry on where the draws ended.
    Draw draw{seed};
    const auto normalise = [&split](double total) {
        for (auto& shares : split.Shares)
            for (double& share : shares) share = total > 0 ? share / total : 0;
    };
    {
        std::array<RatingKey, kCoachAttempts> keys{};
        for (size_t i = 0; i < history.size(); ++i) keys[i] = KeyOf(board, history[i].Cells);
        const std::array<RatingKey, 2> guesses{KeyOf(board, attempts[0]), KeyOf(board, attempts[1])};
        uint32_t drawn = 0;
        for (; drawn < limits.Draws; ++drawn) {
            if ((drawn & 0x3FF) == 0 && stop.Stopped()) {
                split.Stopped = true;
                return split;
            }
            const RatingKey key = KeyOf(board, DrawCode(board, draw));
            bool fits = true;
            for (size_t i = 0; i < history.size() && fits; ++i) fits = Rate(keys[i], key) == history[i].Rating;
            if (!fits) continue;
            for (size_t g = 0; g < guesses.size(); ++g) split.Shares[g][RatingSlot(Rate(guesses[g], key))] += 1;
            // Far more than enough fitting codes have been found, so further draws would sharpen
            // the shares little.
            if (++split.Found >= 50 * limits.Enough) break;
        }
        if (split.Found >= limits.Enough) {
            split.Estimated = true;
            // The share of draws that fit, times all codes within the limit. After the early break
            // the last draw is not yet in `drawn`, hence the 1: a break at drawn = 399 means 400
            // draws.
            split.EstimatedCodes =
                static_cast<double>(CodesWithinLimit(board)) * split.Found / (drawn + (drawn < limits.Draws ? 1 : 0));
            normalise(static_cast<double>(split.Found));
        }
    }
    if (!split.Estimated) {
        // Probes add weights where the draws added ones, so the two must not be mixed.
        for (auto& shares : split.Shares) std::fill(shares.begin(), shares.end(), 0.0);
        split.Found = 0;
        // The node budget is 0 because Probe does not use it; Run would halt at its first step.
        Lister prober(board, history, attempts, 0, stop, split);
        double total = 0;
        for (uint32_t p = 0; p < limits.Probes; ++p) {
            if ((p & 0xFF) == 0 && stop.Stopped()) {
                split.Stopped = true;
                return split;
            }
            const double w = prober.Probe(draw, split.Shares);
            total += w;
            // Found counts the probes that reached a full code and not the codes they stand for.
            split.Found += w > 0 ? 1 : 0;
        }
        split.Estimated = split.Found >= limits.Enough;
        // Dead ends count as 0 in this average and must stay in it: weights of 0, 24, 12 and 0
        // give 36 / 4 = 9 codes, while leaving them out would give 18.
        split.EstimatedCodes = limits.Probes > 0 ? total / limits.Probes : 0;
        normalise(total);
    }
    // With a budget no larger than the quick one, a second listing would halt where the first did.
    // When too few probes arrived for an estimate, the listing is tried whatever the number of
    // codes.
    if (limits.ListNodes <= kQuickList ||
        (split.Estimated && split.EstimatedCodes > static_cast<double>(limits.ListableCodes)))
        return split;
    {
        Lister lister(board, history, attempts, limits.ListNodes, stop, split);
        split.Listed = lister.Run();
    }
    if (stop.Stopped()) {
        split.Stopped = true;
        return split;
    }
    // The estimate made above stands, and the partial counts are cleared so that they are not
    // taken for a full listing.
    if (!split.Listed) {
        split.Codes = 0;
        for (auto& parts : split.Parts) std::fill(parts.begin(), parts.end(), 0);
    }
    return split;
}

}  // namespace orbitex
