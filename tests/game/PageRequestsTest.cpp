// SPDX-License-Identifier: GPL-3.0-or-later
// Pages as functions: one tick's input and the page's state in, requests out.
// What a request then does is the shell's, and the scenario tests' to show.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/BoardBuilder.h"
#include "game/BoardPage.h"
#include "page/Requests.h"
#include "page/TickInput.h"
#include "rules/Rules.h"
#include "ui/ControlPanel.h"
#include "ui/ModeMenu.h"

namespace orbitex::test {
namespace {

using enum RequestKind;
using Asks = std::vector<Request>;

Asks AsList(const Requests& r) { return {r.begin(), r.end()}; }

TickInput Holding(bool left, bool right = false) {
    TickInput in;
    in.MouseX = 400;
    in.MouseY = 300;
    in.LeftDown = left;
    in.RightDown = right;
    return in;
}

// Every panel button, by the mouse button held and the page shown. The page
// buttons and EXIT keep the player on the lowscore page; NEU and ENTER act
// only there.
TEST(PanelButtonRequests, FollowTheButtonTheMouseButtonAndThePage) {
    const struct {
        const char* name;
        int16_t button;
        bool left, right;
        int32_t page;
        Asks asks;
    } cases[] = {
        {"EXIT", kExitButton, true, false, kBoardPage, {{OpenDialog, 0}}},
        {"EXIT on a page", kExitButton, true, false, kHelpPage, {{OpenDialog, 0}}},
        {"EXIT on the lowscore page", kExitButton, true, false, kLowscorePage, {}},
        {"EXIT with the right button", kExitButton, false, true, kBoardPage, {}},
        {"ENDE", kEndeButton, true, false, kBoardPage, {{GiveUp, 0}}},
        {"ENDE on the lowscore page", kEndeButton, true, false, kLowscorePage, {{GiveUp, 0}}},
        {"SPIEL", kSpielButton, true, false, kHelpPage, {{ShowPage, kBoardPage}}},
        {"HILFE", kHilfeButton, true, false, kBoardPage, {{ShowPage, kHelpPage}}},
        {"HILFE on the lowscore page", kHilfeButton, true, false, kLowscorePage, {}},
        {"WERBUNG", kWerbungButton, true, false, kTipsPage, {{ShowPage, kMakerPage}}},
        {"TIPS", kTipsButton, true, false, kBoardPage, {{ShowPage, kTipsPage}}},
        {"TRICKS", kTricksButton, true, false, kBoardPage, {{ShowPage, kTricksPage}}},
        {"TRICKS on the lowscore page", kTricksButton, true, false, kLowscorePage, {}},
        {"SOUND left", kSoundButton, true, false, kBoardPage, {{ChangeVolume, 100}}},
        {"SOUND right", kSoundButton, false, true, kBoardPage, {{ChangeVolume, -100}}},
        {"SOUND both", kSoundButton, true, true, kLowscorePage, {{ChangeVolume, 100}, {ChangeVolume, -100}}},
        {"START", kStartButton, true, false, kBoardPage, {{NewGame, 0}, {StartPlay, 0}}},
        {"START on the lowscore page", kStartButton, true, false, kLowscorePage, {{NewGame, 0}, {StartPlay, 0}}},
        {"START with the right button", kStartButton, false, true, kBoardPage, {}},
        {"NEU", kNeuButton, true, false, kBoardPage, {}},
        {"NEU on the lowscore page", kNeuButton, true, false, kLowscorePage, {{ClearName, 0}}},
        {"ENTER", kEnterButton, true, false, kHelpPage, {}},
        {"ENTER on the lowscore page", kEnterButton, true, false, kLowscorePage, {{StoreName, 0}, {NewGame, 0}}},
        {"JA", kYesButton, true, false, kBoardPage, {{Quit, 0}}},
        {"NEIN", kNoButton, true, false, kBoardPage, {{CloseDialog, 0}}},
        {"?", kCoinButton, true, false, kBoardPage, {{TossCoin, 0}}},
        {"a strip is no button", kTopStripSlot, true, false, kBoardPage, {}},
        {"nothing held", kStartButton, false, false, kBoardPage, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PanelState panel{c.page, false};
        EXPECT_EQ(AsList(PanelButton(c.button, Holding(c.left, c.right), panel)), c.asks);
    }
}

// A click on a menu entry asks for the setting and a new idle board, unless it
// is the setting already or a game is in progress; hits are strictly inside.
TEST(ModeMenuRequests, AClickChoosesOnlyAnotherSettingAndOnlyBetweenGames) {
    enum class Game { Idle, Running, Over };
    const struct {
        const char* name;
        int32_t x, y;
        bool click;
        Game game;
        Asks asks;
    } cases[] = {
        {"mode 3", 60, 70, true, Game::Idle, {{ChooseMode, 3}, {NewGame, 0}}},
        {"mode 3, only hovered", 60, 70, false, Game::Idle, {}},
        {"mode 1, already chosen", 60, 50, true, Game::Idle, {}},
        {"mode 3 during a game", 60, 70, true, Game::Running, {}},
        {"mode 3 after a game", 60, 70, true, Game::Over, {{ChooseMode, 3}, {NewGame, 0}}},
        {"mode 8", 110, 140, true, Game::Idle, {{ChooseMode, 8}, {NewGame, 0}}},
        {"right of the 2D entries", 110, 60, true, Game::Idle, {}},
        {"between two rows", 60, 55, true, Game::Idle, {}},
        {"limit 2", 140, 60, true, Game::Idle, {{ChooseLimit, 2}, {NewGame, 0}}},
        {"limit 1, already chosen", 140, 50, true, Game::Idle, {}},
        {"limit 4 during a game", 140, 80, true, Game::Running, {}},
    };
    const Settings settings{1, 1, true, 50000};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rules rules;
        ResetRules(rules, 1, 1);
        rules.GameRunning = c.game != Game::Idle;
        rules.GameOver = c.game == Game::Over;
        TickInput in;
        in.MouseX = c.x;
        in.MouseY = c.y;
        in.ClickPending = c.click;
        const auto glyphs = std::make_unique<GlyphQueue>();
        EXPECT_EQ(AsList(ModeMenus(in, settings, rules, *glyphs)), c.asks);
    }
}

// A won game asks for the lowscore page when it took fewer attempts than the
// row's seventh place; the page then finds CurrentAttempt holding those attempts.
TEST(BoardPageRequests, AWinAsksForTheLowscorePageOnlyWhenItBeatsTheSeventhPlace) {
    const struct {
        const char* name;
        int16_t attempts;
        int32_t seventh;
        bool won;
        Asks asks;
    } cases[] = {
        {"fewer", 5, 6, true, {{BeginNameEntry, 0}}},
        {"a tie", 6, 6, true, {}},
        {"more", 7, 6, true, {}},
        {"lost", 5, 99, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto objects = std::make_unique<ObjectTable>();
        auto glyphs = std::make_unique<GlyphQueue>();
        auto cues = std::make_unique<SoundCues>();
        auto board = std::make_unique<BoardState>();
        auto table = std::make_unique<LowscoreTable>();
        Rules rules;
        ResetRules(rules, 1, 1);
        objects->LastSlot = 25;
        BuildBoard(*objects, *board, rules);
        rules.GameRunning = rules.GameOver = true;
        rules.GameWon = c.won;
        rules.CurrentAttempt = static_cast<int16_t>(c.attempts + 1);  // past the winning attempt
        for (auto& score : table->LowscoreScores[static_cast<size_t>(LowscoreRow(1, 1))]) score = c.seventh;
        PageOutput out{*objects, *glyphs, *cues};
        const Requests asks = BoardPage(TickInput{}, rules, *board, {*table, false, 800}, out);
        EXPECT_EQ(AsList(asks), c.asks);
        const bool enters = !c.asks.empty();
        EXPECT_EQ(rules.CurrentAttempt, enters ? c.attempts : c.attempts + 1);
        EXPECT_EQ(cues->Cue[sheets::kCueLowscore].Flag, enters);
    }
}

}  // namespace
}  // namespace orbitex::test
