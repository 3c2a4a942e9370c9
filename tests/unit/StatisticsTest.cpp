// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics: the figures a played sequence of games gives, a game
// counted once however often it is stored, the table `--statistics` prints,
// and the file, whose every cut, foreign or self-contradicting form is
// refused with one reason.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KeptFixtures.h"
#include "keep/Statistics.h"
#include "keep/StatisticsFile.h"

namespace orbitex {
namespace {

using test::Bytes;
using test::BytesOf;
using test::Edited;
using test::TextOf;

// Feeds made-up finished games through CountGame into a Statistics, then checks what comes out:
// the rows per mode and limit, the kept recent games, the printed table and the encoded file.
// Games come from Game and pass through Counted or a loop of CountGame, so most expected figures
// can be worked out by hand from a short list. The file tests encode such a state, decode it again
// and compare whole values, or change the text first and expect one exact reason. Each game in a
// sequence needs an identity of its own, since CountGame refuses one it already holds. The order
// of calls is the order of play, on which the streaks and the newest-first list depend.
constexpr int64_t kMay2024 = 1714572185;  // 2024-05-01T14:03:05Z

// The end time is derived from the identity, one minute per id, so later ids end later and the
// dates in the file can be predicted: id 1 ends at 14:04:05 and id 2 at 14:05:05.
FinishedGame Game(uint64_t id, int32_t mode, int32_t limit, GameResult result, int32_t attempts, bool coached = false) {
    // FinishedGame takes attempts before the result, the reverse of this helper's parameters, so
    // keep the swap when adding a field.
    return FinishedGame{id, kMay2024 + int64_t(id) * 60, mode, limit, attempts, result, coached};
}

// Expects every game to be new. A repeated identity in the list fails the calling test here
// instead of quietly giving smaller figures.
Statistics Counted(const std::vector<FinishedGame>& games) {
    Statistics s;
    for (const FinishedGame& g : games) EXPECT_TRUE(CountGame(s, g));
    return s;
}

// Mode 1, limit 1: a few wins with and without the coach, a loss and a game
// given up between them; mode 6, limit 4: one loss; mode 8, limit 2: one win.
std::vector<FinishedGame> Evening() {
    // In mode 1, limit 1 the results run won, won, lost, given up, won, won, won. The first streak
    // of 2 ends at the loss and the last three wins make the streak of 3. The games of modes 6 and
    // 8 fall in between and must not disturb it.
    return {
        Game(1, 1, 1, GameResult::Won, 3),       Game(2, 1, 1, GameResult::Won, 5, true),
        Game(3, 1, 1, GameResult::Lost, 8),      Game(4, 6, 4, GameResult::Lost, 8),
        Game(5, 1, 1, GameResult::GivenUp, 2),   Game(6, 1, 1, GameResult::Won, 4),
        Game(7, 1, 1, GameResult::Won, 4),       Game(8, 8, 2, GameResult::Won, 24, true),
        Game(9, 1, 1, GameResult::Won, 1, true),
    };
}

TEST(Statistics, APlayedSequenceGivesItsFigures) {
    const Statistics s = Counted(Evening());
    const ModeStatistics& r = s.Rows[size_t(StatisticsRow(1, 1))];
    EXPECT_EQ(Played(r), 7);
    EXPECT_EQ(WonAlone(r), 3);
    EXPECT_EQ(WonCoached(r), 2);
    EXPECT_EQ(r.Lost, 1);
    EXPECT_EQ(r.GivenUp, 1);
    // The win arrays are indexed by the attempt count itself, not by one less: the win in 3
    // attempts is at 3 and the two wins in 4 attempts are at 4.
    EXPECT_EQ(r.Wins[3], 1);
    EXPECT_EQ(r.Wins[4], 2);
    EXPECT_EQ(r.CoachedWins[5], 1);
    EXPECT_EQ(r.CoachedWins[1], 1);
    EXPECT_EQ(BestAttempts(r), 3) << "the coach's one-attempt win is apart";
    EXPECT_EQ(AverageHundredths(r), 367) << "(3 + 4 + 4) / 3, rounded";
    EXPECT_EQ(r.Streak, 3) << "wins with the coach are wins";
    EXPECT_EQ(r.LongestStreak, 3);
    EXPECT_EQ(s.Rows[size_t(StatisticsRow(6, 4))].Lost, 1);
    EXPECT_EQ(s.Rows[size_t(StatisticsRow(6, 4))].Streak, 0);
    EXPECT_EQ(s.Rows[size_t(StatisticsRow(8, 2))].CoachedWins[24], 1);
    // Without a win made alone there is no best or average. The functions answer 0 and -1 for
    // that, and the table prints both as "-".
    EXPECT_EQ(BestAttempts(s.Rows[size_t(StatisticsRow(8, 2))]), 0);
    EXPECT_EQ(AverageHundredths(s.Rows[size_t(StatisticsRow(8, 2))]), -1);
    // A fatal check, because front and back below need a list that is not empty. All modes share
    // this one list, so it holds all nine games.
    ASSERT_EQ(s.Recent.size(), 9u);
    EXPECT_EQ(s.Recent.front().Id, 9u) << "newest first";
    EXPECT_EQ(s.Recent.back().Id, 1u);

    EXPECT_EQ(StatisticsTable(s),
              "mode\tlimit\tplayed\twon\twon_coach\tlost\tgiven_up\tbest\taverage\tstreak\tlongest\n"
              "1\t1\t7\t3\t2\t1\t1\t3\t3.67\t3\t3\n"
              "6\t4\t1\t0\t0\t1\t0\t-\t-\t0\t0\n"
              "8\t2\t1\t0\t1\t0\t0\t-\t-\t1\t1\n");
    // Only rows with games are printed, so an empty Statistics gives just the heading.
    EXPECT_EQ(StatisticsTable(Statistics{}),
              "mode\tlimit\tplayed\twon\twon_coach\tlost\tgiven_up\tbest\taverage\tstreak\tlongest\n");
}

TEST(Statistics, StreaksEndWithALossOrAGameGivenUpAndTheLongestStays) {
    using R = GameResult;
    // Each case lists results from oldest to newest. In won, won, given up, won the streak reaches
    // 2, falls to 0 and ends at 1, while the longest stays 2.
    const struct {
        std::vector<R> results;
        int64_t streak, longest;
    } cases[] = {
        {{}, 0, 0},
        {{R::Won}, 1, 1},
        {{R::Won, R::Won, R::Lost}, 0, 2},
        {{R::Won, R::Won, R::GivenUp, R::Won}, 1, 2},
        {{R::Lost, R::Won, R::Won, R::Won, R::Lost, R::Won, R::Won}, 2, 3},
    };
    for (const auto& c : cases) {
        Statistics s;
        uint64_t id = 1;
        // The attempts are chosen to suit the result on a board of 12: 6 for a win, all 12 for a
        // loss, 0 for a game given up. The rising id keeps each game from being taken for a
        // repeat.
        for (const R r : c.results) CountGame(s, Game(id++, 2, 3, r, r == R::Won ? 6 : r == R::Lost ? 12 : 0));
        const ModeStatistics& row = s.Rows[size_t(StatisticsRow(2, 3))];
        EXPECT_EQ(row.Streak, c.streak);
        EXPECT_EQ(row.LongestStreak, c.longest);
    }
}

TEST(Statistics, TheAverageIsRoundedHalfUpToHundredths) {
    // Seven wins in 1 and one in 2 give 9 / 8 = 1.125, which must become 1.13; rounding half to
    // even would give 1.12. Eight attempts over seven wins give 1.142..., which must go down to
    // 1.14.
    const struct {
        std::vector<int32_t> wins;
        int64_t hundredths;
        const char* shown;
    } cases[] = {
        {{1, 2}, 150, "1.50"},
        {{1, 1, 2}, 133, "1.33"},
        {{1, 2, 2}, 167, "1.67"},
        {{7}, 700, "7.00"},
        {{1, 1, 1, 1, 1, 1, 2}, 114, "1.14"},
        {{1, 1, 1, 1, 1, 1, 1, 2}, 113, "1.13"},
        {{2, 2, 2, 2, 2, 2, 2, 1}, 188, "1.88"},
    };
    for (const auto& c : cases) {
        Statistics s;
        uint64_t id = 1;
        for (const int32_t a : c.wins) CountGame(s, Game(id++, 1, 2, GameResult::Won, a));
        EXPECT_EQ(AverageHundredths(s.Rows[size_t(StatisticsRow(1, 2))]), c.hundredths);
        // The tabs on both sides make the search match a whole column, not part of a longer
        // number.
        EXPECT_NE(StatisticsTable(s).find(std::string("\t") + c.shown + "\t"), std::string::npos) << c.shown;
    }
}

TEST(Statistics, AGameIsCountedOnceHoweverOftenItIsStored) {
    Statistics s = Counted(Evening());
    const Statistics before = s;
    // This is game 4, the loss in mode 6, offered again unchanged.
    EXPECT_FALSE(CountGame(s, Evening()[3]));
    // Identity 5 belongs to the game given up in mode 1. Mode, limit and result differ here, yet
    // the game must still be refused.
    FinishedGame sameId = Game(5, 3, 3, GameResult::Won, 2);
    EXPECT_FALSE(CountGame(s, sameId)) << "the identity decides, not the figures";
    // A refused game must leave the rows, the streaks and the recent list exactly as they were.
    EXPECT_EQ(s, before);
}

TEST(Statistics, TheNewestHundredGamesAreKept) {
    Statistics s;
    // Of the ids 1 to 130, the newest hundred are 130 down to 31. The oldest thirty leave the list
    // but stay in the figures.
    for (uint64_t id = 1; id <= 130; ++id) CountGame(s, Game(id, 1, 1, GameResult::Won, 2));
    ASSERT_EQ(s.Recent.size(), size_t(kKeptGames));
    EXPECT_EQ(s.Recent.front().Id, 130u);
    EXPECT_EQ(s.Recent.back().Id, 31u);
    // The row is named by its plain index, so this also fixes mode 1, limit 1 at index 1.
    EXPECT_EQ(s.Rows[1].Wins[2], 130) << "the figures count every game";
}

TEST(Statistics, OnlyAGameABoardCouldHaveEndedWithIsValid) {
    // A win takes from 1 attempt up to the board's whole count, a loss takes exactly that count,
    // and a game given up must have at least one attempt left, so 0 to 7 in mode 1. The date cases
    // build FinishedGame directly because Game would derive a valid date from the id.
    const struct {
        FinishedGame game;
        const char* reason;  // empty: valid
    } cases[] = {
        {Game(1, 1, 1, GameResult::Won, 1), ""},
        {Game(1, 1, 1, GameResult::Won, 8), ""},
        {Game(1, 8, 4, GameResult::Won, 24), ""},
        {Game(1, 1, 1, GameResult::Lost, 8), ""},
        {Game(1, 1, 1, GameResult::GivenUp, 0), ""},
        {Game(1, 1, 1, GameResult::GivenUp, 7), ""},
        {Game(0, 1, 1, GameResult::Won, 3), "a game without an identity"},
        {Game(1, 9, 1, GameResult::Won, 3), "no mode 9"},
        {Game(1, 1, 0, GameResult::Won, 3), "no repetition limit 0"},
        {Game(1, 1, 1, GameResult::Won, 0), "0 attempts cannot win a game of mode 1, which has 8"},
        {Game(1, 1, 1, GameResult::Won, 9), "9 attempts cannot win a game of mode 1, which has 8"},
        {Game(1, 6, 1, GameResult::Lost, 12), "12 attempts cannot lose a game of mode 6, which has 8"},
        {Game(1, 1, 1, GameResult::Lost, 7), "7 attempts cannot lose a game of mode 1, which has 8"},
        {Game(1, 1, 1, GameResult::GivenUp, 8), "8 attempts cannot be given up a game of mode 1, which has 8"},
        {FinishedGame{1, -1, 1, 1, 3, GameResult::Won, false}, "a date out of range"},
        {FinishedGame{1, kLatestEnd + 1, 1, 1, 3, GameResult::Won, false}, "a date out of range"},
    };
    for (const auto& c : cases) {
        std::string reason;
        // One string drives both checks: an empty reason means the game is valid and that nothing
        // may be written to the reason.
        EXPECT_EQ(ValidFinishedGame(c.game, reason), std::string(c.reason).empty()) << c.reason;
        EXPECT_EQ(reason, c.reason);
    }
}

TEST(StatisticsFile, DatesAreUtcInTheIsoFormAndOnlyRealDatesRead) {
    // The dates sit on calendar edges: 2000 is a leap year because 400 divides it, while 2100 is
    // not, so its February ends on the 28th. The first and last entries are the ends of the
    // accepted range.
    const struct {
        int64_t seconds;
        const char* text;
    } dates[] = {
        {0, "1970-01-01T00:00:00Z"},          {951782400, "2000-02-29T00:00:00Z"},  {kMay2024, "2024-05-01T14:03:05Z"},
        {4107542399, "2100-02-28T23:59:59Z"}, {kLatestEnd, "9999-12-31T23:59:59Z"},
    };
    for (const auto& d : dates) {
        EXPECT_EQ(DateText(d.seconds), d.text);
        int64_t back = -1;
        EXPECT_TRUE(ParseDate(d.text, back)) << d.text;
        EXPECT_EQ(back, d.seconds);
    }
    for (const char* bad :
         {"2023-02-29T00:00:00Z", "2100-02-29T00:00:00Z", "2024-04-31T00:00:00Z", "2024-13-01T00:00:00Z",
          "2024-00-10T00:00:00Z", "2024-05-00T00:00:00Z", "2024-05-01T24:00:00Z", "2024-05-01T23:60:00Z",
          "2024-05-01T23:59:60Z", "1969-12-31T23:59:59Z", "2024-05-01T14:03:05", "2024-05-01t14:03:05Z",
          "2024-05-01 14:03:05Z", "24-05-01T14:03:05Z", "2024-5-01T14:03:05Z", "+024-05-01T14:03:05Z",
          "2024-05-01T14:03:05+00:00", ""}) {
        // The start value -1 is no readable date, so finding it afterwards shows that a failed
        // parse leaves the output alone.
        int64_t back = -1;
        EXPECT_FALSE(ParseDate(bad, back)) << bad;
        EXPECT_EQ(back, -1);
    }
}

TEST(StatisticsFile, TheFileIsARowPerModeAndLimitThenTheGamesNewestFirst) {
    Statistics s;
    CountGame(s, Game(1, 1, 1, GameResult::Won, 3));
    CountGame(s, Game(2, 6, 4, GameResult::Lost, 8, true));
    // Fixes the exact text of the file. The numbers after "wins" start at one attempt, so a win in
    // 3 is the third, and there are as many as the mode has attempts. The coached loss adds to
    // "lost" like any other; only its game line tells of the coach.
    EXPECT_EQ(TextOf(EncodeStatistics(s)),
              "orbitex statistics 1\n"
              "# How the player of Orbitex is doing: a row per mode and limit with games, then the last games "
              "counted,\n"
              "# newest first. Each game adds itself under the file's lock; the lines are told in kept-files.md.\n"
              "row mode 1 limit 1 lost 0 given-up 0 streak 1 longest 1 wins 0 0 1 0 0 0 0 0 coached 0 0 0 0 0 0 0 0\n"
              "row mode 6 limit 4 lost 1 given-up 0 streak 0 longest 0 wins 0 0 0 0 0 0 0 0 coached 0 0 0 0 0 0 0 0\n"
              "game id 0000000000000002 ended 2024-05-01T14:05:05Z mode 6 limit 4 result lost attempts 8 coach yes\n"
              "game id 0000000000000001 ended 2024-05-01T14:04:05Z mode 1 limit 1 result won attempts 3 coach no\n"
              "end\n");
}

// Every row of the table with games, each count of a win, the longest
// distributions, the most games kept.
Statistics Full() {
    Statistics s;
    uint64_t id = 1;
    for (int32_t mode = 1; mode <= 8; ++mode) {
        const int32_t board = ModeOf(mode).AttemptCount;
        for (int32_t limit = 1; limit <= 4; ++limit) {
            // The step varies from 1 to 3 with mode and limit, so rows differ. In mode 1, limit 1
            // it is 3, giving wins in 1, 4 and 7, with the 4 coached because it is even. Each mode
            // has a limit whose sum with it divides by 3, where the step is 1 and every attempt
            // count occurs.
            for (int32_t a = 1; a <= board; a += (mode + limit) % 3 + 1)
                CountGame(s, Game(id++, mode, limit, GameResult::Won, a, a % 2 == 0));
            if (limit % 2) CountGame(s, Game(id++, mode, limit, GameResult::Lost, board));
            if (mode % 3 == 0) CountGame(s, Game(id++, mode, limit, GameResult::GivenUp, limit));
        }
    }
    return s;
}

TEST(StatisticsFile, EveryCountedStateReadsBackAsItWas) {
    const Statistics states[] = {Statistics{}, Counted(Evening()), Full()};
    for (const Statistics& s : states) {
        // The target already holds another game, so decoding has to replace the old contents, not
        // add to them.
        Statistics back = Counted({Game(77, 2, 2, GameResult::Won, 2)});
        std::string reason;
        ASSERT_TRUE(DecodeStatistics(EncodeStatistics(s), back, reason)) << reason;
        EXPECT_EQ(back, s);
    }
    ASSERT_EQ(Full().Recent.size(), size_t(kKeptGames));
    // The fullest state built here must leave half of the size limit free.
    EXPECT_LT(EncodeStatistics(Full()).size(), kStatisticsMaxBytes / 2);
    // The figures at their bound.
    Statistics most = Counted(Evening());
    // A reference into most, so the assignments below change the state that is encoded.
    ModeStatistics& r = most.Rows[1];
    r.Lost = r.GivenUp = r.Streak = r.LongestStreak = kMostCount;
    r.Wins.fill(0);
    r.CoachedWins.fill(0);
    // Mode 1 has 8 attempts, so the counts go to indices 1 to 8 and index 0 stays 0. The wins must
    // also cover the huge longest streak, since a streak longer than the wins is refused.
    for (int32_t a = 1; a <= 8; ++a) r.Wins[size_t(a)] = r.CoachedWins[size_t(a)] = kMostCount;
    // The kept games would show a streak of 3 in this row, contradicting kMostCount, and the
    // decoder refuses a streak that does not follow from the newest games.
    most.Recent.clear();
    Statistics back;
    std::string reason;
    ASSERT_TRUE(DecodeStatistics(EncodeStatistics(most), back, reason)) << reason;
    EXPECT_EQ(back, most);
    // Eight counts of wins alone, eight of coached wins, the losses and the games given up make
    // 18. The sum passes the bound of a single count, so it must be held in a wider range than the
    // file allows for one figure.
    EXPECT_EQ(Played(back.Rows[1]), 18 * kMostCount);
}

TEST(StatisticsFile, EveryCutOfTheFileIsRefused) {
    const Bytes whole = EncodeStatistics(Counted(Evening()));
    // Runs from the empty file to the file lacking just its last byte, the newline after "end", so
    // even that one must be missed.
    for (size_t n = 0; n < whole.size(); ++n) {
        Statistics s;
        std::string reason;
        EXPECT_FALSE(DecodeStatistics(std::span(whole).first(n), s, reason)) << "cut to " << n << " bytes";
        EXPECT_EQ(s, Statistics{});
    }
}

TEST(StatisticsFile, RandomBytesAndForeignFilesAreRefused) {
    for (const Bytes& input : test::RandomInputs(400, 600, 37)) {
        Statistics s;
        std::string reason;
        EXPECT_FALSE(DecodeStatistics(input, s, reason));
        EXPECT_FALSE(reason.empty());
    }
    // The first input opens with the game's own name but is another kind of file, the second
    // resembles the printed table, and the third is nothing but zero bytes. All must stop at the
    // same reason, before any line is examined.
    for (const std::string& f : {std::string("orbitex settings 1\nend\n"),
                                 std::string("mode\tlimit\tplayed\n1\t1\t3\n"), std::string(200, '\0')}) {
        Statistics s;
        std::string reason;
        EXPECT_FALSE(DecodeStatistics(BytesOf(f), s, reason));
        EXPECT_EQ(reason, "not a statistics file of this game");
    }
}

TEST(StatisticsFile, FiguresOutOfRangeOrContradictingEachOtherRefuseTheFile) {
    Statistics s;
    CountGame(s, Game(1, 1, 1, GameResult::Won, 3));
    CountGame(s, Game(2, 1, 1, GameResult::Lost, 8));
    CountGame(s, Game(3, 1, 1, GameResult::Won, 2));
    CountGame(s, Game(4, 2, 2, GameResult::GivenUp, 3));
    // Row 1 1: lost 1, streak 1, longest 1, wins at 2 and 3; row 2 2: one game given up.
    const std::string good = TextOf(EncodeStatistics(s));
    const std::string row11 =
        "row mode 1 limit 1 lost 1 given-up 0 streak 1 longest 1 wins 0 1 1 0 0 0 0 0 coached 0 0 0 0 0 0 0 0";
    const std::string row22 =
        "row mode 2 limit 2 lost 0 given-up 1 streak 0 longest 0 wins 0 0 0 0 0 0 0 0 0 0 0 0 coached 0 0 0 0 0 0 0 0 "
        "0 0 0 0";
    const std::string game3 =
        "game id 0000000000000003 ended 2024-05-01T14:06:05Z mode 1 limit 1 result won attempts 2 coach no";
    // The edits below rely on these exact lines, so a changed file format stops the test here with
    // the whole text shown.
    ASSERT_NE(good.find(row11), std::string::npos) << good;
    ASSERT_NE(good.find(row22), std::string::npos) << good;
    ASSERT_NE(good.find(game3), std::string::npos) << good;
    const std::string many = [] {
        Statistics big;
        for (uint64_t id = 1; id <= 100; ++id) CountGame(big, Game(id, 1, 1, GameResult::Won, 2));
        std::string t = TextOf(EncodeStatistics(big));
        return Edited(
            t, "end\n",
            "game id 0000000000000fff ended 2024-05-01T14:06:05Z mode 1 limit 1 result won attempts 2 coach no\nend\n");
    }();
    // An empty "from" means the file is used as it stands, as for the one with too many games.
    struct Case {
        const std::string* file;
        std::string from, to;
        const char* reason;
    };
    // A fault in one line is reported with its number; a contradiction between rows and kept games
    // names the mode and limit instead. With one number dropped from "wins", the word "coached" is
    // read as the eighth count. Marking game 3 as coached makes it a coached win in 2, which its
    // row counts as 0.
    const Case cases[] = {
        {&good, "row mode 1 limit 1 lost 1", "row mode 9 limit 1 lost 1", "line 4: the mode is a number 1..8"},
        {&good, "row mode 1 limit 1 lost 1", "row mode 1 limit 5 lost 1", "line 4: the limit is a number 1..4"},
        {&good, "row mode 1 limit 1 lost 1", "row mode 1 limit 1 lost -1", "line 4: lost is a number 0..999999999999"},
        {&good, "row mode 1 limit 1 lost 1", "row mode 1 limit 1 lost 1000000000000",
         "line 4: lost is a number 0..999999999999"},
        {&good, "row mode 1 limit 1 lost 1", "row mode 1 limit 1 won 1", "line 4: expected \"lost\", found \"won\""},
        {&good, "wins 0 1 1 0 0 0 0 0 coached", "wins 0 1 1 0 0 0 0 coached",
         "line 4: wins in 8 attempts is a number 0..999999999999"},
        {&good, "coached 0 0 0 0 0 0 0 0\nrow mode 2", "coached 0 0 0 0 0 0 0 0 0\nrow mode 2",
         "line 4: more words than the line has"},
        {&good, row11,
         "row mode 1 limit 1 lost 0 given-up 0 streak 0 longest 0 wins 0 0 0 0 0 0 0 0 coached 0 0 0 0 0 0 0 0",
         "line 4: a row without games"},
        {&good, "streak 1 longest 1", "streak 2 longest 1", "line 4: the streak is longer than the longest"},
        {&good, "streak 1 longest 1", "streak 1 longest 3", "line 4: the longest streak is longer than the wins"},
        {&good, "streak 1 longest 1", "streak 0 longest 1",
         "the streak of mode 1 limit 1 does not follow from its newest games"},
        {&good, "wins 0 1 1 0", "wins 0 0 1 0", "the kept games of mode 1 limit 1 are more than its figures count"},
        {&good, "lost 1 given-up 0", "lost 0 given-up 1",
         "the kept games of mode 1 limit 1 are more than its figures count"},
        {&good, row22 + "\n", "", "the kept games of mode 2 limit 2 are more than its figures count"},
        {&good, row11 + "\n" + row22, row22 + "\n" + row11, "line 5: the rows go by mode and limit, each once"},
        {&good, row22, row22 + "\n" + row22, "line 6: the rows go by mode and limit, each once"},
        {&good, game3 + "\n", game3 + "\n" + row22 + "\n", "line 8: a row after the games"},
        {&good, game3, Edited(game3, "id 0000000000000003", "id 0000000000000001"),
         "line 9: a second game with the identity 0000000000000001"},
        {&good, game3, Edited(game3, "id 0000000000000003", "id 000000000000000g"),
         "line 7: the identity is 16 hexadecimal digits, not all 0"},
        {&good, game3, Edited(game3, "2024-05-01T14:06:05Z", "2023-02-29T14:06:05Z"),
         "line 7: the date is written 2024-05-01T14:03:05Z"},
        {&good, game3, Edited(game3, "result won", "result draw"), "line 7: the result is won, lost or given-up"},
        {&good, game3, Edited(game3, "attempts 2", "attempts 9"),
         "line 7: 9 attempts cannot win a game of mode 1, which has 8"},
        {&good, game3, Edited(game3, "attempts 2", "attempts 25"), "line 7: the attempt count is a number 0..24"},
        {&good, game3, Edited(game3, "coach no", "coach"), "line 7: whether the coach was on is missing"},
        {&good, game3, Edited(game3, "coach no", "coach no extra"), "line 7: more words than the line has"},
        {&good, game3, Edited(game3, "coach no", "coach yes"),
         "the kept games of mode 1 limit 1 are more than its figures count"},
        {&good, game3 + "\n", game3 + "\nscore 12\n", "line 8: no line \"score\" belongs in the statistics"},
        {&many, "", "", "line 105: more than 100 games"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        const std::string text = c.from.empty() ? *c.file : Edited(*c.file, c.from, c.to);
        Statistics back;
        std::string reason;
        EXPECT_FALSE(DecodeStatistics(BytesOf(text), back, reason));
        EXPECT_EQ(reason, c.reason);
        // A refused file must not leave half-read rows or games in the output.
        EXPECT_EQ(back, Statistics{});
    }
    Statistics back;
    std::string reason;
    // The unedited text is accepted, so the refusals of its edited forms come from the edits and
    // not from the base file.
    EXPECT_TRUE(DecodeStatistics(BytesOf(good), back, reason)) << reason;
}

}  // namespace
}  // namespace orbitex
