// SPDX-License-Identifier: GPL-3.0-or-later
// After the game, played through the mouse and the keys on the headless front
// end: the finished game kept through ENTER and the idle board until the next
// START or another mode or limit; its review reached by the coach's second
// button and by R from every page where F1 works, its rows filled in by the
// review's thread, paged where they do not fit; and the coach's question
// before a hint or the coach costs a game its chance of a lowscore place.

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "GameScenario.h"
#include "game/CoachView.h"
#include "rules/KeptGame.h"
#include "ui/PanelState.h"

namespace orbitex::test {
namespace {

constexpr ScreenPoint kCoachAt{197, 570};
constexpr ScreenPoint kSecondCoachButtonAt{603, 570};  // TIPP in a game, ANALYSE after it
constexpr ScreenPoint kEnterAt{400, 43};

class AfterTheGame : public ::testing::Test, public GameDriver {
public:
    void SetUp() override { Start({}, true); }

    void Key1(Key k, bool ctrl = false) {
        Press(k, ctrl);
        Tick();
    }
    std::vector<int16_t> Wrong() const {
        std::vector<int16_t> wrong;
        for (const int16_t c : SecretCode()) wrong.push_back(c == 2 ? 3 : 2);
        return wrong;
    }
    void Rest(int ticks = 1) {
        MoveTo(400, 590);
        Tick(ticks);
    }
    // Ticks until the review's thread has worked out every row; the bound
    // only keeps a hung worker from hanging the test run.
    void AwaitReview() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        Tick();
        while (G().review.Rows.Done < G().review.Rows.Size || G().review.Rows.Size == 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the review never finished";
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Tick();
        }
    }
    bool QueuedStarting(std::string_view start) const {
        const TextLog& log = game->glyphs.Log;
        for (int32_t i = 0; i < log.CallCount; ++i)
            if (log.TextOf(log.Calls[static_cast<size_t>(i)]).starts_with(start)) return true;
        return false;
    }
};

// How a game ends, and what of it is kept.
struct EndCase {
    const char* name;
    int32_t mode;
    std::function<void(AfterTheGame&)> play;
    GameEnd end;
    int32_t attempts;
    bool lowscorePage;  // the win enters the table: the name comes first
};

class KeptGames : public AfterTheGame, public ::testing::WithParamInterface<EndCase> {};

TEST_P(KeptGames, TheGameStaysThroughEnterAndTheIdleBoardUntilTheNextStart) {
    const EndCase& c = GetParam();
    if (c.mode != 1) {
        ClickAt(ModeEntry(c.mode));
        Tick();
    }
    HoldButton(kStartButton);
    const std::vector<int16_t> code = SecretCode();
    EXPECT_FALSE(G().finished.Kept) << "START leaves nothing to review";
    c.play(*this);
    Rest();
    ASSERT_TRUE(G().finished.Kept);
    const Rules& kept = G().finished.Game;
    EXPECT_EQ(kept.Mode, c.mode);
    EXPECT_EQ(kept.BoardRepeatLimit, 1);
    EXPECT_EQ(EndOf(kept), c.end);
    EXPECT_EQ(RatedAttempts(kept), c.attempts);
    EXPECT_EQ(std::vector<int16_t>(kept.SecretCode.begin() + 1, kept.SecretCode.begin() + 1 + Cells()), code);
    EXPECT_EQ(G().panel.CurrentPage, c.lowscorePage ? kLowscorePage : kBoardPage);
    if (c.lowscorePage) {
        // The name entry comes first: ANALYSE waits, greyed, and R does nothing.
        EXPECT_EQ(G().objects.ObjState[kSuggestButton], kButtonInactive);
        Key1(Key::R);
        EXPECT_EQ(G().panel.CurrentPage, kLowscorePage);
        HoldButton(kEnterAt);
        EXPECT_EQ(G().panel.CurrentPage, kBoardPage);
        EXPECT_FALSE(R().GameRunning) << "ENTER builds the idle board";
    }
    // The idle board, a new one of the same mode: the game is still kept.
    ASSERT_TRUE(G().finished.Kept);
    EXPECT_EQ(RatedAttempts(G().finished.Game), c.attempts);
    Rest();
    EXPECT_TRUE(Queued("ANALYSE")) << "the second coach button offers the review";
    EXPECT_NE(G().objects.ObjState[kSuggestButton], kButtonInactive);
    HoldButton(kSecondCoachButtonAt);
    EXPECT_EQ(G().panel.CurrentPage, kReviewPage);
    HoldButton(kGameButton);
    // A new game takes its place; so does another mode.
    HoldButton(kStartButton);
    EXPECT_FALSE(G().finished.Kept);
    EXPECT_TRUE(Queued("TIPP"));
    Key1(Key::R);
    EXPECT_EQ(G().panel.CurrentPage, kBoardPage);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, KeptGames,
    ::testing::Values(
        EndCase{"a win that enters the table", 1, [](AfterTheGame& d) { d.PlayAttempt(d.SecretCode()); }, GameEnd::Won, 1, true},
        EndCase{"a win too slow for the table", 1,
                [](AfterTheGame& d) {
                    for (int i = 0; i < 7; ++i) d.PlayAttempt(d.Wrong());
                    d.PlayAttempt(d.SecretCode());
                },
                GameEnd::Won, 8, false},
        EndCase{"a loss", 1, [](AfterTheGame& d) { while (!d.R().GameOver) d.PlayAttempt(d.Wrong()); }, GameEnd::Lost, 8, false},
        EndCase{"given up after two", 1,
                [](AfterTheGame& d) {
                    d.PlayAttempt(d.Wrong());
                    d.PlayAttempt(d.Wrong());
                    d.PlaceColour(1, 2);  // half an attempt is not rated
                    d.HoldButton(kEndeButton);
                },
                GameEnd::GivenUp, 2, false},
        EndCase{"given up at once, by keys", 1, [](AfterTheGame& d) { d.Key1(Key::E, true); }, GameEnd::GivenUp, 0, false},
        EndCase{"a 3D win", 6, [](AfterTheGame& d) { d.PlayAttempt(d.SecretCode()); }, GameEnd::Won, 1, true}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(AfterTheGame, AnotherModeOrLimitDropsTheKeptGame) {
    for (const bool limit : {false, true}) {
        SCOPED_TRACE(limit ? "a limit" : "a mode");
        HoldButton(kStartButton);
        HoldButton(kEndeButton);
        ASSERT_TRUE(G().finished.Kept);
        ClickAt(limit ? LimitEntry(3) : ModeEntry(2));
        Tick();
        EXPECT_FALSE(G().finished.Kept);
        EXPECT_EQ(G().review.Serial, 0u);
    }
}

// R works wherever F1 does: on the board, over the dialog (which it closes as
// F1 does), on every page of text; not on the lowscore page.
TEST_F(AfterTheGame, RShowsTheReviewFromEveryPageWhereF1Works) {
    HoldButton(kStartButton);
    PlayAttempt(Wrong());
    HoldButton(kEndeButton);
    const struct {
        const char* name;
        Key to;  // the page R is pressed on: shown first with this key
        bool ctrl;
    } pages[] = {{"the board", Key::F2, false}, {"the help page", Key::F1, false}, {"the tips page", Key::F3, false},
                 {"the tricks page", Key::F4, false}, {"the info page", Key::F5, false}, {"the keys page", Key::F6, false},
                 {"the dialog", Key::Escape, false}, {"the review itself", Key::R, false}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.name);
        Key1(Key::F2);
        Key1(p.to, p.ctrl);
        Key1(Key::R);
        EXPECT_EQ(G().panel.CurrentPage, kReviewPage);
        EXPECT_FALSE(G().panel.DialogOpen);
    }
}

// The rows as the review's thread fills them in, and what they show: the
// board's attempts with their ratings at once, the coach's figures as they
// come; nothing of it touches the table.
TEST_F(AfterTheGame, TheRowsFillInFromTheReviewsThreadAndLeaveTheTableAlone) {
    const LowscoreTable before = G().lowscores;
    HoldButton(kStartButton);
    PlayAttempt(Wrong());
    PlayAttempt(Wrong());
    for (int i = 0; i < 5; ++i) PlayAttempt(Wrong());
    PlayAttempt(SecretCode());
    ASSERT_TRUE(R().GameWon);
    Key1(Key::R);
    ASSERT_EQ(G().panel.CurrentPage, kReviewPage);
    EXPECT_EQ(G().review.Rows.Size, 8);
    ASSERT_NO_FATAL_FAILURE(AwaitReview());
    Tick();
    EXPECT_TRUE(Queued("ANALYSE: GEWONNEN MIT 8 VERSUCHEN", kFontPlain));
    // The first row's count is every code of mode 1 at limit 1.
    EXPECT_TRUE(Queued(std::to_string(7 * 6 * 5 * 4), kFontGreen));
    // The same wrong attempt again told nothing new: it could no longer win.
    EXPECT_TRUE(G().review.Rows.Rows[2].CouldNotBe);
    // Each wrong attempt broke the limit of 1 (a colour twice): none could win.
    EXPECT_TRUE(G().review.Rows.Rows[1].CouldNotBe);
    EXPECT_FALSE(G().review.Rows.Rows[8].CouldNotBe);
    EXPECT_TRUE(QueuedStarting("7 VON 8 VERSUCHEN KONNTEN NICHT MEHR DER CODE SEIN"));
    // The attempts and the coach's choices as small balls, one string each.
    int codes = 0;
    const TextLog& log = G().glyphs.Log;
    for (int32_t i = 0; i < log.CallCount; ++i)
        codes += log.Calls[static_cast<size_t>(i)].Font == kFontMarks && log.Calls[static_cast<size_t>(i)].Length == 4 ? 1 : 0;
    EXPECT_EQ(codes, 2 * 8);
    EXPECT_TRUE(G().lowscores.LowscoreScores == before.LowscoreScores);
    EXPECT_TRUE(G().lowscores.LowscoreNames == before.LowscoreNames);
    EXPECT_FALSE(G().lowscores.SaveFailed);
}

// The longest 3D game takes two lines an attempt and two pages; the keys and
// the arrows turn them.
TEST_F(AfterTheGame, TwentyFourAttemptsOfThe3DBoardArePaged) {
    // The pages stand from the first tick, while the rows are still being
    // worked out; the review's thread stops when the game ends.
    ClickAt(ModeEntry(8));
    Tick();
    HoldButton(kStartButton);
    for (int a = 0; a < 24 && !R().GameOver; ++a) TypeAttempt(std::vector<int16_t>(16, static_cast<int16_t>(2 + a % 10)));
    ASSERT_TRUE(R().GameOver);
    ASSERT_FALSE(R().GameWon);
    Key1(Key::R);
    ASSERT_EQ(G().review.Rows.Size, 24);
    EXPECT_TRUE(Queued("SEITE 1/2"));
    EXPECT_EQ(G().review.FirstRow, 1);
    Key1(Key::PageDown);
    EXPECT_TRUE(Queued("SEITE 2/2"));
    EXPECT_EQ(G().review.FirstRow, 13);
    Key1(Key::PageDown);
    EXPECT_EQ(G().review.FirstRow, 13) << "no page after the last";
    Key1(Key::Home);
    EXPECT_EQ(G().review.FirstRow, 1);
    // The arrow at the right end of the summary line.
    ClickAt({792 - 8 - 4, 455});
    EXPECT_EQ(G().review.FirstRow, 13);
    ClickAt({792 - 48 + 12, 455});
    EXPECT_EQ(G().review.FirstRow, 1);
}

// The coach's question, as a table: what asks, what answers, what cancels.
struct QuestionCase {
    const char* name;
    std::function<void(AfterTheGame&)> before;  // before the game starts (the coach, the table)
    std::function<void(AfterTheGame&)> ask;
    std::function<void(AfterTheGame&)> then;
    bool asked;      // the question shows after `ask`
    bool coached;    // the game is coached at the end
    bool suggested;  // a hint was placed
    int8_t pending = kNoQuestion;  // a question asked by the last press, still waiting
};

void Nothing(AfterTheGame&) {}
void HKey(AfterTheGame& d) { d.Key1(Key::H); }
void HintButton(AfterTheGame& d) { d.HoldButton(kSecondCoachButtonAt); }
void CoachButton(AfterTheGame& d) { d.HoldButton(kCoachAt); }
void CtrlT(AfterTheGame& d) { d.Key1(Key::T, true); }
// A table whose seventh place is one attempt: no game can enter it any more.
void FullTable(AfterTheGame& d) {
    for (auto& s : d.G().lowscores.LowscoreScores[1]) s = 1;
}

class CoachQuestion : public AfterTheGame, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(CoachQuestion, AsksBeforeItCostsAPlaceAndActsOnTheSecondPress) {
    const QuestionCase& c = GetParam();
    G().coach.Lockstep = true;
    c.before(*this);
    HoldButton(kStartButton);
    PlayAttempt(Wrong());
    Rest();
    c.ask(*this);
    Rest();
    EXPECT_EQ(G().coach.Question != kNoQuestion, c.asked);
    EXPECT_EQ(Queued("AUF EINEN LOWSCORE-PLATZ:", kFontPlain), c.asked);
    if (c.asked) {
        EXPECT_FALSE(G().coach.Coached) << "the question costs nothing";
        EXPECT_EQ(R().CellColour[2][1], kEmptyHole);
    }
    c.then(*this);
    Rest(2);
    EXPECT_EQ(G().coach.Coached, c.coached);
    EXPECT_EQ(R().CellColour[2][1] != kEmptyHole, c.suggested);
    EXPECT_EQ(G().coach.Question, c.pending);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CoachQuestion,
    ::testing::Values(
        QuestionCase{"H twice", Nothing, HKey, HKey, true, true, true},
        QuestionCase{"TIPP twice", Nothing, HintButton, HintButton, true, true, true},
        QuestionCase{"H, then TIPP", Nothing, HKey, HintButton, true, true, true},
        QuestionCase{"TRAINER twice", Nothing, CoachButton, CoachButton, true, true, false},
        QuestionCase{"Ctrl+T twice", Nothing, CtrlT, CtrlT, true, true, false},
        QuestionCase{"H, then another key", Nothing, HKey, [](AfterTheGame& d) { d.Key1(Key::Tab); }, true, false, false},
        QuestionCase{"H, then a colour placed", Nothing, HKey, [](AfterTheGame& d) { d.PlaceColour(3, 2); }, true, false, false},
        QuestionCase{"H, then a page", Nothing, HKey, [](AfterTheGame& d) { d.HoldButton(kHelpButton); d.HoldButton(kGameButton); },
                     true, false, false},
        // Another of the two is an answer to the first question, and asks its own.
        QuestionCase{"H, then TRAINER", Nothing, HKey, CoachButton, true, false, false, kAskCoach},
        QuestionCase{"TRAINER, then H", Nothing, CoachButton, HKey, true, false, false, kAskHint},
        QuestionCase{"TRAINER from the help page", Nothing,
                     [](AfterTheGame& d) { d.HoldButton(kHelpButton); d.HoldButton(kCoachAt); }, CoachButton, true, true, false},
        QuestionCase{"a game the coach is on for", CoachButton, HKey, Nothing, false, true, true},
        QuestionCase{"a game that cannot enter the table", FullTable, HKey, Nothing, false, true, true},
        QuestionCase{"the coach on, in a game that cannot enter", FullTable, CoachButton, Nothing, false, true, false}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(AfterTheGame, TheQuestionTakesTheHeadingOfThe3DBoardsChooser) {
    ClickAt(ModeEntry(7));
    Tick();
    HoldButton(kStartButton);
    Rest();
    EXPECT_TRUE(Queued("             VERSUCH-O-MAT"));
    Key1(Key::H);
    EXPECT_FALSE(Queued("             VERSUCH-O-MAT"));
    EXPECT_TRUE(Queued("EIN TIPP NIMMT DEM SPIEL DIE CHANCE", kFontPlain, 400 - 8 - 8 * 35 / 2, 100));
    EXPECT_TRUE(Queued("1"));  // its numbers stay
    Key1(Key::Escape);  // the dialog: an answer too
    EXPECT_EQ(G().coach.Question, kNoQuestion);
}

// TIPP greys while it would do nothing: once the coach's suggestion stands in
// the attempt and its last colour is picked; it acts again when a hole is emptied.
TEST_F(AfterTheGame, TippGreysWhileItWouldDoNothing) {
    G().coach.Lockstep = true;
    HoldButton(kCoachAt);  // before START: the game is coached, nothing is asked
    HoldButton(kStartButton);
    Rest();
    EXPECT_NE(G().objects.ObjState[kSuggestButton], kButtonInactive);
    HoldButton(kSecondCoachButtonAt);
    Rest();
    ASSERT_NE(R().CellColour[1][1], kEmptyHole);
    EXPECT_EQ(G().objects.ObjState[kSuggestButton], kButtonInactive);
    Key1(Key::Backspace);  // the last ball placed taken back
    Rest();
    EXPECT_NE(G().objects.ObjState[kSuggestButton], kButtonInactive);
}

}  // namespace
}  // namespace orbitex::test
