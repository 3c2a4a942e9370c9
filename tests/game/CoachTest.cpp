// SPDX-License-Identifier: GPL-3.0-or-later
// The coach in the game, played through the mouse and the key H on the
// headless front end: the count after every rating, a suggestion that the
// player can change and that wins within the board, and a coached win that
// never reaches the lowscore page.

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "GameScenario.h"
#include "coach/CoachBoard.h"
#include "coach/CoachTexts.h"
#include "sheets/WaveSheets.h"

namespace orbitex::test {
namespace {

constexpr ScreenPoint kCoachButtonAt{197, 570};
constexpr ScreenPoint kSuggestButtonAt{603, 570};

class Coach : public GameScenario {
protected:
    void PressKey(Key key) {
        InputEvent e{InputKind::KeyDown, MouseButton::Left, false, static_cast<int16_t>(at.x), static_cast<int16_t>(at.y)};
        e.Key = KeyPress{key, false, false};
        PushInput(*game, e);
        Tick();
    }
    // Ticks until the coach's thread has answered for the board as it stands.
    // The bound only keeps a hung worker from hanging the test run.
    void AwaitAnswer() {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        Tick();
        while (!G().coach.HasAnswer) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the coach never answered";
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Tick();
        }
    }
    // The current attempt's cells as the coach reads a code.
    CoachCode Attempt(int32_t j) const {
        CoachCode code{};
        for (int32_t c = 1; c <= Cells(); ++c) code[static_cast<size_t>(c - 1)] = R().CellColour[j][c];
        return code;
    }
    // Every code of the board that would have given every rating so far.
    std::vector<CoachCode> StillPossible() const {
        const CoachBoard b = BoardOfMode(R().Mode, R().BoardRepeatLimit);
        std::vector<CoachCode> out;
        CoachCode code{};
        for (int32_t c = 0; c < Cells(); ++c) code[static_cast<size_t>(c)] = 2;
        for (;;) {
            if (KeepsLimit(b, code)) {
                bool fits = true;
                for (int32_t j = 1; j < R().CurrentAttempt && fits; ++j) {
                    const RatingCounts r = Rate(KeyOf(b, Attempt(j)), KeyOf(b, code));
                    fits = r.Gold == R().GoldCount[j] && r.Silver == R().SilverCount[j] && r.Bronze == R().BronzeCount[j];
                }
                if (fits) out.push_back(code);
            }
            int32_t c = 0;
            while (c < Cells() && code[static_cast<size_t>(c)] == b.Colours + 1) code[static_cast<size_t>(c++)] = 2;
            if (c == Cells()) return out;
            ++code[static_cast<size_t>(c)];
        }
    }
    // A 2D board shows the count in large digits over its words.
    bool CountShown(size_t n) const {
        namespace t = coach_texts;
        return Queued(std::to_string(n), kFontLargeGreen) && Queued(n == 1 ? t::kOneCodeLeft : t::kCodesLeft);
    }
    void PlayCode() {
        const std::vector<int16_t> code = SecretCode();
        PlayAttempt(code);
        MoveTo(400, 590);
        Tick(2);
    }
};

TEST_F(Coach, CountsAfterEveryRatingAndSuggestsAttemptsThatWinWithinTheBoard) {
    HoldButton(kStartButton);
    ASSERT_TRUE(R().GameRunning);
    // The game could still enter the table: the first press asks, the second switches.
    HoldButton(kCoachButtonAt);
    ASSERT_FALSE(G().settings.CoachOn);
    HoldButton(kCoachButtonAt);
    ASSERT_TRUE(G().settings.CoachOn);
    const std::vector<int16_t> code = SecretCode();

    // One attempt of the player's own, then the coach's until the code is found.
    // The code turned by one place: its colours are all distinct under the
    // limit of 1, so this rates no gold and is no win.
    std::vector<int16_t> own(code.size());
    for (size_t c = 0; c < own.size(); ++c) own[c] = code[(c + 1) % code.size()];
    PlayAttempt(own);
    ASSERT_EQ(R().CurrentAttempt, 2);
    while (!R().GameOver) {
        SCOPED_TRACE(testing::Message() << "attempt " << R().CurrentAttempt);
        ASSERT_NO_FATAL_FAILURE(AwaitAnswer());
        const std::vector<CoachCode> possible = StillPossible();
        EXPECT_TRUE(CountShown(possible.size())) << "expected: " << possible.size();

        const int32_t a = R().CurrentAttempt;
        PressKey(Key::H);
        ASSERT_NO_FATAL_FAILURE(AwaitAnswer());
        // Every hole but the last holds the suggestion; the last one's colour is picked.
        for (int32_t c = 1; c < Cells(); ++c) EXPECT_NE(R().CellColour[a][c], kEmptyHole) << "cell " << c;
        ASSERT_EQ(R().CellColour[a][Cells()], kEmptyHole);
        ASSERT_GT(B().SelectedColour, 0);
        // The suggestion is the coach's answer for this position (a code
        // that can no longer win, where that splits the rest better).
        CoachCode suggestion = Attempt(a);
        suggestion[static_cast<size_t>(Cells() - 1)] = static_cast<int16_t>(B().SelectedColour);
        EXPECT_EQ(suggestion, G().coach.Answer.Suggestion);

        // One touch on the last hole rates it.
        MoveTo(CellOf(a, Cells()));
        Down();
        Tick();
        Up();
        MoveTo(400, 590);
        Tick();
        ASSERT_EQ(R().CurrentAttempt, a + 1);
    }
    EXPECT_TRUE(R().GameWon);
    EXPECT_LE(R().CurrentAttempt - 1, R().AttemptCount);
    Tick();
    EXPECT_EQ(G().panel.CurrentPage, kBoardPage);
    EXPECT_TRUE(Queued(coach_texts::kNoEntry, kFontGreen));
}

// Whenever the coach was on during a game, a win leaves the table alone; a
// game it was never on for enters as before.
TEST_F(Coach, AGameTheCoachWasOnForNeverReachesTheLowscorePage) {
    enum When { kNever, kBeforeStart, kDuringGame, kOnAndOffAgain, kKeyH, kSuggestButton };
    const struct {
        const char* name;
        When when;
        bool enters;
    } cases[] = {
        {"never on", kNever, true},
        {"on before START", kBeforeStart, false},
        {"on during the game", kDuringGame, false},
        {"on and off again", kOnAndOffAgain, false},
        {"a suggestion by H", kKeyH, false},
        {"a suggestion by TIPP", kSuggestButton, false},
        {"never on, after coached games", kNever, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LowscoreTable before = G().lowscores;
        // Away from the lowscore page, where TRAINER does nothing.
        if (G().panel.CurrentPage == kLowscorePage) {
            HoldButton(kStartButton);
            HoldButton(kEndeButton);
        }
        if (G().settings.CoachOn) HoldButton(kCoachButtonAt);
        ASSERT_FALSE(G().settings.CoachOn);
        if (c.when == kBeforeStart) HoldButton(kCoachButtonAt);
        HoldButton(kStartButton);
        ASSERT_TRUE(R().GameRunning);
        // During a game that could still enter the table, the coach first asks
        // and acts on the second press.
        switch (c.when) {
            case kDuringGame:
                HoldButton(kCoachButtonAt);
                HoldButton(kCoachButtonAt);
                break;
            case kOnAndOffAgain:
                HoldButton(kCoachButtonAt);
                HoldButton(kCoachButtonAt);
                HoldButton(kCoachButtonAt);
                EXPECT_FALSE(G().settings.CoachOn);
                break;
            case kKeyH:
                PressKey(Key::H);
                PressKey(Key::H);
                break;
            case kSuggestButton:
                HoldButton(kSuggestButtonAt);
                HoldButton(kSuggestButtonAt);
                break;
            case kNever:
            case kBeforeStart: break;
        }
        PlayCode();
        ASSERT_TRUE(R().GameWon);
        EXPECT_EQ(G().panel.CurrentPage, c.enters ? kLowscorePage : kBoardPage);
        EXPECT_EQ(Queued(coach_texts::kNoEntry), !c.enters);
        if (!c.enters) {
            EXPECT_TRUE(G().lowscores.LowscoreScores == before.LowscoreScores) << "the table changed";
            EXPECT_TRUE(G().lowscores.LowscoreNames == before.LowscoreNames) << "the table changed";
        }
    }
}

// A press on TRAINER switches once, however long it is held; the setting
// stays for the next game, and H does nothing away from the board.
TEST_F(Coach, TrainerSwitchesOncePerPressAndHActsOnlyOnTheBoard) {
    HoldButton(kCoachButtonAt, 6);
    EXPECT_TRUE(G().settings.CoachOn);
    EXPECT_TRUE(Queued(coach_texts::kCoachOn));
    HoldButton(kStartButton);
    EXPECT_TRUE(G().coach.Coached);
    HoldButton(kCoachButtonAt, 6);
    EXPECT_FALSE(G().settings.CoachOn);
    EXPECT_TRUE(Queued(coach_texts::kCoachOff));
    EXPECT_TRUE(G().coach.Coached) << "a game the coach was on for stays coached";

    HoldButton(kStartButton);
    EXPECT_FALSE(G().coach.Coached);
    HoldButton(kHelpButton);
    PressKey(Key::H);
    EXPECT_FALSE(G().settings.CoachOn);
    EXPECT_FALSE(G().coach.Coached);
    EXPECT_EQ(G().panel.CurrentPage, kHelpPage);
}

}  // namespace
}  // namespace orbitex::test
