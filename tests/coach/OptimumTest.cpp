// SPDX-License-Identifier: GPL-3.0-or-later
// The exact search of the best strategy against a plain minimum over every
// strategy, on boards small enough to try them all: every attempt in every
// set, the sets looked up as they recur, nothing bounded and no symmetry.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "CoachTestSupport.h"
#include "coach/CodeSpace.h"
#include "coach/Optimum.h"
#include "coach/StrategyText.h"

namespace orbitex {
namespace {

// The least total number of attempts over `set` with `left` attempts (a
// large number for none); every attempt of the board tried.
class Plain {
public:
    explicit Plain(const CoachBoard& b) : b_(b), space_(b) {
        for (uint32_t a = 0; a < space_.Size(); ++a) codes_.push_back(space_.CodeAt(a));
    }
    int64_t Least(const std::vector<uint32_t>& set, int32_t left) {
        if (set.empty()) return 0;
        if (left == 0) return kNone;
        const auto key = std::make_pair(set, left);
        if (const auto it = memo_.find(key); it != memo_.end()) return it->second;
        int64_t best = kNone;
        for (uint32_t a = 0; a < space_.Size(); ++a) {
            std::map<std::array<int32_t, 3>, std::vector<uint32_t>> parts;
            for (const uint32_t c : set) {
                const RatingCounts r = test::BoardRating(b_, codes_[a], codes_[c]);
                if (r.Gold == CellsOf(b_)) continue;  // found
                parts[{r.Gold, r.Silver, r.Bronze}].push_back(c);
            }
            // An attempt that leaves the set as it was tells nothing.
            if (parts.size() == 1 && parts.begin()->second.size() == set.size()) continue;
            int64_t total = static_cast<int64_t>(set.size());
            for (const auto& [rating, part] : parts) total += Least(part, left - 1);
            best = std::min(best, total);
        }
        memo_[key] = best;
        return best;
    }
    static constexpr int64_t kNone = int64_t{1} << 40;

private:
    CoachBoard b_;
    CodeSpace space_;
    std::vector<CoachCode> codes_;
    std::map<std::pair<std::vector<uint32_t>, int32_t>, int64_t> memo_;
};

CoachBoard Board(int side, int colours, bool is3D, int limit, int attempts) {
    CoachBoard b;
    b.Side = static_cast<int8_t>(side);
    b.Colours = static_cast<int8_t>(colours);
    b.Is3D = is3D;
    b.RepeatLimit = static_cast<int8_t>(limit);
    b.AttemptCount = static_cast<int16_t>(attempts);
    return b;
}

struct TinyBoard {
    const char* name;
    CoachBoard board;
};

const TinyBoard kTiny[] = {
    {"2 x 3", Board(2, 3, false, 2, 32)},
    {"3 x 3", Board(3, 3, false, 3, 32)},
    {"3 x 4", Board(3, 4, false, 3, 32)},
    {"3 x 4, no repeat", Board(3, 4, false, 1, 32)},
    {"3 x 4, two of a colour", Board(3, 4, false, 2, 32)},
    {"2 x 2 x 3 square", Board(2, 3, true, 2, 32)},
    {"2 x 2 x 3 square, no repeat in a column", Board(2, 3, true, 1, 32)},
    {"3 x 4 within 3 attempts", Board(3, 4, false, 3, 3)},
    {"3 x 4 within 4 attempts", Board(3, 4, false, 3, 4)},
    {"2 x 2 x 3 square within 3 attempts", Board(2, 3, true, 2, 3)},
};

// From the empty board and from positions a few attempts in: the same least
// total as the plain minimum, a first attempt that reaches it, and a
// strategy that replays to it.
TEST(Optimum, EqualsThePlainMinimumOnTinyBoards) {
    for (const TinyBoard& t : kTiny) {
        SCOPED_TRACE(t.name);
        const CoachBoard& b = t.board;
        const CodeSpace space(b);
        const RatingClasses classes(b);
        Plain plain(b);
        const int32_t left = b.AttemptCount >= kUncountedAttempts ? kUncountedAttempts : b.AttemptCount;
        const int64_t least = plain.Least(space.Secrets(), left);
        OptimalSearch search(space, classes, space.Secrets(), Symmetry(b), left);
        const OptimalSearch::Result r = search.Solve(kNoStrategy, ~0ull);
        if (least >= Plain::kNone) {
            EXPECT_FALSE(r.Exact) << "no strategy ends within the attempts";
            continue;
        }
        ASSERT_TRUE(r.Exact);
        EXPECT_EQ(r.Total, least);
        // Its first attempt is as good as any.
        const RatingKey first = KeyOf(b, space.CodeAt(r.Attempt));
        std::map<uint8_t, std::vector<uint32_t>> parts;
        for (const uint32_t c : space.Secrets()) {
            const uint8_t k = classes.ClassOf(Rate(first, KeyOf(b, space.CodeAt(c))));
            if (k != classes.Win()) parts[k].push_back(c);
        }
        int64_t total = static_cast<int64_t>(space.Secrets().size());
        for (const auto& [k, part] : parts) total += plain.Least(part, left - 1);
        EXPECT_EQ(total, least);
        const Strategy s = search.Extract();
        const StrategyFigures f = Replay(space, classes, s);
        EXPECT_EQ(f.Codes, space.Secrets().size());
        EXPECT_EQ(static_cast<int64_t>(f.Total), least);
        EXPECT_LE(f.Largest, b.AttemptCount);
    }
}

// Sets a few attempts into games of the tiny boards, searched with the
// symmetries left after those attempts.
TEST(Optimum, EqualsThePlainMinimumAfterSomeAttempts) {
    std::mt19937 random(7);
    for (const TinyBoard& t : kTiny) {
        SCOPED_TRACE(t.name);
        const CoachBoard& b = t.board;
        const CodeSpace space(b);
        const RatingClasses classes(b);
        Plain plain(b);
        for (int game = 0; game < 6; ++game) {
            const CoachCode secret = test::Secret(b, random);
            CoachRequest r;
            r.Board = b;
            Symmetry symmetry(b);
            for (int turn = 0; turn < 2; ++turn) {
                const CoachCode attempt = turn == 0 && game % 2 == 0 ? space.CodeAt(0) : test::AnyCode(b, random);
                ASSERT_TRUE(test::Rated(r, attempt, secret));
                symmetry = symmetry.After(attempt);
                std::vector<uint32_t> left;
                for (const uint32_t c : space.Secrets())
                    if (test::StillPossible(r, space.CodeAt(c))) left.push_back(c);
                const int32_t attemptsLeft =
                    b.AttemptCount >= kUncountedAttempts ? kUncountedAttempts : b.AttemptCount - r.Rated;
                const int64_t least = plain.Least(left, attemptsLeft);
                OptimalSearch search(space, classes, left, symmetry, attemptsLeft);
                const OptimalSearch::Result res = search.Solve(kNoStrategy, ~0ull);
                if (least >= Plain::kNone) {
                    EXPECT_FALSE(res.Exact);
                } else {
                    ASSERT_TRUE(res.Exact) << "game " << game << " turn " << turn;
                    EXPECT_EQ(res.Total, least) << "game " << game << " turn " << turn;
                }
            }
        }
    }
}

// A bound below the least total finds nothing and says so with a number no
// lower than the bound; one above it finds the least.
TEST(Optimum, ABoundBelowTheLeastFindsNothing) {
    const CoachBoard b = Board(3, 4, false, 3, 32);
    const CodeSpace space(b);
    const RatingClasses classes(b);
    OptimalSearch search(space, classes, space.Secrets(), Symmetry(b), kUncountedAttempts);
    const OptimalSearch::Result exact = search.Solve(kNoStrategy, ~0ull);
    ASSERT_TRUE(exact.Exact);
    for (const uint32_t bound : {exact.Total - 10, exact.Total - 1, exact.Total}) {
        OptimalSearch again(space, classes, space.Secrets(), Symmetry(b), kUncountedAttempts);
        const OptimalSearch::Result r = again.Solve(bound, ~0ull);
        EXPECT_FALSE(r.Exact) << bound;
        EXPECT_TRUE(r.Finished);
        EXPECT_GE(r.Total, bound);
    }
    OptimalSearch above(space, classes, space.Secrets(), Symmetry(b), kUncountedAttempts);
    const OptimalSearch::Result r = above.Solve(exact.Total + 1, ~0ull);
    EXPECT_TRUE(r.Exact);
    EXPECT_EQ(r.Total, exact.Total);
    // Out of steps: not finished, and never claimed exact.
    OptimalSearch short_(space, classes, space.Secrets(), Symmetry(b), kUncountedAttempts);
    const OptimalSearch::Result cut = short_.Solve(kNoStrategy, 3);
    EXPECT_FALSE(cut.Finished);
    EXPECT_FALSE(cut.Exact);
}

// The symmetries: the changes a history leaves map every attempt of it to
// itself and keep every rating; canonical attempts are one of each kind.
TEST(Optimum, SymmetriesKeepTheRatings) {
    std::mt19937 random(3);
    for (const CoachBoard& b : {BoardOfMode(1, 4), BoardOfMode(6, 1), Board(3, 3, true, 3, 16)}) {
        Symmetry s(b);
        std::vector<CoachCode> history;
        for (int turn = 0; turn < 3; ++turn) {
            // Every cell move with the identity of colours keeps every rating.
            CodeChange change;
            const CoachCode a = test::AnyCode(b, random), c = test::AnyCode(b, random);
            for (const CellMove& m : CellMoves(b)) {
                change = CodeChange::Identity();
                change.Cells = m;
                EXPECT_EQ(test::BoardRating(b, change.Apply(a, CellsOf(b)), change.Apply(c, CellsOf(b))),
                          test::BoardRating(b, a, c));
            }
            // A mapping found for the history leaves it as it was.
            const CoachCode next = test::AnyCode(b, random);
            const CoachCode canonical = s.Canonical(next);
            ASSERT_TRUE(s.Mapping(next, canonical, change));
            EXPECT_EQ(change.Apply(next, CellsOf(b)), canonical);
            for (const CoachCode& h : history) EXPECT_EQ(change.Apply(h, CellsOf(b)), h);
            EXPECT_EQ(change.Inverse(CellsOf(b)).Apply(canonical, CellsOf(b)), next);
            history.push_back(next);
            s = s.After(next);
        }
    }
    // The first attempts of 4 positions: one for each way of sharing the
    // cells among colours (aaaa, aaab, aabb, aabc, abcd).
    const CoachBoard b = BoardOfMode(1, 4);
    const CodeSpace space(b);
    const Symmetry top(b);
    int canonical = 0;
    for (uint32_t a = 0; a < space.Size(); ++a) canonical += top.IsCanonical(space.CodeAt(a)) ? 1 : 0;
    EXPECT_EQ(canonical, 5);
}

}  // namespace
}  // namespace orbitex
