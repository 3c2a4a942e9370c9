// SPDX-License-Identifier: GPL-3.0-or-later
// The best strategies the coach knows: each replayed against every code of
// its board by the board's own rating, with the totals the search proved;
// followed through histories that the symmetries map onto it; and the text
// they are kept as, refused when it does not replay to its figures.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "CoachTestSupport.h"
#include "coach/CodeSpace.h"
#include "coach/StrategyPlay.h"
#include "coach/StrategyText.h"

namespace orbitex {
namespace {

// Every code played through the tables as the coach reads them, set by set:
// the strategy's attempt rated against each code of the set, the child of
// each rating, and in a set of one or two codes its lowest code.
struct Played {
    uint64_t Total = 0;
    int32_t Largest = 0;
    bool Lost = false;
};

void PlaySet(const StrategyData& s, const CodeSpace& space, const RatingClasses& classes,
             const std::vector<uint32_t>& set, uint32_t node, int32_t attempt, Played& p) {
    const CoachBoard& b = s.Board;
    const auto won = [&p](uint64_t codes, int32_t at) {
        p.Total += codes * static_cast<uint64_t>(at);
        p.Largest = std::max(p.Largest, at);
    };
    if (node == 0xFFFFFFFF) {
        won(1, attempt);
        if (set.size() == 2) won(1, attempt + 1);
        p.Lost = p.Lost || set.size() > 2;
        return;
    }
    const CoachCode guess = space.CodeAt(s.Nodes[node].Attempt);
    std::map<uint8_t, std::vector<uint32_t>> parts;
    for (const uint32_t c : set) {
        const RatingCounts rating = test::BoardRating(b, guess, space.CodeAt(c));
        if (rating.Gold == CellsOf(b)) {
            won(1, attempt);
        } else {
            parts[classes.ClassOf(rating)].push_back(c);
        }
    }
    for (const auto& [k, part] : parts) {
        const StrategyNodeData& n = s.Nodes[node];
        uint32_t child = 0xFFFFFFFE;
        for (uint32_t i = 0; i < n.Children; ++i)
            if (s.Children[n.FirstChild + i].RatingClass == k) child = s.Children[n.FirstChild + i].Node;
        if (child == 0xFFFFFFFE || attempt >= b.AttemptCount) {
            p.Lost = true;
            continue;
        }
        PlaySet(s, space, classes, part, child, attempt + 1, p);
    }
}

Played PlayEveryCode(const StrategyData& s) {
    const CodeSpace space(s.Board);
    const RatingClasses classes(s.Board);
    Played p;
    PlaySet(s, space, classes, space.Secrets(), 0, 1, p);
    return p;
}

struct Known {
    int mode;  // 0: the classic 4 x 6 board
    int limit;
    uint64_t codes, total;
};

// The least totals, as the exhaustive search found them (4 x 7 and 4 x 6 as
// published: 4.676 and 5625).
const Known kKnown[] = {
    {1, 1, 840, 3633},   {1, 2, 2226, 10345}, {1, 3, 2394, 11196}, {1, 4, 2401, 11228}, {6, 1, 3136, 13068},
    {6, 2, 4096, 17655}, {6, 3, 4096, 17655}, {6, 4, 4096, 17655}, {0, 4, 1296, 5625},
};

CoachBoard ClassicBoard() {
    CoachBoard b;
    b.Side = 4;
    b.Colours = 6;
    b.RepeatLimit = 4;
    b.AttemptCount = kCoachAttempts;
    return b;
}

// Every strategy kept (the boards' best, and the best after each other
// first attempt) plays every code of its board to the total it states; the
// best of each board is the least total known.
TEST(Strategy, EveryKnownStrategyPlaysEveryCodeToItsTotal) {
    for (const StrategyData& s : KnownStrategies()) {
        SCOPED_TRACE(testing::Message() << BoardLine(s.Board) << " opening " << s.Nodes[0].Attempt);
        const Played p = PlayEveryCode(s);
        EXPECT_FALSE(p.Lost);
        EXPECT_EQ(p.Total, s.Total);
        EXPECT_EQ(p.Largest, s.Largest);
        EXPECT_LE(p.Largest, s.Board.AttemptCount);
        EXPECT_GE(s.Total, StrategyFor(s.Board)->Total);
    }
    for (const Known& k : kKnown) {
        const CoachBoard b = k.mode == 0 ? ClassicBoard() : BoardOfMode(k.mode, k.limit);
        SCOPED_TRACE(testing::Message() << "mode " << k.mode << " limit " << k.limit);
        const StrategyData* s = StrategyFor(b);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Codes, k.codes);
        EXPECT_EQ(s->Total, k.total);
    }
}

// After any first attempt, on the boards whose strategies after every first
// attempt are kept: the coach stays on a best strategy for every code.
TEST(Strategy, EveryFirstAttemptHasItsBestStrategy) {
    for (const CoachBoard& b : {BoardOfMode(1, 1), BoardOfMode(6, 2)}) {
        const CodeSpace space(b);
        const Symmetry top(b);
        for (uint32_t first = 0; first < space.Size(); ++first) {
            if (!top.IsCanonical(space.CodeAt(first))) continue;
            SCOPED_TRACE(testing::Message() << BoardLine(b) << " first " << first);
            for (const uint32_t secret : space.Secrets()) {
                CoachRequest r;
                r.Board = b;
                const RatingCounts rating = test::BoardRating(b, space.CodeAt(first), space.CodeAt(secret));
                if (rating.Gold == CellsOf(b)) continue;
                ASSERT_TRUE(test::Rated(r, space.CodeAt(first), space.CodeAt(secret)));
                ASSERT_NE(FollowStrategy(r).Is, StrategyStep::kOff);
            }
        }
    }
}

// Games whose first attempt is the strategy's with the colours renamed and
// the cells moved (as the board's symmetries allow), then the coach's
// suggestions: the strategy all the way, against every code as many
// attempts in all as the strategy itself takes.
TEST(Strategy, IsFollowedThroughAnyHistoryItsSymmetriesMapOntoIt) {
    std::mt19937 random(11);
    for (const CoachBoard& b : {BoardOfMode(1, 2), BoardOfMode(6, 1), BoardOfMode(6, 4)}) {
        const int32_t cells = CellsOf(b);
        const std::vector<CellMove> moves = CellMoves(b);
        const CodeSpace space(b);
        for (int change = 0; change < 2; ++change) {
            CodeChange c = CodeChange::Identity();
            c.Cells = moves[random() % moves.size()];
            std::vector<int8_t> colours;
            for (int8_t x = 2; x <= b.Colours + 1; ++x) colours.push_back(x);
            std::shuffle(colours.begin(), colours.end(), random);
            for (size_t i = 0; i < colours.size(); ++i) c.Colours[i + 2] = colours[i];
            CoachRequest empty;
            empty.Board = b;
            const CoachCode first = c.Apply(FollowStrategy(empty).Attempt, cells);
            uint64_t total = 0;
            for (const uint32_t number : space.Secrets()) {
                const CoachCode secret = space.CodeAt(number);
                CoachRequest r;
                r.Board = b;
                CoachCode attempt = first;
                for (int32_t turn = 1;; ++turn) {
                    ASSERT_LE(turn, b.AttemptCount);
                    const RatingCounts rating = test::BoardRating(b, attempt, secret);
                    if (rating.Gold == cells) {
                        total += static_cast<uint64_t>(turn);
                        break;
                    }
                    ASSERT_TRUE(test::Rated(r, attempt, secret));
                    const StrategyStep step = FollowStrategy(r);
                    ASSERT_NE(step.Is, StrategyStep::kOff) << "turn " << turn;
                    if (step.Is == StrategyStep::kAttempt) {
                        attempt = step.Attempt;
                        continue;
                    }
                    for (const uint32_t other : space.Secrets())
                        if (test::StillPossible(r, space.CodeAt(other))) {
                            attempt = space.CodeAt(other);
                            break;
                        }
                }
            }
            EXPECT_EQ(total, StrategyFor(b)->Total);
        }
    }
    // A first attempt of another kind than the best strategy's is followed
    // by the best strategy after it; a second attempt of another kind than
    // that strategy's leaves every strategy.
    CoachRequest r;
    r.Board = BoardOfMode(1, 4);
    ASSERT_EQ(FollowStrategy(r).Attempt, (CoachCode{2, 2, 3, 4}));
    const CoachCode secret{2, 3, 4, 6};
    ASSERT_TRUE(test::Rated(r, CoachCode{2, 3, 4, 5}, secret));
    const StrategyStep next = FollowStrategy(r);
    ASSERT_EQ(next.Is, StrategyStep::kAttempt);
    const Symmetry after = Symmetry(r.Board).After(CoachCode{2, 3, 4, 5});
    for (const CoachCode other : {CoachCode{7, 7, 7, 7}, CoachCode{2, 2, 2, 2}, CoachCode{6, 7, 8, 2}}) {
        if (after.Canonical(other) == after.Canonical(next.Attempt)) continue;
        CoachRequest off = r;
        ASSERT_TRUE(test::Rated(off, other, secret));
        EXPECT_EQ(FollowStrategy(off).Is, StrategyStep::kOff);
    }
    CoachRequest same;
    same.Board = BoardOfMode(1, 4);
    ASSERT_TRUE(test::Rated(same, CoachCode{7, 5, 7, 3}, CoachCode{2, 3, 4, 6}));  // 2234 renamed and moved
    EXPECT_EQ(FollowStrategy(same).Is, StrategyStep::kAttempt);
}

std::string StrategyText(const char* name) {
    std::ifstream in(std::string(ORBITEX_SOURCE_DIR) + "/src/coach/strategies/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text is read only when it replays to what it says: a changed figure,
// attempt, rating or depth, or a set left out, is refused with its line.
TEST(Strategy, TextThatDoesNotReplayToItsFiguresIsRefused) {
    const std::string good = StrategyText("mode1-limit1.txt");
    ASSERT_FALSE(good.empty());
    const ReadStrategyResult ok = ReadStrategy(good);
    ASSERT_TRUE(ok.Ok) << ok.Error;
    EXPECT_EQ(ok.Figures.Total, 3633u);
    const auto changed = [&good](const std::string& from, const std::string& to) {
        std::string t = good;
        const size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return t.replace(at, from.size(), to);
    };
    const struct {
        const char* what;
        std::string text;
    } bad[] = {
        {"a total one too low", changed("total 3633", "total 3632")},
        {"a largest one too high", changed("largest 7", "largest 8")},
        {"the first attempt changed", changed("0 - 2345", "0 - 2346")},
        {"a board the strategy is not for", changed("board 2d 4 7 limit 1", "board 2d 4 7 limit 2")},
        {"the first set's line dropped", changed("\n1 ", "\n# 1 ")},
        {"a depth wrong", changed("\n1 ", "\n2 ")},
        {"a colour the board does not have", changed("0 - 2345", "0 - 234f")},
        {"an attempt too short", changed("0 - 2345", "0 - 234")},
        {"a line too many", good + "1 0.1 2345\n"},
        {"no figures", changed("codes 840", "cods 840")},
    };
    for (const auto& c : bad) {
        const ReadStrategyResult r = ReadStrategy(c.text);
        EXPECT_FALSE(r.Ok) << c.what;
        EXPECT_EQ(r.Error.rfind("line ", 0), 0u) << c.what << ": " << r.Error;
    }
}

}  // namespace
}  // namespace orbitex
