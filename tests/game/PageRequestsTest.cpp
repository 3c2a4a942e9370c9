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
#include "ui/KeyCommands.h"
#include "ui/ModeMenu.h"

namespace orbitex::test {
namespace {

using enum RequestKind;
using Asks = std::vector<Request>;

// Copies the requests into a vector, whose equality compares length and elements in order. An
// expected list of two requests therefore settles their order as well, and an empty one demands
// that nothing was asked.
Asks AsList(const Requests& r) { return {r.begin(), r.end()}; }

// Input with the mouse buttons held at one unchanging position. The panel tests pass the button to
// PanelButton as a number of its own, so no row has to aim the mouse.
TickInput Holding(bool left, bool right = false) {
    TickInput in;
    in.MouseX = 400;
    in.MouseY = 300;
    in.LeftDown = left;
    in.RightDown = right;
    return in;
}

// Every panel button, by the mouse button held, the page shown and whether a
// game is in progress. The page buttons and EXIT keep the player on the
// lowscore page; NEU and ENTER act only there; ENDE only during a game.
TEST(PanelButtonRequests, FollowTheButtonTheMouseButtonThePageAndTheGame) {
    constexpr bool kPlaying = true, kNoGame = false;
    // Buttons with conditions get rows in which those conditions fail. TIPP, for instance, needs
    // both the board page and a game: one row takes the game away, another the page, and neither
    // may ask.
    const struct {
        const char* name;
        // A slot number, not necessarily that of a button: the row with kTopStripSlot expects
        // silence from a slot that is none.
        int16_t button;
        bool left, right;
        int32_t page;
        bool playing;
        // The complete answer in order. SOUND with both mouse buttons gives 100 and then -100,
        // START asks for NewGame before StartPlay, and ENTER stores the name before the new game
        // is asked for.
        Asks asks;
    } cases[] = {
        {"EXIT", kExitButton, true, false, kBoardPage, kPlaying, {{OpenDialog, 0}}},
        {"EXIT on a page", kExitButton, true, false, kHelpPage, kNoGame, {{OpenDialog, 0}}},
        {"EXIT on the lowscore page", kExitButton, true, false, kLowscorePage, kNoGame, {}},
        {"EXIT with the right button", kExitButton, false, true, kBoardPage, kPlaying, {}},
        {"ENDE", kEndeButton, true, false, kBoardPage, kPlaying, {{GiveUp, 0}}},
        {"ENDE on a page during a game", kEndeButton, true, false, kTipsPage, kPlaying, {{GiveUp, 0}}},
        {"ENDE with no game in progress", kEndeButton, true, false, kBoardPage, kNoGame, {}},
        {"ENDE on the lowscore page", kEndeButton, true, false, kLowscorePage, kNoGame, {}},
        {"SPIEL", kSpielButton, true, false, kHelpPage, kPlaying, {{ShowPage, kBoardPage}}},
        {"HILFE", kHilfeButton, true, false, kBoardPage, kNoGame, {{ShowPage, kHelpPage}}},
        {"HILFE on the lowscore page", kHilfeButton, true, false, kLowscorePage, kNoGame, {}},
        {"WERBUNG", kWerbungButton, true, false, kTipsPage, kPlaying, {{ShowPage, kMakerPage}}},
        {"TIPS", kTipsButton, true, false, kBoardPage, kPlaying, {{ShowPage, kTipsPage}}},
        {"TRICKS", kTricksButton, true, false, kBoardPage, kNoGame, {{ShowPage, kTricksPage}}},
        {"TRICKS on the lowscore page", kTricksButton, true, false, kLowscorePage, kNoGame, {}},
        {"SOUND left", kSoundButton, true, false, kBoardPage, kPlaying, {{ChangeVolume, 100}}},
        {"SOUND right", kSoundButton, false, true, kBoardPage, kNoGame, {{ChangeVolume, -100}}},
        {"SOUND both", kSoundButton, true, true, kLowscorePage, kNoGame, {{ChangeVolume, 100}, {ChangeVolume, -100}}},
        {"START", kStartButton, true, false, kBoardPage, kPlaying, {{NewGame, 0}, {StartPlay, 0}}},
        {"START on the lowscore page", kStartButton, true, false, kLowscorePage, kNoGame, {{NewGame, 0}, {StartPlay, 0}}},
        {"START with the right button", kStartButton, false, true, kBoardPage, kNoGame, {}},
        {"NEU", kNeuButton, true, false, kBoardPage, kPlaying, {}},
        {"NEU on the lowscore page", kNeuButton, true, false, kLowscorePage, kNoGame, {{ClearName, 0}}},
        {"ENTER", kEnterButton, true, false, kHelpPage, kNoGame, {}},
        {"ENTER on the lowscore page", kEnterButton, true, false, kLowscorePage, kNoGame, {{StoreName, 0}, {NewGame, 0}}},
        {"JA", kYesButton, true, false, kBoardPage, kPlaying, {{Quit, 0}}},
        {"NEIN", kNoButton, true, false, kBoardPage, kPlaying, {{CloseDialog, 0}}},
        {"?", kCoinButton, true, false, kBoardPage, kNoGame, {{TossCoin, 0}}},
        {"TRAINER", kCoachButton, true, false, kBoardPage, kNoGame, {{SwitchCoach, 0}}},
        {"TRAINER on a page during a game", kCoachButton, true, false, kHelpPage, kPlaying, {{SwitchCoach, 0}}},
        {"TRAINER on the lowscore page", kCoachButton, true, false, kLowscorePage, kNoGame, {}},
        {"TRAINER with the right button", kCoachButton, false, true, kBoardPage, kPlaying, {}},
        {"TIPP", kSuggestButton, true, false, kBoardPage, kPlaying, {{AskCoach, 1}}},
        {"TIPP with no game in progress", kSuggestButton, true, false, kBoardPage, kNoGame, {}},
        {"TIPP on a page during a game", kSuggestButton, true, false, kTipsPage, kPlaying, {}},
        {"a strip is no button", kTopStripSlot, true, false, kBoardPage, kNoGame, {}},
        {"nothing held", kStartButton, false, false, kBoardPage, kNoGame, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog flag is false in all rows, JA and NEIN included, so Quit and CloseDialog are
        // expected from the button number alone.
        const PanelState panel{c.page, false, {}};
        EXPECT_EQ(AsList(PanelButton(c.button, Holding(c.left, c.right), panel, c.playing)), c.asks);
    }
}

// A button looks inactive exactly where no mouse button would make it ask for
// anything; the pages of text stand on the plain ground.
TEST(PanelLooks, AButtonIsInactiveWhereItWouldAskForNothing) {
    // This list is kept by hand. A button added to the panel has to be added here too, or its
    // looks are not compared with its requests.
    const int16_t buttons[] = {kExitButton, kEndeButton, kSpielButton, kHilfeButton,  kWerbungButton,
                               kSoundButton, kStartButton, kNeuButton,  kEnterButton,  kYesButton,
                               kNoButton,    kCoinButton,  kTipsButton, kTricksButton, kCoachButton,
                               kSuggestButton};
    // One bit for each listed button, at the position of its number. This works only while the
    // numbers stay below 32, the width of the mask.
    uint32_t buttonBits = 0;
    for (const int16_t b : buttons) buttonBits |= 1u << b;
    const int32_t pages[] = {kBoardPage, kHelpPage, kLowscorePage, kMakerPage, kTipsPage, kTricksPage};
    // Six pages, with and without a game, with and without the dialog: 24 states, and all sixteen
    // buttons are compared in each of them.
    for (const int32_t page : pages)
        for (const bool playing : {false, true})
            for (const bool dialog : {false, true}) {
                SCOPED_TRACE(testing::Message() << "page " << page << (playing ? ", playing" : "")
                                                << (dialog ? ", dialog" : ""));
                const PanelState panel{page, dialog, {}};
                const PanelLooks looks = LooksOf(panel, playing);
                // The lowscore page counts as plain ground too; the board page is the single
                // exception.
                EXPECT_EQ(looks.PlainGround, page != kBoardPage);
                for (const int16_t b : buttons) {
                    // Holding both mouse buttons lets one call find an answer to either of them.
                    // SOUND then returns two requests and EXIT one, and both count as active.
                    const bool asks = PanelButton(b, Holding(true, true), panel, playing).Count > 0;
                    // Shifting by the button's number brings its bit to the lowest place, where 1
                    // means inactive. A button that returned a request must show 0 there.
                    EXPECT_EQ((looks.InactiveButtons >> b) & 1u, asks ? 0u : 1u) << "button " << b;
                }
                // With the listed buttons' bits masked out nothing may remain, so a mark on a
                // strip, or on a button absent from the list, is caught here.
                EXPECT_EQ(looks.InactiveButtons & ~buttonBits, 0u) << "only buttons are marked";
            }
}

// Each key the game answers, by what is shown; every other key, or one with
// Alt, asks for nothing.
TEST(KeyRequests, EscCtrlQF1AndHAreExitNeinHilfeAndTipp) {
    // The second value of a KeyPress is Ctrl and the third is Alt, which is why the Alt rows below
    // spell out a false before their true.
    const KeyPress esc{Key::Escape}, ctrlQ{Key::Q, true}, f1{Key::F1};
    // Esc depends on the dialog first and the page second: with the dialog open it closes it even
    // over the lowscore page, without it that page keeps Esc silent. Ctrl+Q differs, as it asks
    // for OpenDialog whether or not the dialog is shown. H asks with 0 where the TIPP button asks
    // with 1.
    const struct {
        const char* name;
        KeyPress key;
        int32_t page;
        bool dialog;
        Asks asks;
    } cases[] = {
        {"Esc on the board", esc, kBoardPage, false, {{OpenDialog, 0}}},
        {"Esc on a page", esc, kTricksPage, false, {{OpenDialog, 0}}},
        {"Esc in the dialog", esc, kBoardPage, true, {{CloseDialog, 0}}},
        {"Esc on the lowscore page", esc, kLowscorePage, false, {}},
        {"Esc in a dialog over the lowscore page", esc, kLowscorePage, true, {{CloseDialog, 0}}},
        {"Ctrl+Esc", {Key::Escape, true}, kBoardPage, false, {}},
        {"Ctrl+Q", ctrlQ, kBoardPage, false, {{OpenDialog, 0}}},
        {"Ctrl+Q in the dialog", ctrlQ, kBoardPage, true, {{OpenDialog, 0}}},
        {"Ctrl+Q on the lowscore page", ctrlQ, kLowscorePage, false, {}},
        {"Q alone", {Key::Q}, kBoardPage, false, {}},
        {"F1", f1, kBoardPage, false, {{ShowPage, kHelpPage}}},
        {"F1 in the dialog", f1, kBoardPage, true, {{ShowPage, kHelpPage}}},
        {"F1 on the lowscore page", f1, kLowscorePage, false, {}},
        {"Alt+F1", {Key::F1, false, true}, kBoardPage, false, {}},
        {"Alt+Esc", {Key::Escape, false, true}, kBoardPage, true, {}},
        {"F11, the window's", {Key::F11}, kBoardPage, false, {}},
        {"Alt+Enter, the window's", {Key::Return, false, true}, kBoardPage, false, {}},
        {"Enter", {Key::Return}, kLowscorePage, false, {}},
        {"H on the board", {Key::H}, kBoardPage, false, {{AskCoach, 0}}},
        {"H in the dialog", {Key::H}, kBoardPage, true, {}},
        {"H on a page", {Key::H}, kHelpPage, false, {}},
        {"H on the lowscore page", {Key::H}, kLowscorePage, false, {}},
        {"Ctrl+H", {Key::H, true}, kBoardPage, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AsList(KeyCommand(c.key, PanelState{c.page, c.dialog, {}})), c.asks);
    }
}

// A click on a menu entry asks for the setting and a new idle board, unless it
// is the setting already or a game is in progress; hits are strictly inside.
TEST(ModeMenuRequests, AClickChoosesOnlyAnotherSettingAndOnlyBetweenGames) {
    // Three states spread over two flags. GameRunning stays set when a game is over, so Idle is
    // false and false, Running true and false, Over true and true.
    enum class Game { Idle, Running, Over };
    // Entries of a column lie 10 pixels apart: mode 1 is hit at Y 50 and mode 3 at Y 70, limit 2
    // at 60 and limit 4 at 80. Y 55 falls on the border between two rows and must hit neither.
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
    // Mode 1 and limit 1 are the current settings, which is why the two rows marked as already
    // chosen expect no request.
    const Settings settings{1, 1, true, 50000};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rules rules;
        // The reset comes before the flags are set, so that it cannot undo what the row asks for.
        ResetRules(rules, 1, 1);
        // The row after a game expects a choice although this flag is true, so the menus cannot go
        // by GameRunning alone; GameOver has to lift the block.
        rules.GameRunning = c.game != Game::Idle;
        rules.GameOver = c.game == Game::Over;
        TickInput in;
        in.MouseX = c.x;
        in.MouseY = c.y;
        // The menus answer a pending click. With the flag false the same position is mere hovering
        // and asks for nothing.
        in.ClickPending = c.click;
        // A new queue for each row, so text queued by one row cannot pile up for the next. What is
        // queued is not checked here.
        const auto glyphs = std::make_unique<GlyphQueue>();
        EXPECT_EQ(AsList(ModeMenus(in, settings, rules, Catalogue(), *glyphs)), c.asks);
    }
}

// A won game asks for the lowscore page when it took fewer attempts than the
// row's seventh place; the page then finds CurrentAttempt holding those attempts.
TEST(BoardPageRequests, AWinAsksForTheLowscorePageOnlyWhenItBeatsTheSeventhPlace) {
    // The comparison is strict: 5 against 6 enters the table, 6 against 6 does not. The lost row
    // has 5 against 99, so only the missing win can keep it out.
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
        // Set before BuildBoard runs, so that the board is built on a table that already ends at
        // slot 25.
        objects->LastSlot = 25;
        BuildBoard(*objects, *board, rules);
        // Won or lost, a finished game has both flags set; GameWon alone tells the two apart.
        rules.GameRunning = rules.GameOver = true;
        rules.GameWon = c.won;
        rules.CurrentAttempt = static_cast<int16_t>(c.attempts + 1);  // past the winning attempt
        // All places of the row get the same score, so the seventh holds the wanted value without
        // the test knowing its index.
        for (auto& score : table->LowscoreScores[static_cast<size_t>(LowscoreRow(1, 1))]) score = c.seventh;
        PageOutput out{*objects, *glyphs, *cues};
        const Catalogue german;
        // The input is left at its defaults, so the request has to come from the finished game and
        // not from a click.
        const Requests asks = BoardPage(TickInput{}, rules, *board, {*table, false, 800, german}, out);
        EXPECT_EQ(AsList(asks), c.asks);
        const bool enters = !c.asks.empty();
        // Entering the table takes the extra one off again: the first row starts at 6 and ends at
        // 5, while the tie starts at 7 and stays there.
        EXPECT_EQ(rules.CurrentAttempt, enters ? c.attempts : c.attempts + 1);
        // The lowscore cue goes with the request: raised when the name entry is asked for, and
        // left alone otherwise.
        EXPECT_EQ(cues->Cue[sheets::kCueLowscore].Flag, enters);
    }
}

}  // namespace
}  // namespace orbitex::test
