// SPDX-License-Identifier: GPL-3.0-or-later
// A game in progress as a file: every game the rules can reach reads back as
// the same game, the ratings are worked out again from the code rather than
// read, and every broken, foreign or hand-edited file that is not a game the
// rules could have reached is refused whole, with one reason.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KeptFixtures.h"
#include "keep/SavedGameFile.h"
#include "rules/Modes.h"

namespace orbitex {
namespace {

using test::Bytes;
using test::BytesOf;
using test::Edited;
using test::PlayedGame;
using test::SameRules;
using test::TextOf;

// Serves both ways: after a good read the two games must agree, and after a refused one the target
// must still equal the copy taken before. Each field has its own check, so that a failure names
// the field; the rules are compared as one.
void ExpectSameGame(const SavedGame& a, const SavedGame& b) {
    EXPECT_EQ(a.Id, b.Id);
    EXPECT_TRUE(SameRules(a.rules, b.rules));
    EXPECT_EQ(a.Coached, b.Coached);
    EXPECT_EQ(a.SelectedColour, b.SelectedColour);
    EXPECT_EQ(a.BoardShift, b.BoardShift);
}

TEST(SavedGameFile, AGameIsAFewLinesOfWhatWasPlayed) {
    SavedGame g = PlayedGame(1, 2, 4242, 2, 3);
    g.SelectedColour = 5;
    const std::string text = TextOf(EncodeSavedGame(g));
    // The code and the attempts are the rules' own; only their shape is fixed here.
    const Rules& r = g.rules;
    // The expected text is built from the rules' own arrays, so the test does not depend on which
    // colours the seed gives.
    std::string expected =
        "orbitex saved-game 1\n"
        "# A game of Orbitex in progress, kept so that it survives any end of the program. It holds the\n"
        "# secret code. Its lines are told in kept-files.md; the ratings are checked, never believed.\n"
        "id 0123456789abcdef\nmode 1\nlimit 2\ncode";
    // Balls, holes and attempts are counted from 1, so the loops run 1..4 and 1..2 and leave out
    // index 0.
    for (int c = 1; c <= 4; ++c) expected += " " + std::to_string(r.SecretCode[size_t(c)]);
    expected += "\n";
    for (int j = 1; j <= 2; ++j) {
        expected += "attempt";
        for (int c = 1; c <= 4; ++c) expected += " " + std::to_string(r.CellColour[size_t(j)][size_t(c)]);
        expected += " gold " + std::to_string(r.GoldCount[size_t(j)]) + " silver " +
                    std::to_string(r.SilverCount[size_t(j)]) + "\n";
    }
    expected += "current";
    // With two attempts rated, row 3 is the one being filled. Its empty hole is written as a
    // number like the colours, so the line has four numbers however few balls are placed.
    for (int c = 1; c <= 4; ++c) expected += " " + std::to_string(r.CellColour[3][size_t(c)]);
    expected += "\nselected 5\ncoached no\nshift 0\nend\n";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(r.CellColour[3][4], kEmptyHole) << "three balls placed, the fourth hole empty";
}

TEST(SavedGameFile, EveryModeLimitAndPointOfPlayReadsBackAsTheSameGame) {
    int checked = 0;
    for (int32_t mode = 1; mode <= kModeCount; ++mode) {
        const ModeInfo& m = ModeOf(mode);
        for (int32_t limit = 1; limit <= 4; ++limit) {
            // Covers an untouched game, the first attempt, the middle, one attempt short of the
            // end, and a game with all its attempts used. For the 8 attempts of mode 1 that is 0,
            // 1, 4, 7 and 8.
            for (const int32_t rated : {0, 1, m.AttemptCount / 2, m.AttemptCount - 1, int32_t(m.AttemptCount)}) {
                // One ball short of a full row is the most that can be placed, since a full row
                // would already have been rated. With four holes the values are 0, 1 and 3.
                for (const int32_t placed : {0, 1, CellsPerAttempt(m) - 1}) {
                    // The identities count down from a value with its top bit set, so each game
                    // has its own and the whole 64 bits must survive the hexadecimal text.
                    SavedGame g = PlayedGame(mode, limit, uint32_t(1000 * mode + 10 * limit + rated), rated, placed,
                                             0xfedcba9876543210ull - uint64_t(checked));
                    g.Coached = (checked % 2) == 1;
                    // Every third game has no colour picked; the others step through the mode's
                    // colours. In mode 1, with 7 colours, the sum stays within 2..8.
                    g.SelectedColour = checked % 3 == 0 ? 0 : kFirstColour + checked % m.Colours;
                    // The factor runs -2..2, so a 3D board is slid by its full range, half of it
                    // or nothing, to either side: with a largest slide of 1000 that is -1000,
                    // -500, 0, 500 and 1000. A 2D board must stay at 0 or the file would be
                    // refused.
                    g.BoardShift = m.Is3D ? (checked % 5 - 2) * MaxBoardShift(mode) / 2 : 0;
                    SavedGame back;
                    std::string reason;
                    ASSERT_TRUE(DecodeSavedGame(EncodeSavedGame(g), back, reason)) << reason << "\n"
                                                                                   << TextOf(EncodeSavedGame(g));
                    ExpectSameGame(back, g);
                    ++checked;
                }
            }
        }
    }
    // The product is 480. It catches a loop that ran short, for which the checks inside would all
    // still pass.
    EXPECT_EQ(checked, 8 * 4 * 5 * 3);
}

TEST(SavedGameFile, AnEndedGameReadsBackEnded) {
    const SavedGame won = test::WonGame(PlayedGame(6, 1, 77, 3, 0));
    // These checks guard the set-up: the test means something only if one game was won and the
    // other ended with all 12 attempts used and no win.
    ASSERT_TRUE(won.rules.GameWon);
    const SavedGame lost = PlayedGame(2, 4, 78, 12, 0);
    ASSERT_TRUE(lost.rules.GameOver);
    ASSERT_FALSE(lost.rules.GameWon) << "the seed's attempts do not win";
    for (const SavedGame* g : {&won, &lost}) {
        // An ended game is written without a "current" line, and the decoder refuses one that has
        // it.
        EXPECT_EQ(TextOf(EncodeSavedGame(*g)).find("current"), std::string::npos);
        SavedGame back;
        std::string reason;
        ASSERT_TRUE(DecodeSavedGame(EncodeSavedGame(*g), back, reason)) << reason;
        ExpectSameGame(back, *g);
    }
}

// The ratings written are checked against the rules', so a hand edit that
// changes an attempt and its rating together is a game the rules could have
// reached, and reads as such.
TEST(SavedGameFile, RatingsAreWorkedOutFromTheCodeAndOnlyCheckedAgainstTheFile) {
    const std::string text =
        "orbitex saved-game 1\nid 00000000000000aa\nmode 1\nlimit 2\ncode 2 2 3 4\n"
        "attempt 2 5 2 2 gold 1 silver 1\nattempt 3 4 3 3 gold 1 silver 1\n"
        "current 1 1 1 1\nselected 0\ncoached yes\nshift 0\nend\n";
    // First attempt against code 2 2 3 4: the 2 in hole 1 is gold, then one more 2 finds the
    // code's second 2 and is silver; the third 2 has none left. Second attempt, 3 4 3 3: the 3 in
    // hole 3 is gold and the 4 is silver. Three balls of one colour are accepted under limit 2,
    // because the limit binds the code and not the attempts.
    SavedGame g;
    std::string reason;
    ASSERT_TRUE(DecodeSavedGame(BytesOf(text), g, reason)) << reason;
    // Two attempts are rated, so play stands at the third.
    EXPECT_EQ(g.rules.CurrentAttempt, 3);
    EXPECT_EQ(g.rules.GoldCount[1], 1);
    EXPECT_EQ(g.rules.SilverCount[1], 1);
    EXPECT_EQ(g.rules.GoldCount[2], 1);
    EXPECT_EQ(g.rules.SilverCount[2], 1);
    EXPECT_TRUE(g.Coached);

    // The same file with the first rating one silver short.
    SavedGame untouched = PlayedGame(1, 1, 5, 0, 0);
    // The target holds a real game rather than an empty one, so the comparison shows that a
    // refused file leaves the caller's game as it was.
    const SavedGame before = untouched;
    EXPECT_FALSE(DecodeSavedGame(BytesOf(Edited(text, "gold 1 silver 1", "gold 1 silver 0")), untouched, reason));
    EXPECT_EQ(reason,
              "line 6: attempt 1 is rated gold 1 silver 0, but its balls against the code give gold 1 silver 1");
    ExpectSameGame(untouched, before);

    // 3D: the rules' bronze, from the three-metal rating.
    const std::string square =
        "orbitex saved-game 1\nid 00000000000000bb\nmode 6\nlimit 4\ncode 3 2 5 4\n"
        "attempt 2 3 4 5 gold 0 silver 0 bronze 4\ncurrent 1 2 1 1\nselected 2\n"
        "coached no\nshift -150\nend\n";
    // In this 2 x 2 mode holes 1 and 3 share a column, as do 2 and 4. The code 3 2 5 4 has all
    // four colours of the attempt 2 3 4 5, but none of them in the same hole or the same column,
    // which gives four bronze and no gold or silver.
    ASSERT_TRUE(DecodeSavedGame(BytesOf(square), g, reason)) << reason;
    EXPECT_EQ(g.rules.BronzeCount[1], 4);
    EXPECT_EQ(g.BoardShift, -150);
    EXPECT_FALSE(DecodeSavedGame(BytesOf(Edited(square, "bronze 4", "bronze 3")), g, reason));
    EXPECT_EQ(reason,
              "line 6: attempt 1 is rated gold 0 silver 0 bronze 3, but its balls against the code give gold 0 "
              "silver 0 bronze 4");
}

TEST(SavedGameFile, EveryCutOfTheFileIsRefused) {
    // The first and the last mode, each cut at every length from the empty file to one byte short.
    // The last cut takes only the newline after "end", so even that byte is required.
    for (const int32_t mode : {1, 8}) {
        const Bytes whole = EncodeSavedGame(PlayedGame(mode, 2, 99, 3, 2));
        for (size_t n = 0; n < whole.size(); ++n) {
            SavedGame g;
            std::string reason;
            EXPECT_FALSE(DecodeSavedGame(std::span(whole).first(n), g, reason)) << "cut to " << n << " bytes";
            // Most cuts leave the id line whole, yet the identity stays 0: nothing reaches the
            // caller's game until the whole file has been accepted.
            EXPECT_EQ(g.Id, 0u);
        }
    }
}

TEST(SavedGameFile, RandomBytesAndForeignFilesAreRefused) {
    // Only some reason is asked for here, since random bytes may fail at different points.
    for (const Bytes& input : test::RandomInputs(400, 600, 31)) {
        SavedGame g;
        std::string reason;
        EXPECT_FALSE(DecodeSavedGame(input, g, reason));
        EXPECT_FALSE(reason.empty());
    }
    // Another kind of kept file, a file without the header, and bytes that are no text: each fails
    // at the first line, so all three give the same reason.
    for (const std::string& f :
         {std::string("orbitex settings 1\nmode 1\nend\n"), std::string("id 1\nmode 1\n"), std::string(64, '\xff')}) {
        SavedGame g;
        std::string reason;
        EXPECT_FALSE(DecodeSavedGame(BytesOf(f), g, reason));
        EXPECT_EQ(reason, "not a saved-game file of this game");
    }
}

// Each case edits one line of a good file into one the rules could not have
// reached, or one of a foreign shape.
TEST(SavedGameFile, AGameTheRulesCouldNotHaveReachedIsRefusedWithItsReason) {
    // Mode 1, limit 2, code 2 2 3 4; attempt 1 is 2 5 2 2 (gold 1 silver 1).
    const std::string good =
        "orbitex saved-game 1\nid 00000000000000aa\nmode 1\nlimit 2\ncode 2 2 3 4\n"
        "attempt 2 5 2 2 gold 1 silver 1\ncurrent 3 1 1 1\nselected 4\ncoached no\nshift 0\nend\n";
    // Mode 6 (2 x 2, 8 attempts, colours 2..9), limit 1, columns within the limit.
    const std::string square =
        "orbitex saved-game 1\nid 00000000000000bb\nmode 6\nlimit 1\ncode 3 5 2 4\n"
        "current 1 1 1 1\nselected 0\ncoached no\nshift 0\nend\n";
    // An edit replaces "from" with "to" in one of the two good files; an empty "to" removes the
    // text.
    struct Case {
        const std::string* file;
        const char* from;
        std::string to;
        const char* reason;
    };
    const std::string eightAttempts = [] {
        std::string s;
        for (int i = 0; i < 8; ++i) s += "attempt 5 5 5 5 gold 0 silver 0\n";
        return s;
    }();
    // Each edit leaves the lines above it valid, so the reason is about the edit itself. The limit
    // is counted over the whole code in 2D but by column in 3D: 3 5 3 4 has colour 3 in holes 1
    // and 3, twice in one column under limit 1. The number 1 is an empty hole, so it may stand in
    // the current attempt but not in the code or a rated attempt.
    const Case cases[] = {
        {&good, "id 00000000000000aa", "id 0000000000000000",
         "line 2: the game's identity is 16 hexadecimal digits, not all 0"},
        {&good, "id 00000000000000aa", "id 00000000000000AA",
         "line 2: the game's identity is 16 hexadecimal digits, not all 0"},
        {&good, "id 00000000000000aa", "id aa", "line 2: the game's identity is 16 hexadecimal digits, not all 0"},
        {&good, "id 00000000000000aa\n", "", "line 2: expected the line \"id\", found \"mode\""},
        {&good, "mode 1", "mode 9", "line 3: no such mode: the modes are 1..8"},
        {&good, "mode 1", "mode 0", "line 3: no such mode: the modes are 1..8"},
        {&good, "limit 2", "limit 5", "line 4: no such repetition limit: the limits are 1..4"},
        {&good, "code 2 2 3 4", "code 2 2 3 1", "line 5: ball 4 is \"1\", not a colour 2..8 of the mode"},
        {&good, "code 2 2 3 4", "code 2 2 3 9", "line 5: ball 4 is \"9\", not a colour 2..8 of the mode"},
        {&good, "code 2 2 3 4", "code 2 2 3", "line 5: the code of mode 1 has 4 balls"},
        {&good, "code 2 2 3 4", "code 2 2 3 4 5", "line 5: the code of mode 1 has 4 balls"},
        {&good, "code 2 2 3 4", "code 2 2 2 4", "line 5: the code holds colour 2 more often than the limit 2 allows"},
        {&square, "code 3 5 2 4", "code 3 5 3 4",
         "line 5: the code holds colour 3 more often than the limit 1 allows in a column"},
        {&good, "gold 1 silver 1", "gold 2 silver 0",
         "line 6: attempt 1 is rated gold 2 silver 0, but its balls against the code give gold 1 silver 1"},
        {&good, "gold 1 silver 1", "silver 1 gold 1", "line 6: the rating is written gold G silver S"},
        {&good, "gold 1 silver 1", "gold 1 silver 9", "line 6: the rating is written gold G silver S"},
        {&good, "gold 1 silver 1", "gold 1 silver 1 bronze 0",
         "line 6: an attempt of mode 1 is 4 balls and its rating (gold, silver)"},
        {&good, "attempt 2 5 2 2", "attempt 2 5 2 1", "line 6: ball 4 is \"1\", not a colour 2..8 of the mode"},
        {&square, "current",
         "attempt 3 5 2 4 gold 4 silver 0 bronze 0\nattempt 3 5 2 4 gold 4 silver 0 bronze 0\ncurrent",
         "line 7: an attempt after the winning one"},
        {&good, "attempt 2 5 2 2 gold 1 silver 1\n", eightAttempts + "attempt 5 5 5 5 gold 0 silver 0\n",
         "line 14: more attempts than the 8 of mode 1"},
        {&good, "current 3 1 1 1", "current 3 4 5 6",
         "line 7: the current attempt is full, so it would have been rated"},
        {&good, "current 3 1 1 1", "current 3 1 1 9",
         "line 7: ball 4 is \"9\", not a colour 1..8 of the mode (1: an empty hole)"},
        {&good, "current 3 1 1 1", "current 3 1 1", "line 7: an attempt of mode 1 has 4 holes"},
        {&good, "current 3 1 1 1\n", "", "line 7: expected the line \"current\", found \"selected\""},
        {&good, "attempt 2 5 2 2 gold 1 silver 1\n", eightAttempts,
         "line 14: the game has ended: it has no current attempt"},
        {&good, "selected 4", "selected 1", "line 8: the picked colour is 0 (none) or a colour 2..8 of the mode"},
        {&good, "selected 4", "selected 9", "line 8: the picked colour is 0 (none) or a colour 2..8 of the mode"},
        {&good, "coached no", "coached maybe", "line 9: whether the coach was on is yes or no"},
        {&good, "shift 0", "shift 1", "line 10: a 2D board is never slid: its slide is 0"},
        {&square, "shift 0", "shift 1001", "line 9: the board's slide is a number of pixels within -1000..1000"},
        {&square, "shift 0", "shift -1001", "line 9: the board's slide is a number of pixels within -1000..1000"},
        {&good, "shift 0\n", "shift 0\nscore 12\n", "line 11: no line \"score\" belongs here"},
        {&good, "shift 0\n", "", "the line \"shift\" is missing"},
        {&good, "selected 4\ncoached no\n", "coached no\nselected 4\n",
         "line 8: expected the line \"selected\", found \"coached\""},
        {&good, "orbitex saved-game 1", "orbitex saved-game 2", "format version 2, this game reads version 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        SavedGame g;
        std::string reason;
        EXPECT_FALSE(DecodeSavedGame(BytesOf(Edited(*c.file, c.from, c.to)), g, reason));
        // The full text is compared, line number included, so a file refused for a different fault
        // does not pass.
        EXPECT_EQ(reason, c.reason);
        EXPECT_EQ(g.Id, 0u) << "a refused file changes nothing";
    }
    // Both good files are good as they stand.
    for (const std::string* f : {&good, &square}) {
        // The edited files are refused at their first fault, so a mistake further down in a good
        // text could go unseen; here both are read to the end.
        SavedGame g;
        std::string reason;
        EXPECT_TRUE(DecodeSavedGame(BytesOf(*f), g, reason)) << reason;
    }
}

}  // namespace
}  // namespace orbitex
