// SPDX-License-Identifier: GPL-3.0-or-later
// The rating counts: the listed cases, then the closed-form counts on many
// random codes and attempts of every mode.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "rules/Modes.h"
#include "rules/Rating.h"
#include "rules/Rules.h"

namespace orbitex {
namespace {

using Colours = std::vector<int16_t>;

TEST(Rating, RowCases) {
    const struct {
        Colours code, attempt;
        RatingCounts expected;
    } cases[] = {
        {{2, 2, 3, 4}, {2, 5, 2, 2}, {1, 1, 0}},  // the third 2 finds no free 2
        {{3, 4, 3, 5}, {3, 3, 3, 3}, {2, 0, 0}},
        {{5, 6, 7, 4}, {4, 5, 6, 7}, {0, 4, 0}},
        {{2, 3, 4, 5}, {2, 3, 4, 5}, {4, 0, 0}},
        {{2, 3, 4, 5, 6, 7, 8, 9}, {9, 8, 7, 6, 5, 4, 3, 2}, {0, 8, 0}},
        {{2, 2, 2, 2, 2}, {3, 3, 3, 3, 2}, {1, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(RateRow(c.attempt, c.code), c.expected);
}

TEST(Rating, SquareCases) {
    // Rows from the top: (h1 d1, h1 d2) over (h2 d1, h2 d2).
    const struct {
        Colours code, attempt;
        RatingCounts expected;
    } cases[] = {
        {{2, 3, 4, 2}, {4, 2, 2, 2}, {1, 2, 0}},
        {{4, 5, 2, 3}, {2, 3, 4, 5}, {0, 4, 0}},  // every column right, heights swapped
        {{3, 2, 5, 4}, {2, 3, 4, 5}, {0, 0, 4}},  // every colour in the other column
        {{2, 3, 3, 2}, {2, 2, 2, 2}, {2, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(RateSquare(2, c.attempt, c.code), c.expected);
    // n = 3: three golds, column 1 right at swapped heights, the rest nowhere.
    const Colours code = {2, 3, 4, /**/ 5, 6, 7, /**/ 8, 9, 10};
    const Colours attempt = {5, 4, 4, /**/ 2, 11, 7, /**/ 8, 11, 11};
    EXPECT_EQ(RateSquare(3, attempt, code), (RatingCounts{3, 2, 0}));
    const Colours swapped = {2, 4, 3, /**/ 5, 7, 6, /**/ 8, 10, 9};
    EXPECT_EQ(RateSquare(3, swapped, code), (RatingCounts{3, 0, 6}));
}

// The counts as sums of minima, computed another way than the visiting loops.
RatingCounts ClosedFormRow(const Colours& a, const Colours& s) {
    RatingCounts r;
    std::array<int, 32> inA{}, inS{};
    for (size_t k = 0; k < a.size(); ++k) {
        r.Gold += a[k] == s[k];
        ++inA[static_cast<size_t>(a[k])];
        ++inS[static_cast<size_t>(s[k])];
    }
    for (size_t x = 0; x < inA.size(); ++x) r.Silver += std::min(inA[x], inS[x]);
    r.Silver -= r.Gold;
    return r;
}

RatingCounts ClosedFormSquare(int n, const Colours& a, const Colours& s) {
    RatingCounts r;
    // a(d, x), s(d, x): non-gold cells of colour x in column d.
    std::array<std::array<int, 32>, 8> ac{}, sc{};
    for (int h = 0; h < n; ++h) {
        for (int d = 0; d < n; ++d) {
            const size_t i = static_cast<size_t>(n * h + d);
            if (a[i] == s[i]) {
                ++r.Gold;
            } else {
                ++ac[static_cast<size_t>(d)][static_cast<size_t>(a[i])];
                ++sc[static_cast<size_t>(d)][static_cast<size_t>(s[i])];
            }
        }
    }
    std::array<int, 32> leftA{}, leftS{};
    for (size_t d = 0; d < static_cast<size_t>(n); ++d) {
        for (size_t x = 0; x < 32; ++x) {
            const int silver = std::min(ac[d][x], sc[d][x]);
            r.Silver += silver;
            leftA[x] += ac[d][x] - silver;
            leftS[x] += sc[d][x] - silver;
        }
    }
    for (size_t x = 0; x < 32; ++x) r.Bronze += std::min(leftA[x], leftS[x]);
    return r;
}

TEST(Rating, CountsEqualTheClosedFormInEveryMode) {
    std::mt19937 random(20261215);
    std::set<std::tuple<int, int, int>> outcomes;
    for (int mode = 1; mode <= kModeCount; ++mode) {
        const ModeInfo& m = ModeOf(mode);
        const int cells = CellsPerAttempt(m);
        // Few colours as well as the mode's own, so that repeats are common.
        for (const int colours : {2, 3, static_cast<int>(m.Colours)}) {
            std::uniform_int_distribution<int> colour(2, colours + 1);
            for (int i = 0; i < 400; ++i) {
                Colours a(static_cast<size_t>(cells)), s(static_cast<size_t>(cells));
                for (auto& c : a) c = static_cast<int16_t>(colour(random));
                for (auto& c : s) c = static_cast<int16_t>(colour(random));
                const RatingCounts got = m.Is3D ? RateSquare(m.CodeSize, a, s) : RateRow(a, s);
                const RatingCounts want = m.Is3D ? ClosedFormSquare(m.CodeSize, a, s) : ClosedFormRow(a, s);
                ASSERT_EQ(got, want) << "mode " << mode << " case " << i;
                outcomes.insert({got.Gold, got.Silver, got.Bronze});
            }
        }
        // The random cases must reach far into the rating, or they prove little.
        EXPECT_GE(outcomes.size(), m.Is3D ? 12u : 8u) << "mode " << mode;
        outcomes.clear();
    }
}

// The rules' own pairing, cell by cell in the fixed visiting order, kept here
// as the reference the tallies must agree with.
RatingCounts PairedRow(const Colours& a, const Colours& s) {
    const size_t n = a.size();
    std::vector<bool> usedA(n), usedS(n);
    RatingCounts r;
    for (size_t k = 0; k < n; ++k)
        if (a[k] == s[k]) {
            ++r.Gold;
            usedA[k] = usedS[k] = true;
        }
    for (size_t k = 0; k < n; ++k)
        for (size_t m = 0; m < n; ++m)
            if (a[k] == s[m] && !usedA[k] && !usedS[m]) {
                ++r.Silver;
                usedA[k] = usedS[m] = true;
            }
    return r;
}

RatingCounts PairedSquare(int n, const Colours& a, const Colours& s) {
    const auto at = [n](int h, int d) { return static_cast<size_t>(n * h + d); };
    std::vector<bool> usedA(a.size()), usedS(s.size());
    RatingCounts r;
    for (int h = 0; h < n; ++h)
        for (int d = 0; d < n; ++d)
            if (a[at(h, d)] == s[at(h, d)]) {
                ++r.Gold;
                usedA[at(h, d)] = usedS[at(h, d)] = true;
            }
    for (int h = 0; h < n; ++h)
        for (int d = 0; d < n; ++d)
            for (int e = 0; e < n; ++e)
                if (a[at(h, d)] == s[at(e, d)] && !usedA[at(h, d)] && !usedS[at(e, d)]) {
                    ++r.Silver;
                    usedA[at(h, d)] = usedS[at(e, d)] = true;
                }
    for (int h = 0; h < n; ++h)
        for (int d = 0; d < n; ++d)
            for (int e = 0; e < n; ++e)
                for (int f = 0; f < n; ++f)
                    if (a[at(h, d)] == s[at(e, f)] && !usedA[at(h, d)] && !usedS[at(e, f)]) {
                        ++r.Bronze;
                        usedA[at(h, d)] = usedS[at(e, f)] = true;
                    }
    return r;
}

// Every attempt against every code of a board, numbered as digits.
Colours Nth(uint32_t i, int cells, int colours) {
    Colours c(static_cast<size_t>(cells));
    for (auto& x : c) {
        x = static_cast<int16_t>(2 + i % static_cast<uint32_t>(colours));
        i /= static_cast<uint32_t>(colours);
    }
    return c;
}

// The tallies (which the coach also rates with) give the pairing's counts:
// every pair on small boards, random pairs on the largest, colours up to 15.
TEST(Rating, TalliesGiveThePairingsCountsOnEveryPairOfSmallBoards) {
    const struct {
        int side;
        bool is3D;
        int colours;
    } boards[] = {{4, false, 5}, {2, true, 5}, {3, false, 6}};
    for (const auto& b : boards) {
        const int cells = b.is3D ? b.side * b.side : b.side;
        uint32_t codes = 1;
        for (int i = 0; i < cells; ++i) codes *= static_cast<uint32_t>(b.colours);
        for (uint32_t i = 0; i < codes; ++i) {
            const Colours a = Nth(i, cells, b.colours);
            for (uint32_t k = 0; k < codes; ++k) {
                const Colours s = Nth(k, cells, b.colours);
                const RatingCounts want = b.is3D ? PairedSquare(b.side, a, s) : PairedRow(a, s);
                const RatingCounts got = b.is3D ? RateSquare(b.side, a, s) : RateRow(a, s);
                ASSERT_EQ(got, want) << "side " << b.side << " attempt " << i << " code " << k;
            }
        }
    }
    std::mt19937 random(7);
    for (const int side : {3, 4}) {
        for (const int colours : {3, 10, 14}) {
            std::uniform_int_distribution<int> colour(2, colours + 1);
            for (int i = 0; i < 20000; ++i) {
                Colours a(static_cast<size_t>(side * side)), s(a.size());
                for (auto& c : a) c = static_cast<int16_t>(colour(random));
                for (auto& c : s) c = static_cast<int16_t>(colour(random));
                ASSERT_EQ(RateSquare(side, a, s), PairedSquare(side, a, s)) << "side " << side << " case " << i;
            }
        }
    }
    for (const int cells : {8, 16}) {
        std::uniform_int_distribution<int> colour(2, 15);
        for (int i = 0; i < 20000; ++i) {
            Colours a(static_cast<size_t>(cells)), s(a.size());
            for (auto& c : a) c = static_cast<int16_t>(colour(random));
            for (auto& c : s) c = static_cast<int16_t>(colour(random));
            ASSERT_EQ(RateRow(a, s), PairedRow(a, s)) << "cells " << cells << " case " << i;
        }
    }
}

// A key made once rates like the codes it was made from, whichever side it is on.
TEST(Rating, KeysRateLikeTheirCodes) {
    const Colours code = {2, 3, 4, 2, 5, 6, 2, 3, 7, 8, 9, 2, 3, 4, 10, 11};
    const Colours attempt = {3, 2, 4, 2, 6, 5, 3, 2, 8, 7, 2, 9, 4, 3, 11, 10};
    EXPECT_EQ(Rate(SquareKey(4, attempt), SquareKey(4, code)), RateSquare(4, attempt, code));
    EXPECT_EQ(Rate(SquareKey(4, code), SquareKey(4, attempt)), RateSquare(4, code, attempt));
    EXPECT_EQ(Rate(RowKey(attempt), RowKey(code)), RateRow(attempt, code));
    const RatingKey key = SquareKey(4, code);
    EXPECT_EQ(Rate(key, key), (RatingCounts{16, 0, 0}));
}

// The rules' moves on a board, as a table: from a fresh board of the mode with
// the given code, attempt `attempt` is filled and RateIfFull is asked.
TEST(RulesMoves, RateIfFullRatesAdvancesAndEnds) {
    const struct {
        int mode;
        Colours code;
        int attempt;
        Colours colours;  // 1 = an empty hole
        int gold, silver, bronze;
        RateOutcome out;
        int currentAfter;
        bool over, won;
    } cases[] = {
        {1, {2, 2, 3, 4}, 3, {2, 5, 2, 2}, 1, 1, 0, {true, false, false}, 4, false, false},
        {1, {2, 2, 3, 4}, 3, {2, 1, 2, 2}, 0, 0, 0, {false, false, false}, 3, false, false},  // not full
        {1, {2, 2, 3, 4}, 7, {2, 2, 3, 4}, 4, 0, 0, {true, false, true}, 8, true, true},      // won early
        {1, {2, 2, 3, 4}, 8, {2, 2, 3, 4}, 4, 0, 0, {true, true, true}, 9, true, true},       // won last
        {1, {2, 2, 3, 4}, 8, {4, 3, 2, 2}, 0, 4, 0, {true, true, false}, 9, true, false},     // lost
        {6, {3, 2, 5, 4}, 1, {2, 3, 4, 5}, 0, 0, 4, {true, false, false}, 2, false, false},
        {6, {3, 2, 5, 4}, 1, {2, 3, 5, 4}, 2, 0, 2, {true, false, false}, 2, false, false},
        {6, {3, 2, 5, 4}, 2, {3, 2, 5, 4}, 4, 0, 0, {true, false, true}, 3, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " attempt " << c.attempt);
        Rules r;
        ResetRules(r, c.mode, 1);
        StartPlay(r);
        for (size_t k = 0; k < c.code.size(); ++k) r.SecretCode[k + 1] = c.code[k];
        r.CurrentAttempt = static_cast<int16_t>(c.attempt);
        for (size_t k = 0; k < c.colours.size(); ++k)
            if (c.colours[k] != 1) {
                EXPECT_TRUE(PlaceColour(r, static_cast<int32_t>(k + 1), c.colours[k]));
            }
        const RateOutcome out = RateIfFull(r);
        EXPECT_EQ(out.Rated, c.out.Rated);
        EXPECT_EQ(out.LastRated, c.out.LastRated);
        EXPECT_EQ(out.Won, c.out.Won);
        EXPECT_EQ(r.GoldCount[c.attempt], c.gold);
        EXPECT_EQ(r.SilverCount[c.attempt], c.silver);
        EXPECT_EQ(r.BronzeCount[c.attempt], c.bronze);
        EXPECT_EQ(r.CurrentAttempt, c.currentAfter);
        EXPECT_EQ(r.GameOver, c.over);
        EXPECT_EQ(r.GameWon, c.won);
    }
}

TEST(RulesMoves, PlacingRecoloursButNeverRepeatsAndGivingUpNeedsARunningGame) {
    Rules r;
    ResetRules(r, 2, 1);
    EXPECT_TRUE(PlaceColour(r, 3, 5));
    EXPECT_FALSE(PlaceColour(r, 3, 5));  // the same colour again: no change, no sound
    EXPECT_TRUE(PlaceColour(r, 3, 6));
    EXPECT_EQ(r.CellColour[1][3], 6);
    GiveUp(r);
    EXPECT_FALSE(r.GameOver);  // an idle board has nothing to give up
    StartPlay(r);
    GiveUp(r);
    EXPECT_TRUE(r.GameOver);
    EXPECT_FALSE(r.GameWon);
}

}  // namespace
}  // namespace orbitex
