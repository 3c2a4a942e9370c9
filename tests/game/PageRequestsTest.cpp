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
#include "BuiltTexts.h"

namespace orbitex::test {
namespace {

using enum RequestKind;
using Asks = std::vector<Request>;

// Copies the requests into a vector so that one comparison covers kind, argument, order and
// number: a surplus request or two in the wrong order fail a case just as a missing one does.
Asks AsList(const Requests& r) { return {r.begin(), r.end()}; }

// Input for a tick in which mouse buttons are held down. The pointer stays at one fixed point,
// because PanelButton is told its button by number and the tests have no need to aim. ClickPending
// keeps its default; the menu test further down sets that field itself.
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
    // Beyond the rules above, the rows pin some that are easy to lose. START and SOUND also work
    // on the lowscore page. TIPP needs both a game and the board page, so it asks for nothing on
    // the tips page even while playing. TRAINER needs no game, but is dead on the lowscore page.
    // With both mouse buttons held, SOUND answers twice, left before right, giving +100 and then
    // -100, so the two checks must not exclude each other.
    const struct {
        const char* name;
        int16_t button;
        bool left, right;
        int32_t page;
        bool playing;
        // The expected requests in order; an empty list means the button does nothing there. The
        // second value depends on the kind: the page for ShowPage, a signed step for ChangeVolume,
        // 0 where there is nothing to tell. Order counts where two are asked for: START makes the
        // new game before play starts, and ENTER stores the name before NewGame.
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
        {"TIPP", kSuggestButton, true, false, kBoardPage, kPlaying, {{AskCoach, 0}}},
        {"TIPP with no game in progress", kSuggestButton, true, false, kBoardPage, kNoGame, {}},
        {"TIPP on a page during a game", kSuggestButton, true, false, kTipsPage, kPlaying, {}},
        {"a strip is no button", kTopStripSlot, true, false, kBoardPage, kNoGame, {}},
        {"nothing held", kStartButton, false, false, kBoardPage, kNoGame, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The dialog counts as closed in these cases, yet JA and NEIN still expect their requests:
        // PanelButton does not make them depend on the open dialog.
        const PanelState panel{c.page, false, {}};
        EXPECT_EQ(AsList(PanelButton(c.button, Holding(c.left, c.right), panel, c.playing)), c.asks);
    }
}

// A button looks inactive exactly where no mouse button would make it ask for
// anything; the pages of text stand on the plain ground.
TEST(PanelLooks, AButtonIsInactiveWhereItWouldAskForNothing) {
    // The slots that count as buttons; a strip such as kTopStripSlot is left out. A new button has
    // to be added here too, otherwise its look is not compared with its requests, and marking it
    // inactive trips the last check of the loop.
    const int16_t buttons[] = {kExitButton, kEndeButton, kSpielButton, kHilfeButton,  kWerbungButton,
                               kSoundButton, kStartButton, kNeuButton,  kEnterButton,  kYesButton,
                               kNoButton,    kCoinButton,  kTipsButton, kTricksButton, kCoachButton,
                               kSuggestButton};
    // One bit for each button, at the position of its number, in the same layout as
    // InactiveButtons: button 3 would be the value 8. The shift works on a 32-bit value, so button
    // numbers must stay below 32.
    uint32_t buttonBits = 0;
    for (const int16_t b : buttons) buttonBits |= 1u << b;
    const int32_t pages[] = {kBoardPage, kHelpPage, kLowscorePage, kMakerPage, kTipsPage, kTricksPage};
    // Six pages, game or no game, dialog open or closed: 24 combinations, with 16 buttons looked
    // at in each.
    for (const int32_t page : pages)
        for (const bool playing : {false, true})
            for (const bool dialog : {false, true}) {
                SCOPED_TRACE(testing::Message() << "page " << page << (playing ? ", playing" : "")
                                                << (dialog ? ", dialog" : ""));
                const PanelState panel{page, dialog, {}};
                const PanelLooks looks = LooksOf(panel, playing);
                // Compared in every combination, so the ground may depend on the page alone and
                // not on the game or the dialog.
                EXPECT_EQ(looks.PlainGround, page != kBoardPage);
                for (const int16_t b : buttons) {
                    // Asks PanelButton itself instead of keeping a second table, so the look
                    // cannot drift away from the behaviour. Both mouse buttons are held, so that
                    // an answer to either one counts. The test is for more than 0, not for exactly
                    // 1, since START and SOUND give two requests here.
                    const bool asks = PanelButton(b, Holding(true, true), panel, playing).Count > 0;
                    // The shift brings the button's own bit down to position 0. A set bit means
                    // inactive, hence the reversed expectation: 0 for a button that asks for
                    // something, 1 for one that does not.
                    EXPECT_EQ((looks.InactiveButtons >> b) & 1u, asks ? 0u : 1u) << "button " << b;
                }
                // Masks out the known buttons; what is left would be a mark on a strip or on a
                // number that belongs to no button.
                EXPECT_EQ(looks.InactiveButtons & ~buttonBits, 0u) << "only buttons are marked";
            }
}

// The key table: what each key means by what is shown. A key for a panel
// button presses that button (which then does what it does there, or nothing
// where it is greyed); the board's keys work only while a game is played on
// the board; Alt with any key is the window's.
TEST(KeyCommandTable, EachKeyByPageDialogAndGame) {
    using enum CommandKind;
    // The loop below turns Playing into GameInProgress and the other two into false, so
    // KeyCommands cannot tell Idle from Over. The rows name them apart to say which situation is
    // meant.
    enum State { Idle, Playing, Over };
    // The fields of a KeyPress in order are the key, Ctrl, Alt, Shift and, for Key::Typed, the
    // character. Left out, the modifiers count as not held.
    const KeyPress esc{Key::Escape}, ctrlQ{Key::Q, true}, f1{Key::F1}, ret{Key::Return};
    // A default Command stands for doing nothing. It is expected as the first command for a key
    // without meaning, and as the second where one command is enough.
    const Command none{};
    // A press names the panel button and whether the right mouse button is meant. Ctrl+Down
    // therefore becomes SOUND with the right button, which the first table turns into ChangeVolume
    // -100. Whether a press has an effect is left to PanelButton: Ctrl+E on the idle board still
    // expects the press of ENDE, and PanelButton then asks for nothing.
    const auto press = [](int16_t b, bool right = false) { return Command{PressButton, b, right}; };
    // The placing that follows a colour key. Its fourth field is true, while the plain {Place, 0}
    // expected for Enter and Space leaves that field at its default.
    const auto place = Command{Place, 0, false, true};
    // One key can change its meaning with the context. Left steps to the previous hole in 2D but
    // towards the front in 3D, and Backspace erases a letter on the lowscore page but takes back
    // on the board. The keys that view attempts need a 3D board and a closed dialog but no game,
    // so they also work after one. Typed letters arrive in upper case, in Latin-1 as well: 0xF6
    // becomes 0xD6, which is 0x20 less, just as 'k' becomes 'K'.
    const struct {
        const char* name;
        KeyPress key;
        int32_t page;
        bool dialog;
        State state;
        bool is3D;
        // Two commands are needed by the colour keys: the swatch is picked first, so that the
        // placing after it uses the new colour. Key 0 picks 10 and the key to its right 11.
        Command first, then;
    } cases[] = {
        {"Esc on the board", esc, kBoardPage, false, Playing, false, press(kExitButton), none},
        {"Esc on a page", esc, kTricksPage, false, Idle, false, press(kExitButton), none},
        {"Esc in the dialog: NEIN", esc, kBoardPage, true, Playing, false, press(kNoButton), none},
        {"Esc on the lowscore page (EXIT greyed there)", esc, kLowscorePage, false, Over, false, press(kExitButton), none},
        {"Ctrl+Esc", {Key::Escape, true}, kBoardPage, false, Idle, false, none, none},
        {"Ctrl+Q", ctrlQ, kBoardPage, false, Playing, false, press(kExitButton), none},
        {"Q alone", {Key::Q}, kBoardPage, false, Playing, false, none, none},
        {"F1", f1, kBoardPage, true, Playing, false, press(kHilfeButton), none},
        {"F2 to F5: the page buttons", {Key::F5}, kHelpPage, false, Idle, false, press(kWerbungButton), none},
        {"F6: the keys", {Key::F6}, kBoardPage, false, Playing, false, {ShowPage, kKeysPage}, none},
        {"F6 on the lowscore page", {Key::F6}, kLowscorePage, false, Over, false, none, none},
        {"Alt+F1", {Key::F1, false, true}, kBoardPage, false, Idle, false, none, none},
        {"F11, the window's", {Key::F11}, kBoardPage, false, Playing, false, none, none},
        {"Alt+Enter, the window's", {Key::Return, false, true}, kBoardPage, true, Playing, false, none, none},
        {"Ctrl+N: START", {Key::N, true}, kLowscorePage, false, Over, false, press(kStartButton), none},
        {"Ctrl+E: ENDE", {Key::E, true}, kBoardPage, false, Idle, false, press(kEndeButton), none},
        {"Ctrl+M: sound", {Key::M, true}, kLowscorePage, false, Over, false, {SwitchSound}, none},
        {"Ctrl+Up: louder", {Key::Up, true}, kBoardPage, false, Playing, false, press(kSoundButton), none},
        {"Ctrl+Down: quieter", {Key::Down, true}, kBoardPage, false, Playing, true, press(kSoundButton, true), none},
        {"Ctrl+T: the coach", {Key::T, true}, kHelpPage, false, Playing, false, press(kCoachButton), none},
        {"H: TIPP", {Key::H}, kBoardPage, false, Playing, false, press(kSuggestButton), none},
        {"Ctrl+H", {Key::H, true}, kBoardPage, false, Playing, false, none, none},
        {"Ctrl+3: mode 3", {Key::Digit3, true}, kBoardPage, false, Idle, false, {ChooseMode, 3}, none},
        {"Ctrl+L: the next limit", {Key::L, true}, kTipsPage, false, Over, false, {ChooseLimit, 0}, none},
        // The dialog.
        {"Enter in the dialog: JA", ret, kBoardPage, true, Playing, false, press(kYesButton), none},
        {"J in the dialog", {Key::J}, kBoardPage, true, Idle, false, press(kYesButton), none},
        {"N in the dialog", {Key::N}, kBoardPage, true, Idle, false, press(kNoButton), none},
        {"J without the dialog", {Key::J}, kBoardPage, false, Playing, false, none, none},
        {"? typed in the dialog", {Key::Typed, false, false, false, '?'}, kBoardPage, true, Idle, false, press(kCoinButton), none},
        // The name.
        {"a typed letter on the lowscore page", {Key::Typed, false, false, false, 'k'}, kLowscorePage, false, Over, false, {AddLetter, 'K'}, none},
        {"\xF6 typed", {Key::Typed, false, false, false, 0xF6}, kLowscorePage, false, Over, false, {AddLetter, 0xD6}, none},
        {"a digit typed", {Key::Typed, false, false, false, '4'}, kLowscorePage, false, Over, false, none, none},
        {"a letter typed on the board", {Key::Typed, false, false, false, 'k'}, kBoardPage, false, Playing, false, none, none},
        {"Backspace on the lowscore page", {Key::Backspace}, kLowscorePage, false, Over, false, {EraseLetter}, none},
        {"Delete on the lowscore page: NEU", {Key::Delete}, kLowscorePage, false, Over, false, press(kNeuButton), none},
        {"Enter on the lowscore page: ENTER", ret, kLowscorePage, false, Over, false, press(kEnterButton), none},
        // The board.
        {"1: colour 1 into the focused hole", {Key::Digit1}, kBoardPage, false, Playing, false, {PickSwatch, 1}, place},
        {"Shift+1, as on a layout whose digits need Shift", {Key::Digit1, false, false, true}, kBoardPage, false, Playing, false, {PickSwatch, 1}, place},
        {"0: colour 10", {Key::Digit0}, kBoardPage, false, Playing, true, {PickSwatch, 10}, place},
        {"the key right of 0: colour 11", {Key::DigitMinus}, kBoardPage, false, Playing, false, {PickSwatch, 11}, place},
        {"keypad 7", {Key::Kp7}, kBoardPage, false, Playing, false, {PickSwatch, 7}, place},
        {"1 with no game", {Key::Digit1}, kBoardPage, false, Idle, false, none, none},
        {"1 after the game", {Key::Digit1}, kBoardPage, false, Over, false, none, none},
        {"1 in the dialog", {Key::Digit1}, kBoardPage, true, Playing, false, none, none},
        {"1 on a page during a game", {Key::Digit1}, kHelpPage, false, Playing, false, none, none},
        {"Left in 2D", {Key::Left}, kBoardPage, false, Playing, false, {MoveFocus, kFocusPrevious}, none},
        {"Down in 2D: down the upright attempt", {Key::Down}, kBoardPage, false, Playing, false, {MoveFocus, kFocusNext}, none},
        {"Left in 3D: towards the front", {Key::Left}, kBoardPage, false, Playing, true, {MoveFocus, kFocusShallower}, none},
        {"Up in 3D: higher", {Key::Up}, kBoardPage, false, Playing, true, {MoveFocus, kFocusHigher}, none},
        {"Tab: the next colour", {Key::Tab}, kBoardPage, false, Playing, false, {StepSwatch, 1}, none},
        {"Shift+Tab: the previous colour", {Key::Tab, false, false, true}, kBoardPage, false, Playing, false, {StepSwatch, -1}, none},
        {"keypad minus", {Key::KpMinus}, kBoardPage, false, Playing, true, {StepSwatch, -1}, none},
        {"Enter on the board: place", ret, kBoardPage, false, Playing, false, {Place, 0}, none},
        {"Space: place", {Key::Space}, kBoardPage, false, Playing, true, {Place, 0}, none},
        {"Enter on the idle board", ret, kBoardPage, false, Idle, false, none, none},
        {"Backspace: take back", {Key::Backspace}, kBoardPage, false, Playing, false, {TakeBack}, none},
        {"Ctrl+Z: take back", {Key::Z, true}, kBoardPage, false, Playing, false, {TakeBack}, none},
        {"Delete: empty the focused hole", {Key::Delete}, kBoardPage, false, Playing, false, {EmptyHole, 0}, none},
        {"Page Up in 3D", {Key::PageUp}, kBoardPage, false, Over, true, {ViewAttempt, kViewEarlier}, none},
        {"End in 3D: the current attempt", {Key::End}, kBoardPage, false, Idle, true, {ViewAttempt, kViewCurrent}, none},
        {"Home in 2D", {Key::Home}, kBoardPage, false, Playing, false, none, none},
        {"Page Down in 3D under the dialog", {Key::PageDown}, kBoardPage, true, Playing, true, none, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each row, so nothing carries over. The letters for yes and no keep their
        // defaults, and the dialog rows above rely on these being J and N.
        KeyContext context;
        context.Page = c.page;
        context.DialogOpen = c.dialog;
        context.GameInProgress = c.state == Playing;
        context.Is3D = c.is3D;
        const KeyCommandPair got = KeyCommands(c.key, context);
        EXPECT_EQ(got.First, c.first);
        // The second command is checked for single-command keys too, so a stray follow-up is
        // caught.
        EXPECT_EQ(got.Then, c.then);
    }
}

// The dialog's letters follow the language shown: Y in English.
TEST(KeyCommandTable, TheDialogLettersAreTheLanguagesOwn) {
    const Catalogue english = BuiltTexts("en");
    // An empty Catalogue falls back to the German letters, so J is yes without any texts loaded.
    EXPECT_EQ(YesLetter(Catalogue()), Key::J);
    EXPECT_EQ(NoLetter(Catalogue()), Key::N);
    EXPECT_EQ(YesLetter(english), Key::Y);
    EXPECT_EQ(NoLetter(english), Key::N);
    KeyContext context;
    context.DialogOpen = true;
    // Just the yes letter is replaced. Y must now press JA, and J, valid by default, must fall
    // silent: the language's letter takes the place of the default and is not added to it.
    context.YesKey = YesLetter(english);
    EXPECT_EQ(KeyCommands({Key::Y}, context).First, (Command{CommandKind::PressButton, kYesButton}));
    EXPECT_EQ(KeyCommands({Key::J}, context).First, Command{});
}

// A click on a menu entry asks for the setting and a new idle board, unless it
// is the setting already or a game is in progress; hits are strictly inside.
TEST(ModeMenuRequests, AClickChoosesOnlyAnotherSettingAndOnlyBetweenGames) {
    enum class Game { Idle, Running, Over };
    // The points probe the edges of the menus as well as the entries. At height 60, X 140 hits
    // limit 2 while X 110 hits nothing, although X 110 does hit mode 8 further down. Height 55
    // lies between the rows at 50 and 60 and must belong to neither.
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
    // Starts with mode 1 and limit 1 chosen, which is why clicks on those two entries expect no
    // request. ResetRules below gets the same pair, so settings and rules agree.
    const Settings settings{1, 1, true, 50000};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rules rules;
        ResetRules(rules, 1, 1);
        // A finished game keeps GameRunning set and has GameOver set as well. A game in progress
        // is therefore running and not over; looking at GameRunning alone would refuse the click
        // in the case after a game.
        rules.GameRunning = c.game != Game::Idle;
        rules.GameOver = c.game == Game::Over;
        TickInput in;
        in.MouseX = c.x;
        in.MouseY = c.y;
        // The menus act on a pending click, not on a held button as the panel does; without one,
        // the pointer merely hovers.
        in.ClickPending = c.click;
        const auto glyphs = std::make_unique<GlyphQueue>();
        // The setting is expected ahead of NewGame, so that it is in place when the new board is
        // asked for. The glyph queue is needed for the call, but its contents are not looked at.
        EXPECT_EQ(AsList(ModeMenus(in, settings, rules, Catalogue(), *glyphs)), c.asks);
    }
}

// A won game asks for the lowscore page when it took fewer attempts than the
// row's seventh place, telling it those attempts; the rules stay as they are.
TEST(BoardPageRequests, AWinAsksForTheLowscorePageOnlyWhenItBeatsTheSeventhPlace) {
    // The comparison is strict: 5 attempts against a seventh place of 6 get in, 6 against 6 do
    // not. The lost game has 5 against 99, which would get in easily, so that row fails if the win
    // is not checked.
    const struct {
        const char* name;
        int16_t attempts;
        int32_t seventh;
        bool won;
        Asks asks;
    } cases[] = {
        {"fewer", 5, 6, true, {{BeginNameEntry, 5}}},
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
        // The board is built from freshly reset rules; the marks of a finished game are put on
        // afterwards, in the lost case too, where GameWon alone differs.
        BuildBoard(*objects, *board, rules);
        rules.GameRunning = rules.GameOver = true;
        rules.GameWon = c.won;
        // With 5 attempts this is 6, yet the request must carry 5: BoardPage has to take off the
        // one step that the counter has already moved on.
        rules.CurrentAttempt = static_cast<int16_t>(c.attempts + 1);  // past the winning attempt
        // Fills the whole row belonging to the mode and limit given to ResetRules. With equal
        // scores throughout, the seventh place holds the wanted value and no other place can sway
        // the result.
        for (auto& score : table->LowscoreScores[static_cast<size_t>(LowscoreRow(1, 1))]) score = c.seventh;
        PageOutput out{*objects, *glyphs, *cues};
        const Catalogue german;
        // Input and commands are empty, so whatever is asked for comes from the state of the rules
        // and the table, not from a click or key.
        const Requests asks = BoardPage(TickInput{}, Commands{}, rules, *board, {*table, false, 800, german}, out);
        EXPECT_EQ(AsList(asks), c.asks);
        const bool enters = !c.asks.empty();
        // Asking for the page must not touch the rules: the counter still stands one past the last
        // attempt.
        EXPECT_EQ(rules.CurrentAttempt, c.attempts + 1);
        // The lowscore sound goes with the request: its cue is raised in the same tick when the
        // page is asked for, and stays down for a tie, a worse result or a lost game.
        EXPECT_EQ(cues->Cue[sheets::kCueLowscore].Flag, enters);
    }
}

}  // namespace
}  // namespace orbitex::test
