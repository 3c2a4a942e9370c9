// SPDX-License-Identifier: GPL-3.0-or-later
// The control panel, the menus and the exit dialog, through the mouse alone.

#include "GameScenario.h"

namespace orbitex::test {
namespace {

using Panel = GameScenario;

TEST_F(Panel, LabelsTitleAndCreditAreQueuedEveryTick) {
    const struct {
        const char* text;
        int16_t font, x, y;
    } lines[] = {
        {"EXIT", 1, 561 - 22, 43 - 4},  {"START", 1, 240 - 27, 39},   {"SOUND", 1, 653 - 28, 520 - 9},
        {"50000", 1, 625, 521},         {"TRICKS", 1, 703 - 32, 566}, {"ORBITEX", 2, 334, 535},
        {"2D-SPIELE FARBEN", 7, 26, 35}, {"3D-SPIELE", 7, 26, 105},   {"-4 X  8", 7, 26, 45},
        {"-5 X 12", 6, 26, 55},          {"-1 MAL", 7, 106, 45},      {"-4 MAL", 6, 106, 75},
        {"-2 X 2 X  8", 6, 26, 115},     // the board of mode 6 has 8 attempts
    };
    for (const auto& l : lines) EXPECT_TRUE(Queued(l.text, l.font, l.x, l.y)) << l.text;
    EXPECT_FALSE(Queued("-2 X 2 X 12"));
    // The credit line is centred at X 289 only with 26 characters.
    const TextLog& log = G().glyphs.Log;
    bool credit = false;
    for (int32_t i = 0; i < log.CallCount; ++i) {
        const TextCall& c = log.Calls[static_cast<size_t>(i)];
        if (c.X == 289 && c.Y == 555 && c.Font == 6) credit = log.TextOf(c).size() == 26;
    }
    EXPECT_TRUE(credit);
    // The dialog's labels have no buttons and so stand off the screen's corner.
    EXPECT_TRUE(Queued("JA", 1, -17, -4));
}

TEST_F(Panel, SoundHeldMovesTheVolumeByOneStepPerTickWithinItsBounds) {
    HoldButton(kSoundButton, 5, MouseButton::Left);
    EXPECT_EQ(G().settings.SoundVolume, 50000);
    MoveTo(kSoundButton);
    Down(MouseButton::Right);
    Tick(3);
    EXPECT_EQ(G().settings.SoundVolume, 49700);
    // The label is queued before the buttons act, so it shows the tick's starting value.
    EXPECT_TRUE(Queued("49800", 1, 625, 521));
    Tick(400);
    EXPECT_EQ(G().settings.SoundVolume, 10000);
    Up(MouseButton::Right);
    Down(MouseButton::Left);
    Tick(2);
    EXPECT_EQ(G().settings.SoundVolume, 10200);
    // Both buttons: up then down in each tick.
    Down(MouseButton::Right);
    Tick(4);
    EXPECT_EQ(G().settings.SoundVolume, 10200);
    Up(MouseButton::Left);
    Up(MouseButton::Right);
    // At the top, both buttons leave it one step below.
    G().settings.SoundVolume = 50000;
    Down(MouseButton::Left);
    Down(MouseButton::Right);
    Tick(3);
    EXPECT_EQ(G().settings.SoundVolume, 49900);
    // A right press on another button does nothing, though it shows pressed.
    Up(MouseButton::Left);
    Up(MouseButton::Right);
    MoveTo(kExitButton);
    Down(MouseButton::Right);
    Tick();
    EXPECT_EQ(G().objects.ObjState[5], 3);
    EXPECT_FALSE(G().panel.DialogOpen);
    Up(MouseButton::Right);
}

TEST_F(Panel, MenusAreLockedDuringAGameAndUnlockedAfterEnde) {
    MoveTo(ModeEntry(3));
    Tick();
    EXPECT_TRUE(Queued("-6 X 16", 1, 26, 65));  // lit under the pointer
    HoldButton(kStartButton);
    MoveTo(ModeEntry(3));
    Tick();
    EXPECT_FALSE(Queued("-6 X 16", 1));
    ClickAt(ModeEntry(3));
    ClickAt(LimitEntry(2));
    EXPECT_EQ(G().settings.GameMode, 1);
    EXPECT_EQ(G().settings.RepeatLimit, 1);
    EXPECT_TRUE(R().GameRunning);

    HoldButton(kEndeButton);
    ClickAt(ModeEntry(3));
    // The new board is built in the tick of the click, idle.
    EXPECT_EQ(G().settings.GameMode, 3);
    EXPECT_EQ(R().CodeSize, 6);
    EXPECT_EQ(R().AttemptCount, 16);
    EXPECT_FALSE(R().GameRunning);
    Tick();
    EXPECT_TRUE(Queued("-6 X 16", 7, 26, 65));
    EXPECT_TRUE(Queued("-4 X  8", 6, 26, 45));

    ClickAt(LimitEntry(2));
    EXPECT_EQ(G().settings.RepeatLimit, 2);
    EXPECT_EQ(R().BoardRepeatLimit, 2);
}

TEST_F(Panel, MenuHitsAreStrictAndReselectingBuildsNoBoard) {
    const auto cellsBefore = G().objects.LastSlot;
    // On the border of two rows nothing lights and a click selects nothing.
    MoveTo(60, 55);
    Tick();
    EXPECT_FALSE(Queued("-4 X  8", 1));
    EXPECT_FALSE(Queued("-5 X 12", 1));
    ClickAt({60, 55});
    EXPECT_EQ(G().settings.GameMode, 1);
    // The mode 6..8 rows reach further right than the 2D rows.
    ClickAt({110, 60});
    EXPECT_EQ(G().settings.GameMode, 1);
    ClickAt({110, 130});
    EXPECT_EQ(G().settings.GameMode, 7);

    // Clicking the selected entry keeps the board and its code.
    machine->SetClock(kClock + 5);
    const auto code = SecretCode();
    ClickAt(ModeEntry(7));
    EXPECT_EQ(SecretCode(), code);
    ClickAt(ModeEntry(1));
    EXPECT_EQ(G().objects.LastSlot, cellsBefore);
}

TEST_F(Panel, ChoosingAModeOnAnotherPageShowsTheNewBoard) {
    HoldButton(kHelpButton);
    EXPECT_EQ(G().panel.CurrentPage, 2);
    ClickAt(ModeEntry(2));
    EXPECT_EQ(G().panel.CurrentPage, 1);
    EXPECT_EQ(R().CodeSize, 5);
}

TEST_F(Panel, ExitNeinExitJaEndsTheRunAfterThatTick) {
    HoldButton(kExitButton, 4);  // held: still one dialog
    EXPECT_TRUE(G().panel.DialogOpen);
    for (int slot : {19, 15, 16, 17}) EXPECT_EQ(G().objects.ObjUsed[slot], 1) << slot;
    EXPECT_EQ(G().objects.ObjTag[19], 1);
    EXPECT_TRUE(Queued("WOLLEN SIE WIRKLICH", 2, 240, 230));
    EXPECT_TRUE(Queued("DAS SPIEL VERLASSEN", 2, 240, 250));
    EXPECT_TRUE(Queued("         ?         ", 2, 240, 270));
    EXPECT_TRUE(Queued("JA", 1, 321 - 17, 348 - 4));
    EXPECT_TRUE(Queued("?", 2, 400 - 21, 320 - 9));

    HoldButton(kNoButton);
    EXPECT_FALSE(G().panel.DialogOpen);
    for (int slot : {19, 15, 16, 17}) EXPECT_EQ(G().objects.ObjUsed[slot], 0) << slot;
    EXPECT_FALSE(Queued("WOLLEN SIE WIRKLICH"));
    EXPECT_FALSE(G().shell.QuitRequested);

    HoldButton(kExitButton);
    EXPECT_TRUE(G().panel.DialogOpen);
    MoveTo(kYesButton);
    Down();
    const int presented = machine->PresentCount();
    Tick();
    EXPECT_TRUE(G().shell.QuitRequested);
    EXPECT_FALSE(G().shell.TimerEnabled);
    EXPECT_EQ(machine->PresentCount(), presented + 1);  // the last tick is still shown
}

TEST_F(Panel, TheDialogHidesTheEndTextAndRatingsButPlayGoesOn) {
    HoldButton(kStartButton);
    HoldButton(kExitButton);
    PlaceColour(1, 3);
    EXPECT_EQ(R().CellColour[1][1], 3);
    EXPECT_FALSE(Queued("0", 1));
    HoldButton(kEndeButton);
    EXPECT_FALSE(Queued("GAME OVER"));
    // A page button closes the dialog; START removes it too.
    HoldButton(kGameButton);
    EXPECT_FALSE(G().panel.DialogOpen);
    EXPECT_TRUE(Queued("GAME OVER", 3, 190, 260));
    HoldButton(kExitButton);
    HoldButton(kStartButton);
    EXPECT_FALSE(G().panel.DialogOpen);
    EXPECT_EQ(G().objects.ObjUsed[19], 0);
    HoldButton(kExitButton);
    EXPECT_TRUE(G().panel.DialogOpen);
}

TEST_F(Panel, TheCoinLeavesOrStaysAtEvenOdds) {
    int quits = 0, stays = 0;
    for (int32_t clock = 0; clock < 40; ++clock) {
        machine->SetClock(clock * 1000);
        G().shell.QuitRequested = false;
        G().shell.TimerEnabled = true;
        HoldButton(kStartButton);  // a fresh board reseeds the generator
        HoldButton(kExitButton);
        ASSERT_TRUE(G().panel.DialogOpen);
        MoveTo(kCoinButton);
        Down();
        Tick();
        if (G().shell.QuitRequested) {
            ++quits;
            EXPECT_FALSE(G().shell.TimerEnabled);
            Up();
            continue;
        }
        ++stays;
        EXPECT_FALSE(G().panel.DialogOpen);
        Tick(3);  // the button went with the dialog: one press decides once
        Up();
        EXPECT_FALSE(G().shell.QuitRequested);
    }
    EXPECT_GT(quits, 8);
    EXPECT_GT(stays, 8);
}

TEST_F(Panel, AnotherPageFreezesTheGame) {
    HoldButton(kStartButton);
    PlayAttempt({2, 3, 4});
    HoldButton(kHelpButton);
    EXPECT_FALSE(Queued("SPIEL L\xC4UFT"));
    MoveTo(SwatchOf(5));
    Down();
    Tick();
    MoveTo(CellOf(1, 4));
    Tick();
    Up();
    EXPECT_EQ(R().CellColour[1][4], 1);
    EXPECT_EQ(R().CurrentAttempt, 1);
    HoldButton(kGameButton);
    PlaceColour(4, 5);
    EXPECT_EQ(R().CurrentAttempt, 2);
}

}  // namespace
}  // namespace orbitex::test
