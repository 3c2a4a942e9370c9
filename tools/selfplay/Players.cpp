// SPDX-License-Identifier: GPL-3.0-or-later
#include "Players.h"

#include <algorithm>
#include <limits>

#include "coach/CodeSearch.h"
#include "coach/Split.h"
#include "coach/StrategyPlay.h"

namespace orbitex {

namespace {

// Chooses attempts in several ways behind one interface: a player is given the rated history and
// answers with its next attempt. Possible is the shared base: it walks the codes that agree with a
// history and hands them back sorted, which the minimax, the end of the strategy player and
// AllCodes rely on. A code of zeros stands for having no answer, since real colours start at 2.
// The minimax player keeps tables and its opening between calls, so one instance must stay with
// the board it was made for.
bool CollectAll(void* context, const CoachCode& code, uint64_t) {
    static_cast<std::vector<CoachCode>*>(context)->push_back(code);
    return true;
}

// Returning false ends the walk at the first code found, where CollectAll returns true to go on.
bool CollectFirst(void* context, const CoachCode& code, uint64_t) {
    static_cast<std::vector<CoachCode>*>(context)->push_back(code);
    return false;
}

// The codes come back in ascending order whatever order the walk took. KnuthPlayer's binary search
// needs this, and StrategyPlayer takes the front element as the lowest code.
std::vector<CoachCode> Possible(const CoachRequest& r) {
    CodeSearch search(r.Board, r.History());
    std::vector<CoachCode> codes;
    search.Walk(false, std::numeric_limits<uint64_t>::max(), StopToken{}, CollectAll, &codes);
    std::sort(codes.begin(), codes.end());  // 3D searches column by column
    return codes;
}

// The code with index `i` in the order of all attempts: cell 0 counts most.
CoachCode AttemptCode(const CoachBoard& b, uint64_t i) {
    // Cells past the board's stay 0. The index is read as a number in base Colours, last digit
    // first: with 4 cells and 6 colours, index 8 gives 2 + 8 % 6 = 4 in the last cell, then 2 + 1
    // = 3, then 2 and 2, so the code is 2 2 3 4.
    CoachCode code{};
    const int32_t cells = CellsOf(b);
    for (int32_t k = cells - 1; k >= 0; --k) {
        code[static_cast<size_t>(k)] = static_cast<int16_t>(2 + i % static_cast<uint64_t>(b.Colours));
        i /= static_cast<uint64_t>(b.Colours);
    }
    return code;
}

class CoachPlayer : public Player {
public:
    // The counter is borrowed, not owned: it must outlive the player, and may be null when nobody
    // wants the number.
    CoachPlayer(const CoachLimits& limits, bool withCount, uint64_t* zeroCounts)
        : limits_(limits), withCount_(withCount), zeroCounts_(zeroCounts), scratch_(limits) {}
    std::string Name() const override { return "coach"; }
    CoachCode Next(const CoachRequest& history) override {
        const CoachAnswer a = withCount_ ? Analyse(history, limits_, {}, scratch_) : Suggest(history, limits_);
        if (withCount_ && a.Count == 0 && zeroCounts_ != nullptr) ++*zeroCounts_;
        // No suggestion is an empty code, which the game refuses.
        return a.HasSuggestion ? a.Suggestion : CoachCode{};
    }

private:
    CoachLimits limits_;
    bool withCount_;
    uint64_t* zeroCounts_;
    // Working memory handed to Analyse on each call that counts; Suggest does without it.
    CoachScratch scratch_;
};

class StrategyPlayer : public Player {
public:
    std::string Name() const override { return "best"; }
    CoachCode Next(const CoachRequest& history) override {
        // The strategy has three outcomes: an attempt to make, a history that is off its path
        // (answered with the empty code), or a position it leaves to the lowest code still
        // possible.
        const StrategyStep step = FollowStrategy(history);
        if (step.Is == StrategyStep::kAttempt) return step.Attempt;
        if (step.Is == StrategyStep::kOff) return CoachCode{};
        const std::vector<CoachCode> possible = Possible(history);
        return possible.empty() ? CoachCode{} : possible[0];
    }
};

class KnuthPlayer : public Player {
public:
    explicit KnuthPlayer(const CoachBoard& board) {
        // Codes and their rating keys are laid out once, in ascending order and under matching
        // indices, so that a turn need not rebuild them. Four cells of six colours make 1296
        // entries.
        const uint64_t n = AttemptCodes(board);
        for (uint64_t i = 0; i < n; ++i) {
            codes_.push_back(AttemptCode(board, i));
            keys_.push_back(KeyOf(board, codes_.back()));
        }
    }
    std::string Name() const override { return "knuth"; }
    CoachCode Next(const CoachRequest& history) override {
        // Before any rating the answer depends on the board alone, so the costliest search, with
        // all codes still possible, runs once per player.
        if (history.Rated == 0 && hasFirst_) return first_;
        const std::vector<CoachCode> possible = Possible(history);
        // A shortcut: with one code left each guess has a largest part of 1, and the tie rule
        // below would pick this same code.
        if (possible.size() == 1) return possible[0];
        std::vector<RatingKey> keys;
        for (const CoachCode& c : possible) keys.push_back(KeyOf(history.Board, c));
        size_t best = 0;
        uint32_t bestLargest = std::numeric_limits<uint32_t>::max();
        bool bestPossible = false;
        for (size_t g = 0; g < codes_.size(); ++g) {
            const uint32_t largest = Largest(keys_[g], keys, bestLargest);
            // A count cut short by Largest is above bestLargest, so it is dropped here and its
            // inexact value is not used.
            if (largest > bestLargest) continue;
            const bool isPossible = std::binary_search(possible.begin(), possible.end(), codes_[g]);
            // On equal parts a possible code replaces an impossible one, but not another possible
            // one. As codes_ ascends, the lowest code of the better kind is kept.
            if (largest < bestLargest || (isPossible && !bestPossible)) {
                best = g;
                bestLargest = largest;
                bestPossible = isPossible;
            }
        }
        if (history.Rated == 0) {
            first_ = codes_[best];
            hasFirst_ = true;
        }
        return codes_[best];
    }

private:
    // The largest part, or something above `enough` as soon as it is clear
    // the part will be larger than that.
    uint32_t Largest(const RatingKey& guess, const std::vector<RatingKey>& codes, uint32_t enough) {
        uint32_t largest = 0;
        used_.clear();
        for (const RatingKey& code : codes) {
            const size_t slot = SplitCounter::SlotOf(Rate(guess, code));
            // A count of 0 means the slot is new in this call, so used_ lists each touched slot
            // once.
            if (count_[slot] == 0) used_.push_back(slot);
            largest = std::max(largest, ++count_[slot]);
            if (largest > enough) break;
        }
        // Clears just the touched slots, also after an early break. Without this the next guess
        // would start from leftover counts.
        for (const size_t s : used_) count_[s] = 0;
        return largest;
    }

    std::vector<CoachCode> codes_;
    std::vector<RatingKey> keys_;
    // All zero between calls to Largest.
    std::vector<uint32_t> count_ = std::vector<uint32_t>(SplitCounter::kSlots);
    std::vector<size_t> used_;
    CoachCode first_{};
    bool hasFirst_ = false;
};

class FirstPlayer : public Player {
public:
    std::string Name() const override { return "first"; }
    // Takes the first code the walk reaches, without the sort that Possible does.
    CoachCode Next(const CoachRequest& history) override {
        CodeSearch search(history.Board, history.History());
        std::vector<CoachCode> codes;
        search.Walk(false, std::numeric_limits<uint64_t>::max(), StopToken{}, CollectFirst, &codes);
        return codes.empty() ? CoachCode{} : codes[0];
    }
};

}  // namespace

std::unique_ptr<Player> MakeCoachPlayer(const CoachLimits& limits, bool withCount, uint64_t* zeroCounts) {
    return std::make_unique<CoachPlayer>(limits, withCount, zeroCounts);
}
std::unique_ptr<Player> MakeStrategyPlayer(const CoachBoard& board) {
    // A board without a strategy gets no player, so the caller has to test for nullptr.
    if (StrategyFor(board) == nullptr) return nullptr;
    return std::make_unique<StrategyPlayer>();
}
std::unique_ptr<Player> MakeKnuthPlayer(const CoachBoard& board) { return std::make_unique<KnuthPlayer>(board); }
std::unique_ptr<Player> MakeFirstPlayer() { return std::make_unique<FirstPlayer>(); }

std::vector<CoachCode> AllCodes(const CoachBoard& board) {
    // With no attempt rated nothing is ruled out, so the walk yields the whole set of secrets.
    CoachRequest empty;
    empty.Board = board;
    return Possible(empty);
}

uint64_t AttemptCodes(const CoachBoard& board) {
    uint64_t n = 1;
    for (int32_t i = 0; i < CellsOf(board); ++i) n *= static_cast<uint64_t>(board.Colours);
    return n;
}

}  // namespace orbitex
