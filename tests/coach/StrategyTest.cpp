// SPDX-License-Identifier: GPL-3.0-or-later
// The best strategies the coach knows: each replayed against every code of
// its board by the board's own rating, with the totals the search proved;
// followed through histories that the symmetries map onto it; and the text
// they are kept as, refused when it does not replay to its figures.

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "CoachTestSupport.h"
#include "coach/CodeSpace.h"
#include "coach/StrategyPlay.h"
#include "coach/StrategyText.h"

namespace orbitex {
namespace {

// Every code played through the tables as the coach reads them: the
// strategy's attempt, the child of the rating, and in a set of one or two
// codes its lowest code still possible.
struct Played {
    uint64_t Total = 0;
    int32_t Largest = 0;
    bool Lost = false;
};

Played PlayEveryCode(const StrategyData& s) {
    const CoachBoard& b = s.Board;
    const CodeSpace space(b);
    const RatingClasses classes(b);
    Played p;
    for (const uint32_t secretNumber : space.Secrets()) {
        const CoachCode secret = space.CodeAt(secretNumber);
        CoachRequest r;
        r.Board = b;
        uint32_t node = 0;
        for (int32_t attempt = 1;; ++attempt) {
            CoachCode guess{};
            if (node != 0xFFFFFFFF) {
                guess = space.CodeAt(s.Nodes[node].Attempt);
            } else {
                for (const uint32_t c : space.Secrets())
                    if (test::StillPossible(r, space.CodeAt(c))) {
                        guess = space.CodeAt(c);
                        break;
                    }
            }
            const RatingCounts rating = test::BoardRating(b, guess, secret);
            if (rating.Gold == CellsOf(b)) {
                p.Total += static_cast<uint64_t>(attempt);
                p.Largest = std::max(p.Largest, attempt);
                break;
            }
            if (attempt > b.AttemptCount) {
                p.Lost = true;
                break;
            }
            EXPECT_TRUE(test::Rated(r, guess, secret));
            if (node != 0xFFFFFFFF) {
                const StrategyNodeData& n = s.Nodes[node];
                uint32_t next = 0xFFFFFFFE;
                for (uint32_t k = 0; k < n.Children; ++k)
                    if (s.Children[n.FirstChild + k].RatingClass == classes.ClassOf(rating))
                        next = s.Children[n.FirstChild + k].Node;
                EXPECT_NE(next, 0xFFFFFFFEu) << "a rating the strategy has no set for";
                if (next == 0xFFFFFFFE) {
                    p.Lost = true;
                    break;
                }
                node = next;
            }
        }
    }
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

TEST(Strategy, EveryKnownStrategyPlaysEveryCodeToItsTotal) {
    ASSERT_EQ(KnownStrategies().size(), std::size(kKnown));
    for (const Known& k : kKnown) {
        const CoachBoard b = k.mode == 0 ? ClassicBoard() : BoardOfMode(k.mode, k.limit);
        SCOPED_TRACE(testing::Message() << "mode " << k.mode << " limit " << k.limit);
        const StrategyData* s = StrategyFor(b);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Codes, k.codes);
        EXPECT_EQ(s->Total, k.total);
        const Played p = PlayEveryCode(*s);
        EXPECT_FALSE(p.Lost);
        EXPECT_EQ(p.Total, k.total);
        EXPECT_EQ(p.Largest, s->Largest);
        EXPECT_LE(p.Largest, b.AttemptCount);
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
    // An attempt of another kind than the strategy's first leaves it.
    CoachRequest r;
    r.Board = BoardOfMode(1, 4);
    ASSERT_EQ(FollowStrategy(r).Attempt, (CoachCode{2, 2, 3, 4}));
    ASSERT_TRUE(test::Rated(r, CoachCode{2, 3, 4, 5}, CoachCode{2, 3, 4, 6}));
    EXPECT_EQ(FollowStrategy(r).Is, StrategyStep::kOff);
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
