// SPDX-License-Identifier: GPL-3.0-or-later
// The game played from the keyboard, through the same tick driver and pages as
// the mouse: whole games in every kind of board, the focus and its moves,
// taking balls back, and keys that do nothing where their button does nothing.

#include <algorithm>
#include <string>
#include <vector>

#include "GameScenario.h"
#include "game/AttemptNavigator.h"
#include "ui/PanelState.h"

namespace orbitex::test {
namespace {

// In a folder of its own: a win may store a name, a quit writes the table.
class Keyboard : public ::testing::Test, public GameDriver {
protected:
    void SetUp() override { Start({}, true); }
    // Ctrl+N in `mode` chosen by Ctrl+digit: a running game, attempt 1 current.
    void StartByKeys(int mode) {
        if (R().GameRunning && !R().GameOver) {  // the menus wait for the game to end
            Press(Key::E, true);
            Tick();
        }
        if (mode != G().settings.GameMode) {
            Press(DigitRowKey(mode), true);
            Tick();
        }
        Press(Key::N, true);
        Tick();
        ASSERT_TRUE(R().GameRunning);
        ASSERT_EQ(R().Mode, mode);
    }
    int16_t Colour(int32_t attempt, int32_t hole) const { return R().CellColour[attempt][hole]; }
    // An attempt that cannot win: the code turned by one hole (under the limit
    // of 1 no code is one colour throughout).
    std::vector<int16_t> Wrong() const {
        std::vector<int16_t> w = SecretCode();
        std::rotate(w.begin(), w.begin() + 1, w.end());
        return w;
    }
};

// A whole game by keys alone in a 2D board, in the eleven colours of mode 5
// (the key right of 0 included) and in two 3D boards: a wrong attempt rated
// exactly as the mouse's would be, then the code, a win.
TEST_F(Keyboard, WholeGamesAreWonByKeysInTwoAndThreeDimensions) {
    for (const int mode : {1, 5, 6, 8}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        StartByKeys(mode);
        const std::vector<int16_t> wrong = Wrong();
        TypeAttempt(wrong);
        ASSERT_EQ(R().CurrentAttempt, 2) << "the attempt is rated the tick its last hole is filled";
        EXPECT_TRUE(WaveStarted("weiter.wav"));
        const std::vector<int16_t> code = SecretCode();
        for (int c = 1; c <= Cells(); ++c) EXPECT_EQ(Colour(1, c), wrong[static_cast<size_t>(c - 1)]);
        TypeAttempt(code);
        EXPECT_TRUE(R().GameWon);
        EXPECT_TRUE(R().GameOver);
        EXPECT_EQ(R().CurrentAttempt, 3);
        // Back to an idle board for the next one, as ENTER or a new mode would.
        Tick();
        if (G().panel.CurrentPage == kLowscorePage) {
            Press(Key::Return);
            Tick();
        }
        ASSERT_EQ(G().panel.CurrentPage, kBoardPage);
    }
}

// The keys reach the rules by the very road of the pointer: the same attempts
// played by the mouse and by the keys from the same clock leave the same rules,
// rating by rating, with the same waves.
TEST_F(Keyboard, KeysAndThePointerLeaveTheSameRules) {
    GameDriver mouse;
    mouse.Start({}, true);
    for (const int mode : {2, 7}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        StartByKeys(mode);
        mouse.ClickAt(ModeEntry(mode));
        mouse.HoldButton(kStartButton);
        ASSERT_EQ(mouse.SecretCode(), SecretCode());
        const std::vector<std::vector<int16_t>> attempts = {Wrong(), std::vector<int16_t>(Cells(), 3), SecretCode()};
        for (const auto& a : attempts) {
            TypeAttempt(a);
            mouse.PlayAttempt(a);
            mouse.Tick();
            const int32_t j = R().CurrentAttempt - 1;
            ASSERT_EQ(mouse.R().CurrentAttempt, R().CurrentAttempt);
            for (int c = 1; c <= Cells(); ++c) EXPECT_EQ(mouse.R().CellColour[j][c], R().CellColour[j][c]);
            EXPECT_EQ(mouse.R().GoldCount[j], R().GoldCount[j]);
            EXPECT_EQ(mouse.R().SilverCount[j], R().SilverCount[j]);
            EXPECT_EQ(mouse.R().BronzeCount[j], R().BronzeCount[j]);
        }
        EXPECT_TRUE(R().GameWon);
        EXPECT_TRUE(mouse.R().GameWon);
        Tick();
        mouse.Tick();
        EXPECT_EQ(G().panel.CurrentPage, mouse.G().panel.CurrentPage);
        if (G().panel.CurrentPage == kLowscorePage) {
            Press(Key::Return);
            Tick();
            mouse.HoldButton({400, 43});
        }
    }
}

// The focus goes through the holes in their order and wraps at both ends; in
// 3D the arrows go along the depths and the heights of the square, wrapping in
// each. A digit moves it on to the next empty hole, wrapping to the first.
TEST_F(Keyboard, TheFocusMovesAndWraps) {
    const struct {
        int mode;
        int from;
        Key key;
        int to;
    } cases[] = {
        {1, 1, Key::Right, 2}, {1, 4, Key::Right, 1}, {1, 1, Key::Left, 4},  {1, 3, Key::Up, 2},
        {1, 4, Key::Down, 1},  {6, 1, Key::Right, 2}, {6, 2, Key::Right, 1}, {6, 1, Key::Down, 3},
        {6, 3, Key::Down, 1},  {6, 1, Key::Up, 3},    {8, 1, Key::Left, 4},  {8, 6, Key::Up, 2},
        {8, 2, Key::Up, 14},   {8, 16, Key::Down, 4}, {8, 16, Key::Right, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " from " << c.from << " " << KeyWord(c.key));
        StartByKeys(c.mode);
        B().FocusHole = static_cast<int16_t>(c.from);
        Press(c.key);
        Tick();
        EXPECT_EQ(B().FocusHole, c.to);
        EXPECT_TRUE(B().FocusShown);
        EXPECT_EQ(G().objects.ObjPiece[B().CellSlot[1][c.to]], kFocusMark);
    }
    // Filling holes 3 and 4 first, then 1: the next empty one is 2, not 3.
    StartByKeys(1);
    B().FocusHole = 3;
    for (const Key k : {Key::Digit1, Key::Digit2}) Press(k);
    Tick();
    EXPECT_EQ(B().FocusHole, 1) << "after the last hole the focus wraps to the first empty one";
    Press(Key::Digit3);
    Tick();
    EXPECT_EQ(B().FocusHole, 2);
    EXPECT_EQ(Colour(1, 1), B().SwatchColour[3]);
}

// Backspace takes back the ball placed last and puts the focus on its hole;
// Delete empties the focused hole; neither reaches a rated attempt.
TEST_F(Keyboard, BackspaceAndDeleteTakeBallsBackUntilTheAttemptIsRated) {
    StartByKeys(1);
    Press(Key::Digit1);
    Press(Key::Digit2);
    Press(Key::Digit3);
    Tick();
    ASSERT_EQ(Colour(1, 3), B().SwatchColour[3]);
    Press(Key::Backspace);
    Tick();
    EXPECT_EQ(Colour(1, 3), kEmptyHole);
    EXPECT_EQ(B().FocusHole, 3);
    Press(Key::Z, true);  // Ctrl+Z: the one before
    Tick();
    EXPECT_EQ(Colour(1, 2), kEmptyHole);
    EXPECT_EQ(B().FocusHole, 2);
    Press(Key::Left);
    Press(Key::Delete);
    Tick();
    EXPECT_EQ(Colour(1, 1), kEmptyHole);
    Press(Key::Backspace);
    Press(Key::Delete);
    Tick();
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(Colour(1, c), kEmptyHole) << "nothing left to take";
    // A ball the pointer placed counts too.
    PlaceColour(2, 5);
    Tick();
    Press(Key::Backspace);
    Tick();
    EXPECT_EQ(Colour(1, 2), kEmptyHole);
    // Rated: attempt 1 stays as it was rated.
    TypeAttempt({2, 3, 4, 5});
    ASSERT_EQ(R().CurrentAttempt, 2);
    const auto rated = R().CellColour[1];
    Press(Key::Backspace);
    Press(Key::Delete);
    Tick();
    EXPECT_EQ(R().CellColour[1], rated);
    EXPECT_EQ(B().FocusHole, 1);
}

// Return and Space place the colour picked; Tab, Shift+Tab and the keypad's
// - and + step through the palette, wrapping; a digit past the palette picks
// nothing and places nothing.
TEST_F(Keyboard, ThePaletteByStepsAndAColourPlacedByReturnOrSpace) {
    StartByKeys(1);
    Press(Key::Return);
    Tick();
    EXPECT_EQ(Colour(1, 1), kEmptyHole) << "no colour picked yet";
    Press(Key::Tab);
    Tick();
    EXPECT_EQ(B().SelectedSwatch, 1);
    Press(Key::Tab, false, true);
    Tick();
    EXPECT_EQ(B().SelectedSwatch, 7) << "back past the first to the last";
    Press(Key::KpPlus);
    Press(Key::KpPlus);
    Tick();
    EXPECT_EQ(B().SelectedSwatch, 2);
    Press(Key::Space);
    Tick();
    EXPECT_EQ(Colour(1, 1), B().SwatchColour[2]);
    EXPECT_EQ(B().FocusHole, 2);
    Press(Key::Digit9);  // mode 1 has seven colours
    Tick();
    EXPECT_EQ(B().SelectedSwatch, 2);
    EXPECT_EQ(Colour(1, 2), kEmptyHole);
    EXPECT_EQ(B().FocusHole, 2);
}

// The focus shows once a key is used and hides when the pointer moves; it is
// drawn as its own marking of the focused hole only.
TEST_F(Keyboard, TheFocusShowsWithTheKeysAndGoesWithThePointer) {
    StartByKeys(1);
    EXPECT_FALSE(B().FocusShown);
    Press(Key::Right);
    Tick();
    ASSERT_TRUE(B().FocusShown);
    int marked = 0;
    for (int c = 1; c <= 4; ++c) marked += G().objects.ObjPiece[B().CellSlot[1][c]] == kFocusMark;
    EXPECT_EQ(marked, 1);
    MoveTo(700, 300);
    Tick();
    EXPECT_FALSE(B().FocusShown);
    EXPECT_EQ(G().objects.ObjPiece[B().CellSlot[1][2]], kFramedMark);
}

// Several keys in one tick: a key that fills the attempt has it rated at once,
// and the keys after it go to the next attempt.
TEST_F(Keyboard, KeysBetweenTwoTicksGoOnToTheNextAttempt) {
    StartByKeys(1);
    for (const Key k : {Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4, Key::Digit5, Key::Digit6})
        Press(k);
    Tick();
    EXPECT_EQ(R().CurrentAttempt, 2);
    EXPECT_EQ(Colour(2, 1), B().SwatchColour[5]);
    EXPECT_EQ(Colour(2, 2), B().SwatchColour[6]);
    EXPECT_EQ(B().FocusHole, 3);
}

// H asks the coach; Return then places the colour it picked for the last hole.
TEST_F(Keyboard, AHintByKeyEndsWithReturn) {
    G().coach.Lockstep = true;
    StartByKeys(1);
    // The first H asks what the hint costs, the second takes it.
    Press(Key::H);
    Tick();
    Press(Key::H);
    Tick(2);
    ASSERT_TRUE(G().coach.Coached);
    EXPECT_EQ(B().FocusHole, 4);
    for (int c = 1; c <= 3; ++c) EXPECT_NE(Colour(1, c), kEmptyHole);
    Press(Key::Return);
    Tick();
    EXPECT_EQ(R().CurrentAttempt, 2);
}

// A 3D board's attempts by keys: Page Down and Page Up step from the attempt
// in view, Home brings the first, End the current one; the focused hole is
// always brought into view.
TEST_F(Keyboard, ThreeDAttemptsComeIntoViewAndTheFocusStaysInView) {
    StartByKeys(8);
    const auto firstX = [&](int a) { return G().objects.ObjX[B().CellSlot[a][1]]; };
    Press(Key::PageDown);
    Tick();
    EXPECT_EQ(firstX(2), kJumpTargetX);
    Press(Key::PageDown);
    Press(Key::PageDown);
    Tick();
    EXPECT_EQ(firstX(4), kJumpTargetX);
    Press(Key::PageUp);
    Tick();
    EXPECT_EQ(firstX(3), kJumpTargetX);
    Press(Key::Home);
    Tick();
    EXPECT_EQ(firstX(1), kJumpTargetX);
    // Three attempts further on, the first is far off the screen.
    for (int j = 0; j < 3; ++j) TypeAttempt(std::vector<int16_t>(16, 2));
    ASSERT_EQ(R().CurrentAttempt, 4);
    Press(Key::Home);
    Tick();
    Press(Key::End);
    Tick();
    EXPECT_EQ(firstX(4), kJumpTargetX);
    Press(Key::Home);
    Tick();
    EXPECT_FALSE(B().FocusShown) << "looking at another attempt";
    Press(Key::Right);  // a key for the focused hole brings its attempt back
    Tick();
    const int16_t slot = B().CellSlot[4][B().FocusHole];
    const ObjectTable& t = G().objects;
    EXPECT_GE(t.ObjX[slot] - t.ObjHalfWidth[slot], 0);
    EXPECT_LE(t.ObjX[slot] + t.ObjHalfWidth[slot], 800);
}

// Keys do what their buttons do, and nothing where the button is greyed or
// the page is not theirs.
TEST_F(Keyboard, KeysDoNothingWhereTheirButtonsDoNothing) {
    // No game: ENDE, TIPP and the board's keys are greyed or idle.
    Press(Key::E, true);
    Press(Key::H);
    Press(Key::Digit1);
    Press(Key::Return);
    Tick();
    EXPECT_FALSE(R().GameRunning);
    EXPECT_FALSE(G().settings.CoachOn);
    EXPECT_EQ(R().CellColour[1][1], kEmptyHole);
    // A game on the help page: the board's keys wait for the board.
    StartByKeys(1);
    Press(Key::F1);
    Press(Key::Digit1);
    Press(Key::Digit3, true);  // the menus are locked during a game
    Tick();
    EXPECT_EQ(G().panel.CurrentPage, kHelpPage);
    EXPECT_EQ(R().CellColour[1][1], kEmptyHole);
    EXPECT_EQ(G().settings.GameMode, 1);
    Press(Key::F6);
    Tick();
    EXPECT_EQ(G().panel.CurrentPage, kKeysPage);
    Press(Key::F2);
    Tick();
    EXPECT_EQ(G().panel.CurrentPage, kBoardPage);
    // The dialog: its letters and keys, and nothing of the board under it.
    Press(Key::Escape);
    Press(Key::Digit1);
    Tick();
    EXPECT_TRUE(G().panel.DialogOpen);
    EXPECT_EQ(R().CellColour[1][1], kEmptyHole);
    Press(Key::N);
    Tick();
    EXPECT_FALSE(G().panel.DialogOpen);
    // Ctrl+E gives the game up; now the menus take Ctrl+digit and Ctrl+L.
    Press(Key::E, true);
    Tick();
    EXPECT_TRUE(R().GameOver);
    Press(Key::Digit3, true);
    Press(Key::L, true);
    Tick();
    EXPECT_EQ(G().settings.GameMode, 3);
    EXPECT_EQ(G().settings.RepeatLimit, 2);
    EXPECT_FALSE(R().GameRunning) << "a new choice gives a new idle board";
    // Sound and volume from anywhere, as SOUND and Ctrl+click.
    Press(Key::M, true);
    Tick();
    EXPECT_FALSE(G().settings.SoundOn);
    Press(Key::Down, true);
    Tick();
    EXPECT_EQ(G().settings.SoundVolume, 49900);
    Press(Key::Up, true);
    Press(Key::Up, true);
    Tick();
    EXPECT_EQ(G().settings.SoundVolume, 50000) << "no louder than the SOUND button makes it";
    Press(Key::T, true);
    Tick();
    EXPECT_TRUE(G().settings.CoachOn);
    // J answers the dialog in German: the run ends.
    Press(Key::Q, true);
    Press(Key::J);
    Tick();
    EXPECT_TRUE(G().shell.QuitRequested);
}

// In English the dialog's letter is Y; J means nothing there.
TEST(KeyboardLanguage, TheDialogAnswersInTheLanguageShown) {
    GameDriver d;
    d.Start(BuiltTexts("en"), true);
    d.Press(Key::Escape);
    d.Tick();
    d.Press(Key::J);
    d.Tick();
    EXPECT_TRUE(d.G().panel.DialogOpen);
    EXPECT_FALSE(d.G().shell.QuitRequested);
    d.Press(Key::Y);
    d.Tick();
    EXPECT_TRUE(d.G().shell.QuitRequested);
}

}  // namespace
}  // namespace orbitex::test
