// SPDX-License-Identifier: GPL-3.0-or-later
// The lowscore table in play: a good enough win reaches page 4, is inserted
// at its place, takes a name from the clickable alphabet and is written to
// "groar.dat"; the panel shows the current row on every page.

#include <unistd.h>

#include <cerrno>

#include <filesystem>
#include <fstream>

#include "GameScenario.h"
#include "sheets/PictureSheets.h"
#include "lowscore/LowscoreFile.h"
#include "rules/LowscoreCodec.h"
#include "lowscore/LowscorePage.h"
#include "rules/LowscoreTable.h"
#include "sheets/LowscoreRecord.h"

namespace orbitex::test {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

inline constexpr ScreenPoint kEnterButton{400, 43};
inline constexpr ScreenPoint kNeuButton{480, 43};

// Letter k of the alphabet, in the middle of its box.
ScreenPoint Letter(char c) { return {154 + 20 * (c - 'A'), 370}; }

struct Entry {
    const char* name;
    int32_t score;
};
using Row = std::array<Entry, 7>;

// Mode 1 under limit 1; under limit 2, a row with a score too large to show;
// mode 6 under limit 1.
constexpr int kRow2D = 1;
constexpr int kRowLarge = 2;
constexpr int kRow3D = 21;
constexpr Row kFirstRow = {{{"EINS", 3}, {"ZWEI", 4}, {"DREI", 4}, {"VIER", 5}, {"FUENF", 6}, {"SECHS", 7}, {"SIEBEN", 8}}};
constexpr Row kLargeRow = {{{"KLEIN", 5}, {"MITTEL", 9999999}, {"GROSS", 10000000}, {"RIESIG", 2147483647},
                            {"MINUS", -3}, {"NULL", 0}, {"ZEHN", 10}}};
constexpr Row kRow3DEntries = {{{"A", 2}, {"BB", 3}, {"CCC", 4}, {"DDDD", 5}, {"EEEEE", 6}, {"FFFFFF", 7}, {"GGGGGGG", 8}}};

// A game in a run folder of its own: the real pictures, and a lowscore file
// the test knows and may write.
class Lowscore : public GameScenario {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orbitex-lowscore-game-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
        fs::create_directory_symlink(fs::path(ORBITEX_RUN_DIR) / "res", folder + "/res");
        for (int row = 1; row <= kLowscoreRows; ++row) {
            for (int place = 1; place <= kLowscorePlaces; ++place) {
                start.LowscoreNames[size_t(row)][size_t(place)] = "ORBO";
                start.LowscoreScores[size_t(row)][size_t(place)] = 90 + place;
            }
        }
        Put(kRow2D, kFirstRow);
        Put(kRowLarge, kLargeRow);
        Put(kRow3D, kRow3DEntries);
        startBytes = EncodeLowscores(start);
        std::ofstream(File(), std::ios::binary).write(reinterpret_cast<const char*>(startBytes.data()), std::streamsize(startBytes.size()));

        machine = std::make_unique<HeadlessMachine>(folder, calls);
        machine->SetClock(kClock);
        game = std::make_unique<Game>(*machine);
        CreateGame(*game);
        Tick(11);
        ASSERT_EQ(game->shell.StartUpError, "") << "the test target builds the pictures first";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    void Put(int row, const Row& entries) {
        for (int place = 1; place <= 7; ++place) {
            start.LowscoreNames[size_t(row)][size_t(place)] = entries[size_t(place - 1)].name;
            start.LowscoreScores[size_t(row)][size_t(place)] = entries[size_t(place - 1)].score;
        }
    }
    std::string File() const { return folder + "/groar.dat"; }
    Bytes FileBytes() const {
        std::ifstream in(File(), std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // The table as the file holds it now.
    LowscoreTable FileTable() const {
        LowscoreTable t;
        std::string fault;
        EXPECT_TRUE(DecodeLowscores(FileBytes(), t, fault)) << fault;
        return t;
    }
    LowscoreTable& L() { return game->lowscores; }
    NameEntryState& N() { return game->nameEntry; }
    std::string NameAt(int row, int place) { return L().LowscoreNames[size_t(row)][size_t(place)]; }
    int32_t ScoreAt(int row, int place) { return L().LowscoreScores[size_t(row)][size_t(place)]; }

    // START, then `attempts` - 1 attempts of one colour (never the code under
    // limit 1), then the code. The end steps run in the tick after the winning one.
    void PlayToWin(int attempts) {
        HoldButton(kStartButton);
        const auto code = SecretCode();
        const std::vector<int16_t> wrong(code.size(), 2);
        for (int j = 1; j < attempts; ++j) PlayAttempt(wrong);
        PlayAttempt(code);
        ASSERT_TRUE(R().GameWon);
        ASSERT_EQ(R().CurrentAttempt, attempts + 1);
    }
    void WinAndEnter(int attempts) {
        PlayToWin(attempts);
        Tick();
        ASSERT_EQ(G().panel.CurrentPage, 4);
    }
    void Type(std::string_view letters) {
        for (const char c : letters) ClickAt(Letter(c));
    }

    // Whether the last tick queued `text` at (x, y) in `font` with `alpha`.
    bool QueuedExactly(std::string_view text, int16_t font, int32_t x, int32_t y, int16_t alpha = 0) const {
        const TextLog& log = game->glyphs.Log;
        for (int32_t i = 0; i < log.CallCount; ++i) {
            const TextCall& c = log.Calls[static_cast<size_t>(i)];
            if (log.TextOf(c) == text && c.Font == font && c.X == x && c.Y == y && c.AddAlpha == alpha) return true;
        }
        return false;
    }
    // Any text queued at (x, y) in the last tick.
    bool AnythingAt(int32_t x, int32_t y) const {
        const TextLog& log = game->glyphs.Log;
        for (int32_t i = 0; i < log.CallCount; ++i)
            if (log.Calls[static_cast<size_t>(i)].X == x && log.Calls[static_cast<size_t>(i)].Y == y) return true;
        return false;
    }

    // The system calls of the game's file writes; while `failing`, the rename
    // that puts a new table in place fails as a full or broken disk makes it.
    struct FailingRename : FileCalls {
        bool failing = false;
        int Rename(int folder, const std::string& from, const std::string& to) override {
            if (!failing) return FileCalls::Rename(folder, from, to);
            errno = EIO;
            return -1;
        }
    };

    // Whether the last tick said that the table is not saved.
    bool NotSavedShown() const { return QueuedExactly("LOWSCORE NICHT GESPEICHERT", kFontGreen, 288, 104); }

    FailingRename calls;
    std::string folder;
    LowscoreTable start;
    Bytes startBytes;
};

TEST_F(Lowscore, AWinReachesThePageOnlyWithFewerAttemptsThanTheSeventhPlaceInTheSameTick) {
    // The seventh place of the first row holds 8: mode 1's last attempt.
    const struct {
        int attempts;
        bool enters;
    } cases[] = {{8, false}, {7, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attempts);
        PlayToWin(c.attempts);
        Tick();  // the end steps, and page 4 behind them
        EXPECT_EQ(G().panel.CurrentPage, c.enters ? 4 : 1);
        EXPECT_EQ(N().LowscoreEntered, c.enters);
        EXPECT_EQ(N().LowscoreRank, c.enters ? 7 : 0);
        EXPECT_EQ(Queued(" LOWSCORE ", kFontLargeGreen, 305, 120), c.enters);
        EXPECT_EQ(WaveStarted("tusch.wav"), c.enters);
        EXPECT_EQ(ScoreAt(kRow2D, 7), c.enters ? 7 : 8);
        EXPECT_EQ(NameAt(kRow2D, 7), c.enters ? "-" : "SIEBEN");
        Tick(3);
        EXPECT_EQ(G().panel.CurrentPage, c.enters ? 4 : 1);
        EXPECT_EQ(ScoreAt(kRow2D, 6), 7);  // entered once, not again every frame
        // Nothing was written: the file changes only with a confirmed name.
        EXPECT_EQ(FileBytes(), startBytes);
    }
}

TEST_F(Lowscore, TheGameIsInsertedAtItsPlaceBehindEqualScoresAndTheSeventhDropsOut) {
    const struct {
        int attempts;
        int rank;
        Row after;
        const char* rankLine;  // one attempt is one VERSUCH
    } cases[] = {
        {1, 1, {{{"-", 1}, {"EINS", 3}, {"ZWEI", 4}, {"DREI", 4}, {"VIER", 5}, {"FUENF", 6}, {"SECHS", 7}}},
         "1. PLATZ  1 VERSUCH"},
        {2, 1, {{{"-", 2}, {"EINS", 3}, {"ZWEI", 4}, {"DREI", 4}, {"VIER", 5}, {"FUENF", 6}, {"SECHS", 7}}},
         "1. PLATZ  2 VERSUCHE"},
        {4, 4, {{{"EINS", 3}, {"ZWEI", 4}, {"DREI", 4}, {"-", 4}, {"VIER", 5}, {"FUENF", 6}, {"SECHS", 7}}},
         "4. PLATZ  4 VERSUCHE"},
        {7, 7, {{{"EINS", 3}, {"ZWEI", 4}, {"DREI", 4}, {"VIER", 5}, {"FUENF", 6}, {"SECHS", 7}, {"-", 7}}},
         "7. PLATZ  7 VERSUCHE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attempts);
        // Every case starts from the row as the file holds it.
        L().LowscoreNames = start.LowscoreNames;
        L().LowscoreScores = start.LowscoreScores;
        WinAndEnter(c.attempts);
        EXPECT_EQ(N().LowscoreRank, c.rank);
        for (int place = 1; place <= 7; ++place) {
            EXPECT_EQ(NameAt(kRow2D, place), c.after[size_t(place - 1)].name) << place;
            EXPECT_EQ(ScoreAt(kRow2D, place), c.after[size_t(place - 1)].score) << place;
        }
        EXPECT_TRUE(QueuedExactly(c.rankLine, kFontLargeGreen, 230, 200));
        // The summary shows the new entry in the same tick.
        EXPECT_TRUE(QueuedExactly("-", c.rank == 1 ? kFontGreen : kFontDarkGreen, 650, 65 + 10 * c.rank));
        HoldButton(kStartButton);  // leave the page for the next case
    }
}

TEST(LowscoreInsert, PlacesFollowTheFirstGreaterScoreInAnyRow) {
    const struct {
        const char* what;
        std::array<int32_t, 7> scores;
        int32_t attempts;
        int32_t rank;
    } cases[] = {
        {"best", {3, 4, 5, 6, 7, 8, 9}, 1, 1},
        {"tie at the top goes behind", {3, 3, 3, 6, 7, 8, 9}, 3, 4},
        {"last place", {3, 4, 5, 6, 7, 8, 9}, 8, 7},
        {"equal to the seventh: no place", {3, 4, 5, 6, 7, 8, 9}, 9, 0},
        {"worse than all", {3, 4, 5, 6, 7, 8, 9}, 12, 0},
        {"an unordered row: the first greater place", {9, 2, 9, 2, 9, 2, 9}, 5, 1},
        {"an unordered row, later", {1, 2, 9, 2, 9, 2, 9}, 5, 3},
        {"negative scores are beaten by nothing positive", {-4, -3, -2, -1, 0, 1, 2}, 1, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LowscoreTable t;
        for (int p = 1; p <= 7; ++p) {
            t.LowscoreNames[4][size_t(p)] = std::string(1, char('A' + p - 1));
            t.LowscoreScores[4][size_t(p)] = c.scores[size_t(p - 1)];
        }
        const LowscoreTable before = t;
        EXPECT_EQ(InsertLowscore(t, 4, c.attempts), c.rank);
        for (int p = 1; p <= 7; ++p) {
            const auto i = size_t(p);
            if (c.rank == 0 || p < c.rank) {
                EXPECT_EQ(t.LowscoreNames[4][i], before.LowscoreNames[4][i]) << p;
                EXPECT_EQ(t.LowscoreScores[4][i], before.LowscoreScores[4][i]) << p;
            } else if (p == c.rank) {
                EXPECT_EQ(t.LowscoreNames[4][i], "-");
                EXPECT_EQ(t.LowscoreScores[4][i], c.attempts);
            } else {
                EXPECT_EQ(t.LowscoreNames[4][i], before.LowscoreNames[4][i - 1]) << p;
                EXPECT_EQ(t.LowscoreScores[4][i], before.LowscoreScores[4][i - 1]) << p;
            }
        }
        // Other rows never move.
        EXPECT_EQ(t.LowscoreScores[3], before.LowscoreScores[3]);
        EXPECT_EQ(t.LowscoreScores[5], before.LowscoreScores[5]);
    }
}

TEST_F(Lowscore, ThePageQueuesEveryLineAtItsPlace) {
    WinAndEnter(3);
    MoveTo(700, 300);  // over no letter
    Tick();
    EXPECT_TRUE(QueuedExactly(" LOWSCORE ", kFontLargeGreen, 305, 120));
    // Three attempts beat the 4 of place 2.
    EXPECT_TRUE(QueuedExactly("2. PLATZ  3 VERSUCHE", kFontLargeGreen, 230, 200));
    EXPECT_TRUE(QueuedExactly("BITTE AUF BUCHSTABEN KLICKEN.", kFontLargeGreen, 170, 240));
    EXPECT_TRUE(QueuedExactly("<NEU>  : EINGABE KORRIGIEREN", kFontLargeGreen, 170, 260));
    EXPECT_TRUE(QueuedExactly("<ENTER>: EINGABE BEST\xC4TIGEN", kFontLargeGreen, 170, 280));
    EXPECT_TRUE(QueuedExactly("      _______", kFontLargeGreen, 170, 320, 128));
    EXPECT_TRUE(QueuedExactly("NAME: ", kFontLargeGreen, 170, 320));
    for (int k = 0; k < 26; ++k) EXPECT_TRUE(QueuedExactly(std::string(1, char('A' + k)), kFontLargeGreen, 129 + 20 * k, 360)) << k;
    EXPECT_TRUE(QueuedExactly("GAME OVER", kFontLargeGold, 190, 450));
    // Besides GAME OVER, the status box says that the game was won, and in how many.
    EXPECT_TRUE(QueuedExactly("GEWONNEN: 3 VERSUCHE", kFontLargeIce, 400 - 15 - 15 * 20 / 2, 150));
    // The page's lines come in this order, before the panel's.
    const TextLog& log = G().glyphs.Log;
    std::vector<std::string> order;
    for (int32_t i = 0; i < log.CallCount && order.size() < 36; ++i) order.emplace_back(log.TextOf(log.Calls[size_t(i)]));
    // Only the page runs before the panel: its 35 lines come first.
    ASSERT_EQ(order.size(), 36u);
    const size_t lowscore = 0;
    EXPECT_EQ(order[lowscore], " LOWSCORE ");
    EXPECT_EQ(order[lowscore + 1], "GEWONNEN: 3 VERSUCHE");
    EXPECT_EQ(order[lowscore + 2], "2. PLATZ  3 VERSUCHE");
    EXPECT_EQ(order[lowscore + 6], "      _______");
    EXPECT_EQ(order[lowscore + 7], "NAME: ");
    EXPECT_EQ(order[lowscore + 8], "A");
    EXPECT_EQ(order[lowscore + 33], "Z");
    EXPECT_EQ(order[lowscore + 34], "GAME OVER");
}

// The won line in both languages, for one attempt and for more, centred in
// the status box under the title.
TEST(LowscoreWonLine, SaysTheGameWasWonAndInHowManyAttempts) {
    const struct {
        const char* language;  // nullptr: the German written in the code
        int misses;
        const char* line;
    } cases[] = {
        {nullptr, 0, "GEWONNEN: 1 VERSUCH"},
        {nullptr, 2, "GEWONNEN: 3 VERSUCHE"},
        {"en", 0, "WON IN 1 ATTEMPT"},
        {"en", 2, "WON IN 3 ATTEMPTS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        GameDriver d;
        d.Start(c.language ? BuiltTexts(c.language) : Catalogue{}, true);
        d.HoldButton(kStartButton);
        std::vector<int16_t> wrong;
        for (const int16_t colour : d.SecretCode()) wrong.push_back(colour == 2 ? 3 : 2);
        for (int i = 0; i < c.misses; ++i) d.PlayAttempt(wrong);
        d.PlayAttempt(d.SecretCode());
        d.Tick();
        ASSERT_EQ(d.G().panel.CurrentPage, kLowscorePage);
        const int width = 15 * static_cast<int>(std::string_view(c.line).size());
        EXPECT_TRUE(d.Queued(c.line, kFontLargeIce, 400 - 15 - width / 2, 150));
        // Inside the status box, whose open frame reaches from 204 to 604.
        EXPECT_GE(400 - width / 2, sheets::kTextBoxLeft + 4);
        EXPECT_LE(400 + width / 2, sheets::kTextBoxRight - 4);
    }
}

TEST_F(Lowscore, LettersAreHitStrictlyInsideTheirBoxesAndLightUnderThePointer) {
    WinAndEnter(3);
    const struct {
        int32_t x, y;
        char letter;  // 0: none
    } cases[] = {
        {145, 361, 'A'}, {163, 379, 'A'}, {144, 370, 0},   {164, 370, 0},   {165, 370, 'B'},
        {154, 360, 0},   {154, 380, 0},   {653, 370, 'Z'}, {664, 370, 0},   {403, 370, 'M'},
        {404, 370, 0},   {405, 370, 'N'}, {143, 370, 0},   {154, 359, 0},   {154, 381, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        HoldButton(kNeuButton);
        ASSERT_EQ(N().NameLength, 0);
        MoveTo(c.x, c.y);
        Tick();
        for (int k = 0; k < 26; ++k) {
            const bool lit = c.letter == 'A' + k;
            EXPECT_TRUE(QueuedExactly(std::string(1, char('A' + k)), kFontLargeGreen, 129 + 20 * k, 360, lit ? 128 : 0)) << k;
        }
        ClickAt({c.x, c.y});
        EXPECT_EQ(N().NameEntry, c.letter ? std::string(1, c.letter) : "");
        EXPECT_EQ(N().NameLength, c.letter ? 1 : 0);
    }
}

TEST_F(Lowscore, SevenLettersAtMostNeuClearsThemAndEnterStoresAndWritesTheName) {
    WinAndEnter(2);
    Type("ORBITEXY");  // the eighth is ignored
    EXPECT_EQ(N().NameEntry, "ORBITEX");
    EXPECT_EQ(N().NameLength, 7);
    Tick();
    EXPECT_TRUE(QueuedExactly("NAME: ORBITEX", kFontLargeGreen, 170, 320));
    HoldButton(kNeuButton);
    EXPECT_EQ(N().NameEntry, "");
    EXPECT_EQ(N().NameLength, 0);
    EXPECT_EQ(G().panel.CurrentPage, 4);
    Type("KLAUSIM");
    EXPECT_EQ(N().NameEntry, "KLAUSIM");
    EXPECT_EQ(FileBytes(), startBytes);

    HoldButton(kEnterButton);
    EXPECT_EQ(G().panel.CurrentPage, 1);
    EXPECT_FALSE(R().GameRunning);  // a fresh idle board
    EXPECT_FALSE(R().GameOver);
    EXPECT_EQ(N().LowscoreRank, 0);
    EXPECT_FALSE(N().LowscoreEntered);
    EXPECT_EQ(NameAt(kRow2D, 1), "KLAUSIM");
    EXPECT_EQ(ScoreAt(kRow2D, 1), 2);
    // The whole table is in the file, and nothing else is beside it.
    LowscoreTable expected = start;
    InsertLowscore(expected, kRow2D, 2);
    expected.LowscoreNames[kRow2D][1] = "KLAUSIM";
    EXPECT_EQ(FileBytes(), EncodeLowscores(expected));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);  // res and groar.dat
    EXPECT_TRUE(QueuedExactly("KLAUSIM", kFontGreen, 650, 75));
    EXPECT_TRUE(machine->Reports().empty());
}

// The name by keys: typed letters in either case, umlauts too, up to the
// seventh; Backspace erases the last one (nothing on an empty name), Delete is
// NEU and Return is ENTER. The umlauts land in the file as the game's own
// bytes, and clicks and keys mix in the order they came.
TEST_F(Lowscore, TheNameTypedByKeysIsStoredByteForByte) {
    WinAndEnter(2);
    Press(Key::Backspace);
    Tick();
    EXPECT_EQ(N().NameEntry, "");
    TypeText("k\xF6nig-1!");  // a hyphen, a digit and a sign are no letters of a name
    Tick();
    EXPECT_EQ(N().NameEntry, "K\xD6NIG");
    Press(Key::Delete);
    Tick();
    EXPECT_EQ(N().NameEntry, "");
    TypeText("\xFC\xE4\xF6");
    Tick();
    ClickAt(Letter('B'));
    TypeText("erta");
    Tick();
    EXPECT_EQ(N().NameEntry, "\xDC\xC4\xD6" "BERT");
    EXPECT_EQ(N().NameLength, 7);
    TypeText("X");  // the eighth
    Press(Key::Backspace);
    TypeText("A");
    Tick();
    EXPECT_EQ(N().NameEntry, "\xDC\xC4\xD6" "BERA");
    EXPECT_TRUE(QueuedExactly("NAME: \xDC\xC4\xD6" "BERA", kFontLargeGreen, 170, 320));
    EXPECT_EQ(FileBytes(), startBytes);
    Press(Key::Return);
    Tick();
    EXPECT_EQ(G().panel.CurrentPage, 1);
    LowscoreTable expected = start;
    InsertLowscore(expected, kRow2D, 2);
    expected.LowscoreNames[kRow2D][1] = "\xDC\xC4\xD6" "BERA";
    EXPECT_EQ(FileBytes(), EncodeLowscores(expected));
    EXPECT_EQ(FileTable().LowscoreNames[kRow2D][1], "\xDC\xC4\xD6" "BERA");
}

TEST_F(Lowscore, EnterWithNothingTypedStoresADash) {
    WinAndEnter(5);
    ASSERT_EQ(N().LowscoreRank, 5);
    HoldButton(kEnterButton);
    EXPECT_EQ(N().NameEntry, "-");
    EXPECT_EQ(NameAt(kRow2D, 5), "-");
    EXPECT_EQ(FileTable().LowscoreNames[kRow2D][5], "-");
    EXPECT_EQ(FileTable().LowscoreScores[kRow2D][5], 5);
    EXPECT_TRUE(QueuedExactly("-", kFontDarkGreen, 650, 115));
}

// START and a new mode or limit leave the page without ENTER: the entry stays,
// named "-", in memory and in the summary, and reaches the file with the next
// confirmed name.
TEST_F(Lowscore, LeavingThePageWithoutEnterKeepsTheEntryAsADash) {
    const struct {
        const char* what;
        ScreenPoint where;
        bool click;
    } cases[] = {{"START", kStartButton, false}, {"limit 3", LimitEntry(3), true}, {"mode 2", ModeEntry(2), true}};
    int entries = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to the first row, where each game enters with 2 attempts.
        if (G().settings.GameMode != 1) ClickAt(ModeEntry(1));
        if (G().settings.RepeatLimit != 1) ClickAt(LimitEntry(1));
        WinAndEnter(2);
        Type("WEG");
        if (c.click) {
            ClickAt(c.where);
        } else {
            HoldButton(c.where);
        }
        ++entries;
        EXPECT_EQ(G().panel.CurrentPage, 1);
        EXPECT_EQ(NameAt(kRow2D, 1), "-");
        EXPECT_EQ(ScoreAt(kRow2D, 1), 2);
        EXPECT_EQ(ScoreAt(kRow2D, entries), 2);
        EXPECT_EQ(FileBytes(), startBytes);
    }
    ClickAt(ModeEntry(1));
    ClickAt(LimitEntry(1));
    Tick();
    for (int place = 1; place <= 3; ++place) EXPECT_TRUE(QueuedExactly("-", place == 1 ? kFontGreen : kFontDarkGreen, 650, 65 + 10 * place)) << place;
    // The next confirmed name writes them along.
    WinAndEnter(2);
    Type("NEU");
    HoldButton(kEnterButton);
    // Equal scores go behind: the three games before stand above this one.
    const LowscoreTable file = FileTable();
    for (int place = 1; place <= 3; ++place) EXPECT_EQ(file.LowscoreNames[kRow2D][size_t(place)], "-") << place;
    EXPECT_EQ(file.LowscoreNames[kRow2D][4], "NEU");
    for (int place = 1; place <= 4; ++place) EXPECT_EQ(file.LowscoreScores[kRow2D][size_t(place)], 2) << place;
    EXPECT_EQ(file.LowscoreNames[kRow2D][5], "EINS");
}

TEST_F(Lowscore, ThePagesButtonsAndExitDoNothingThere) {
    WinAndEnter(3);
    for (const ScreenPoint p : {kHelpButton, kGameButton, kExitButton, ScreenPoint{97, 570}, ScreenPoint{753, 520}, ScreenPoint{703, 570}})
        HoldButton(p);
    EXPECT_EQ(G().panel.CurrentPage, 4);
    EXPECT_FALSE(G().panel.DialogOpen);
    EXPECT_EQ(N().LowscoreRank, 2);
}

TEST_F(Lowscore, TheSummaryShowsTheRowOfTheModeAndLimitOnEveryPage) {
    const struct {
        const char* what;
        int mode;
        int row;
        int16_t sizeX;
        const char* size;
        Row entries;
    } cases[] = {
        {"2D", 1, kRow2D, 655, "F\xDCR 4 X 8", kFirstRow},
        {"3D", 6, kRow3D, 635, "F\xDCR 2 X 2 X 8", kRow3DEntries},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (G().settings.GameMode != c.mode) ClickAt(ModeEntry(c.mode));
        for (const ScreenPoint page : {kGameButton, kHelpButton, ScreenPoint{703, 570}}) {
            HoldButton(page);
            EXPECT_TRUE(QueuedExactly("  SIEGER", kFontPlain, 650, 30));
            EXPECT_TRUE(QueuedExactly(c.size, kFontDarkGreen, c.sizeX, 40));
            EXPECT_TRUE(QueuedExactly("FARBWIEDERHOLUNG 1", kFontDarkGreen, 620, 50));
            for (int i = 1; i <= 7; ++i) {
                const int16_t font = i == 1 ? kFontGreen : kFontDarkGreen;
                const int32_t y = 65 + 10 * i;
                const Entry& e = c.entries[size_t(i - 1)];
                EXPECT_TRUE(QueuedExactly(std::to_string(i) + ".", font, 630, y)) << i;
                EXPECT_TRUE(QueuedExactly(e.name, font, 650, y)) << i;
                EXPECT_TRUE(QueuedExactly("      " + std::to_string(e.score), font, 700, y)) << i;
            }
        }
    }
    HoldButton(kGameButton);
}

TEST_F(Lowscore, ScoresStandRightAlignedAndTooLargeOnesAreLeftOut) {
    ClickAt(LimitEntry(2));
    ASSERT_EQ(R().BoardRepeatLimit, 2);
    Tick();
    EXPECT_TRUE(QueuedExactly("FARBWIEDERHOLUNG 2", kFontDarkGreen, 620, 50));
    // KLEIN 5, MITTEL 9999999, GROSS 10000000, RIESIG 2147483647, MINUS -3, NULL 0, ZEHN 10.
    EXPECT_TRUE(QueuedExactly("      5", kFontGreen, 700, 75));
    EXPECT_TRUE(QueuedExactly("9999999", kFontDarkGreen, 700, 85));
    EXPECT_TRUE(QueuedExactly("GROSS", kFontDarkGreen, 650, 95));
    EXPECT_FALSE(AnythingAt(700, 95));
    EXPECT_TRUE(QueuedExactly("RIESIG", kFontDarkGreen, 650, 105));
    EXPECT_FALSE(AnythingAt(700, 105));
    EXPECT_TRUE(QueuedExactly("      -3", kFontDarkGreen, 700, 115));
    EXPECT_TRUE(QueuedExactly("      0", kFontDarkGreen, 700, 125));
    EXPECT_TRUE(QueuedExactly("     10", kFontDarkGreen, 700, 135));
}

TEST(LowscoreScoreText, BlanksShrinkWithEveryDigit) {
    const struct {
        int32_t score;
        const char* text;
    } cases[] = {
        {0, "      0"},        {5, "      5"},        {9, "      9"},       {10, "     10"},
        {99, "     99"},       {100, "    100"},      {9999, "   9999"},    {10000, "  10000"},
        {999999, " 999999"},   {1000000, "1000000"},  {9999999, "9999999"}, {10000000, ""},
        {2147483647, ""},      {-1, "      -1"},      {-2147483647 - 1, "      -2147483648"},
    };
    for (const auto& c : cases) EXPECT_EQ(ScoreText(c.score).View(), c.text) << c.score;
}

// The file cannot be written: the old one stays, the player hears why on
// stderr, the game goes on with the name in memory, and the next confirmed
// name writes both.
TEST_F(Lowscore, AFailedWriteKeepsTheOldFileAndTheGameAndTheNextNameTriesAgain) {
    WinAndEnter(2);
    Type("ERSTER");
    // The folder is taken away and a plain file stands in its place: no
    // temporary file can be made there, even by root.
    const std::string away = folder + ".away";
    fs::rename(folder, away);
    std::ofstream(folder) << "in the way";
    EXPECT_FALSE(NotSavedShown());
    HoldButton(kEnterButton);
    ASSERT_EQ(machine->Reports().size(), 1u);
    const std::string& report = machine->Reports()[0];
    EXPECT_NE(report.find("groar.dat"), std::string::npos) << report;
    EXPECT_NE(report.find("Not a directory"), std::string::npos) << report;
    EXPECT_EQ(G().panel.CurrentPage, 1);
    EXPECT_TRUE(G().shell.TimerEnabled);
    EXPECT_EQ(NameAt(kRow2D, 1), "ERSTER");
    // The summary lists the entry, and the status box says it is not saved,
    // on every page, for as long as it is not.
    EXPECT_TRUE(NotSavedShown());
    HoldButton(kHelpButton);
    EXPECT_TRUE(NotSavedShown());
    HoldButton(kGameButton);
    fs::remove(folder);
    fs::rename(away, folder);
    EXPECT_EQ(FileBytes(), startBytes);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);

    WinAndEnter(3);
    EXPECT_TRUE(NotSavedShown());
    Type("ZWEITER");
    HoldButton(kEnterButton);
    EXPECT_EQ(machine->Reports().size(), 1u);
    EXPECT_FALSE(NotSavedShown());
    const LowscoreTable file = FileTable();
    EXPECT_EQ(file.LowscoreNames[kRow2D][1], "ERSTER");
    EXPECT_EQ(file.LowscoreScores[kRow2D][1], 2);
    EXPECT_EQ(file.LowscoreNames[kRow2D][2], "EINS");
    EXPECT_EQ(file.LowscoreNames[kRow2D][3], "ZWEITER");
    EXPECT_EQ(file.LowscoreScores[kRow2D][3], 3);
}

// The game ends (JA, or the window closed or a signal, which end it through
// CloseGame) with entries the file lacks: a failed ENTER, a name being typed,
// a place left by START. They are written before the end; where that fails
// too, stderr names the file and every entry lost, the last frame says the
// table is not saved, and the run counts as failed.
TEST_F(Lowscore, AQuitWritesWhatTheFileLacksOrSaysWhatIsLost) {
    enum class Before { FailedEnter, Typing, LeftByStart, Nothing };
    enum class End { Yes, Close };
    const struct {
        const char* what;
        Before before;
        const char* typed;
        End end;
        bool failing;            // the write at the end fails too
        const char* stored;      // the name in row 1, place 1 of the file afterwards ("" the file unchanged)
        const char* lost;        // what stderr says is lost
    } cases[] = {
        {"ENTER failed, JA with the fault gone", Before::FailedEnter, "ERSTER", End::Yes, false, "ERSTER", ""},
        {"ENTER failed, JA with the fault there", Before::FailedEnter, "ERSTER", End::Yes, true, "",
         "lost: ERSTER with 2 attempts in row 1"},
        {"ENTER failed, the window closed", Before::FailedEnter, "ERSTER", End::Close, false, "ERSTER", ""},
        {"a name being typed, the window closed", Before::Typing, "AB", End::Close, false, "AB", ""},
        {"nothing typed yet, the window closed", Before::Typing, "", End::Close, false, "-", ""},
        {"a name being typed, the write failing", Before::Typing, "AB", End::Close, true, "",
         "lost: AB with 2 attempts in row 1"},
        {"the page left by START, JA", Before::LeftByStart, "WEG", End::Yes, false, "-", ""},
        {"nothing new, the window closed", Before::Nothing, "", End::Close, true, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c != cases) {  // a fresh game in a fresh folder for each
            TearDown();
            calls.failing = false;
            SetUp();
        }
        if (c.before != Before::Nothing) {
            WinAndEnter(2);
            Type(c.typed);
        }
        if (c.before == Before::FailedEnter) {
            calls.failing = true;
            HoldButton(kEnterButton);
            ASSERT_TRUE(NotSavedShown());
        } else if (c.before == Before::LeftByStart) {
            HoldButton(kStartButton);
        }
        calls.failing = c.failing;
        const size_t reportsBefore = machine->Reports().size();
        if (c.end == End::Yes) {
            HoldButton(kExitButton);
            ASSERT_TRUE(G().panel.DialogOpen);
            MoveTo(kYesButton);
            Down();
            Tick();
        } else {
            CloseGame(G());
        }
        EXPECT_TRUE(G().shell.QuitRequested);
        EXPECT_FALSE(G().shell.TimerEnabled);
        const bool lost = *c.lost != 0;
        EXPECT_EQ(G().lowscores.SaveFailed, lost);
        EXPECT_EQ(NotSavedShown(), lost);
        if (*c.stored == 0) {
            EXPECT_EQ(FileBytes(), startBytes);
        } else {
            EXPECT_EQ(FileTable().LowscoreNames[kRow2D][1], c.stored);
            EXPECT_EQ(FileTable().LowscoreScores[kRow2D][1], 2);
            EXPECT_EQ(FileTable().LowscoreNames[kRow2D][2], "EINS");
        }
        if (lost) {
            ASSERT_EQ(machine->Reports().size(), reportsBefore + 1);
            const std::string& report = machine->Reports().back();
            EXPECT_EQ(report.rfind("groar.dat: cannot write the lowscore table: ", 0), 0u) << report;
            EXPECT_NE(report.find(c.lost), std::string::npos) << report;
        } else {
            EXPECT_EQ(machine->Reports().size(), reportsBefore);
        }
        // The game has ended: closing it again saves nothing twice.
        calls.failing = false;
        const Bytes after = FileBytes();
        CloseGame(G());
        EXPECT_EQ(FileBytes(), after);
    }
}

// Closed before it started (or after a start that failed), the game has
// nothing to save and nothing to show.
TEST_F(Lowscore, ClosingBeforeTheStartDoesNothing) {
    Game early(*machine);
    CreateGame(early);
    for (int i = 0; i < 5; ++i) RunTick(early);
    CloseGame(early);
    EXPECT_FALSE(early.shell.QuitRequested);
    EXPECT_EQ(early.shell.TickCount, 5);
    EXPECT_EQ(FileBytes(), startBytes);
}

}  // namespace
}  // namespace orbitex::test
