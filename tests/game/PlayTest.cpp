// SPDX-License-Identifier: GPL-3.0-or-later
// Whole games through the mouse alone: start, pick, place, rating, win, loss,
// giving up and starting over.

#include "GameScenario.h"

#include "rules/Rating.h"
#include "rules/LowscoreTable.h"

namespace orbitex::test {
namespace {

using Play = GameScenario;

TEST_F(Play, TheIdleBoardTakesNoMovesUntilStart) {
    EXPECT_TRUE(Queued("SPIEL FERTIG", 6, 345, 160));
    EXPECT_TRUE(Queued("START DR\xDC" "CKEN", 6, 345, 170));
    PlaceColour(1, 3);
    EXPECT_EQ(R().CellColour[1][1], 1);
    EXPECT_EQ(B().SelectedColour, 0);

    HoldButton(kStartButton, 3);
    EXPECT_TRUE(R().GameRunning);
    EXPECT_FALSE(R().GameOver);
    EXPECT_TRUE(Queued("SPIEL L\xC4UFT", 6, 350, 170));
    EXPECT_FALSE(Queued("SPIEL FERTIG"));
    // No colour is picked at the start: a held button over the cells does nothing.
    MoveTo(CellOf(1, 1));
    Down();
    Tick(2);
    Up();
    EXPECT_EQ(R().CellColour[1][1], 1);
}

TEST_F(Play, APickedColourIsSweptOverTheCellsAndTheFullAttemptIsRatedAtOnce) {
    HoldButton(kStartButton);
    MoveTo(SwatchOf(4));
    Tick();
    EXPECT_EQ(B().HoveredSwatch, 3);
    EXPECT_EQ(G().objects.ObjPiece[B().SwatchSlot[3]], 3);  // lit under the pointer
    EXPECT_EQ(B().SelectedColour, 0);
    Down();
    Tick();
    EXPECT_EQ(B().SelectedColour, 4);
    EXPECT_EQ(B().SelectedSwatch, 3);

    // Sweep over three cells with the button held: each is coloured, with a sound.
    for (int c = 1; c <= 3; ++c) {
        MoveTo(CellOf(1, c));
        Tick();
        EXPECT_EQ(R().CellColour[1][c], 4) << c;
        EXPECT_EQ(G().objects.ObjState[B().CellSlot[1][c]], 4);
        EXPECT_EQ(G().objects.ObjPiece[B().CellSlot[1][c]], 3);  // under the pointer
        EXPECT_TRUE(WaveStarted("maser3.wav"));
    }
    // Going over a cell of the same colour again sounds nothing.
    MoveTo(CellOf(1, 2));
    Tick();
    EXPECT_FALSE(WaveStarted("maser3.wav"));
    // Cells of other attempts do not react.
    MoveTo(CellOf(2, 1));
    Tick();
    EXPECT_EQ(R().CellColour[2][1], 1);
    Up();

    // The last cell rates the attempt in the same tick.
    const auto code = SecretCode();
    MoveTo(CellOf(1, 4));
    Down();
    Tick();
    Up();
    EXPECT_EQ(R().CurrentAttempt, 2);
    EXPECT_TRUE(WaveStarted("weiter.wav"));
    int gold = 0, silver = 0;
    {
        int inCode = 0;
        for (int c = 0; c < 4; ++c) {
            gold += code[static_cast<size_t>(c)] == 4;
            inCode += code[static_cast<size_t>(c)] == 4;
        }
        silver = std::min(inCode, 4) - gold;
    }
    EXPECT_EQ(R().GoldCount[1], gold);
    EXPECT_EQ(R().SilverCount[1], silver);
    // The numbers stand on the rating balls from the next tick on; the new
    // attempt's balls and number are the current ones.
    Tick();
    const int16_t silverBall = B().RatingBallSlot[1][1];
    const int16_t goldBall = B().RatingBallSlot[1][2];
    EXPECT_TRUE(Queued(std::to_string(silver), 1, G().objects.ObjX[silverBall] - 11, 195 - 3));
    EXPECT_TRUE(Queued(std::to_string(gold), 1, G().objects.ObjX[goldBall] - 11, 215 - 3));
    EXPECT_EQ(G().objects.ObjPiece[goldBall], 1);
    EXPECT_EQ(G().objects.ObjPiece[B().RatingBallSlot[2][2]], 2);
    const int16_t label = B().CellSlot[2][4];
    EXPECT_TRUE(Queued("2", 1, G().objects.ObjX[label] - 12, G().objects.ObjY[label] + 24 + 8));
    EXPECT_TRUE(Queued("1", 6, G().objects.ObjX[B().CellSlot[1][4]] - 12, G().objects.ObjY[label] + 24 + 8));
    // A rated attempt keeps its colours and goes back to the plain marking.
    EXPECT_EQ(G().objects.ObjPiece[B().CellSlot[1][1]], 1);
    EXPECT_EQ(G().objects.ObjPiece[B().CellSlot[2][1]], 2);
}

TEST_F(Play, PlacingTheSecretCodeWinsAndRevealsIt) {
    HoldButton(kStartButton);
    // Two attempts tie the seventh place, so the win stays on the board.
    G().lowscores.LowscoreScores[static_cast<size_t>(LowscoreRow(R().Mode, R().BoardRepeatLimit))][7] = 2;
    PlayAttempt({2, 2, 2, 2});
    ASSERT_EQ(R().CurrentAttempt, 2);
    const auto code = SecretCode();
    PlayAttempt(code);
    EXPECT_TRUE(R().GameWon);
    EXPECT_TRUE(R().GameOver);
    EXPECT_EQ(R().GoldCount[2], 4);
    EXPECT_EQ(R().CurrentAttempt, 3);
    EXPECT_TRUE(WaveStarted("weiter.wav"));
    EXPECT_FALSE(WaveStarted("erschein1.wav"));  // only a win on the last attempt
    Tick();
    EXPECT_TRUE(Queued("GEWONNEN !", 3, 190, 260));
    EXPECT_TRUE(Queued(" ", 6, 350, 170));
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(G().objects.ObjState[B().CodeSlot[c]], code[static_cast<size_t>(c - 1)]);
        EXPECT_EQ(G().objects.ObjPiece[B().CodeSlot[c]], 2);
    }
    // Nothing reacts any more; a win that does not beat the seventh place stays here.
    PlaceColour(1, 5);
    EXPECT_EQ(R().CellColour[3][1], 1);
    EXPECT_EQ(G().panel.CurrentPage, 1);
}

TEST_F(Play, UsingUpTheAttemptsLosesOnTheLastRating) {
    HoldButton(kStartButton);
    const auto code = SecretCode();
    // One colour everywhere never wins under a limit of 1.
    for (int j = 1; j <= 8; ++j) PlayAttempt({code[0], code[0], code[0], code[0]});
    EXPECT_EQ(R().CurrentAttempt, 9);
    EXPECT_TRUE(R().GameOver);
    EXPECT_FALSE(R().GameWon);
    EXPECT_TRUE(WaveStarted("weiter.wav"));
    EXPECT_TRUE(WaveStarted("ballweg.wav"));
    for (int j = 1; j <= 8; ++j) EXPECT_EQ(R().GoldCount[j], 1);
    Tick();
    EXPECT_TRUE(Queued("GAME OVER", 3, 190, 260));
    for (int j = 1; j <= 8; ++j) EXPECT_EQ(G().objects.ObjPiece[B().RatingBallSlot[j][2]], 1) << j;
    // The attempt numbers are no longer shown.
    EXPECT_FALSE(Queued("8", 6));
}

TEST_F(Play, AWinOnTheLastAttemptSoundsBothCues) {
    HoldButton(kStartButton);
    const auto code = SecretCode();
    for (int j = 1; j <= 7; ++j) PlayAttempt({code[0], code[0], code[0], code[0]});
    PlayAttempt(code);
    EXPECT_TRUE(R().GameWon);
    EXPECT_TRUE(WaveStarted("weiter.wav"));
    EXPECT_TRUE(WaveStarted("erschein1.wav"));
    EXPECT_FALSE(WaveStarted("ballweg.wav"));
}

TEST_F(Play, EndeGivesUpWithoutASound) {
    HoldButton(kEndeButton);  // nothing to give up yet
    EXPECT_FALSE(R().GameOver);
    HoldButton(kStartButton);
    PlayAttempt({2, 3, 4, 5});
    MoveTo(kEndeButton);
    Down();
    Tick();
    Up();
    EXPECT_TRUE(R().GameOver);
    EXPECT_FALSE(R().GameWon);
    EXPECT_TRUE(machine->Waves().empty());
    Tick();
    EXPECT_TRUE(Queued("GAME OVER", 3, 190, 260));
    const auto code = SecretCode();
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(G().objects.ObjState[B().CodeSlot[c]], code[static_cast<size_t>(c - 1)]);
}

TEST_F(Play, StartDuringAGameDiscardsItOncePerPress) {
    HoldButton(kStartButton);
    PlayAttempt({2, 3, 4, 5});
    PlaceColour(1, 6);
    ASSERT_EQ(R().CurrentAttempt, 2);
    machine->SetClock(kClock + 1);
    const int16_t firstCell = B().CellSlot[1][1];
    // Held for many ticks, it still builds one new board: NewGame releases the button.
    MoveTo(kStartButton);
    Down();
    Tick();
    const auto code = SecretCode();
    machine->SetClock(kClock + 2);
    Tick(5);
    Up();
    EXPECT_EQ(SecretCode(), code);
    EXPECT_TRUE(R().GameRunning);
    EXPECT_FALSE(R().GameOver);
    EXPECT_EQ(R().CurrentAttempt, 1);
    EXPECT_EQ(R().CellColour[1][1], 1);
    EXPECT_EQ(R().CellColour[2][1], 1);
    EXPECT_EQ(R().GoldCount[1] + R().SilverCount[1], 0);
    EXPECT_EQ(B().CellSlot[1][1], firstCell);
    EXPECT_EQ(G().objects.ObjState[firstCell], 1);
}

TEST_F(Play, AThreeDimensionalGameFromTheMenuIsPlayedAndWon) {
    ClickAt(ModeEntry(6));
    EXPECT_EQ(G().settings.GameMode, 6);
    EXPECT_EQ(R().CodeSize, 2);
    EXPECT_EQ(R().AttemptCount, 8);
    HoldButton(kStartButton);
    const auto code = SecretCode();
    ASSERT_EQ(code.size(), 4u);
    // The same colours one column over: all bronze unless a colour also
    // stands in its own column.
    PlayAttempt({code[1], code[0], code[3], code[2]});
    EXPECT_EQ(R().CurrentAttempt, 2);
    const RatingCounts expected = RateSquare(2, std::vector<int16_t>{code[1], code[0], code[3], code[2]}, code);
    EXPECT_EQ(R().BronzeCount[1], expected.Bronze);
    EXPECT_EQ(R().SilverCount[1], expected.Silver);
    EXPECT_EQ(R().GoldCount[1], expected.Gold);
    Tick();
    const int16_t bronze = B().RatingBallSlot[1][1];
    EXPECT_TRUE(Queued(std::to_string(expected.Bronze), 1, G().objects.ObjX[bronze] - 11, G().objects.ObjY[bronze] - 3));
    PlayAttempt(code);
    EXPECT_TRUE(R().GameWon);
    Tick();
    for (int c = 1; c <= 4; ++c) {
        EXPECT_EQ(G().objects.ObjState[B().CodeSlot[c]], code[static_cast<size_t>(c - 1)]);
        EXPECT_EQ(G().objects.ObjPiece[B().CodeSlot[c]], 1);
    }
}

TEST_F(Play, ADeepThreeDimensionalCellIsHitOnlyWithinItsScaledBox) {
    ClickAt(ModeEntry(8));
    HoldButton(kStartButton);
    // A new 3D board glides in: measure the cell once it has come to rest.
    MoveTo(700, 170);
    Tick(30);
    // Cell (h 1, d 4) of attempt 1: slice 4, 35 x 48, hit box scaled by 0.7.
    const int16_t slot = B().CellSlot[1][4];
    ASSERT_EQ(G().objects.ObjSlice[slot], 4);
    const ScreenPoint centre = CellOf(1, 4);
    const double halfWidth = 0.7 * G().objects.ObjHalfWidth[slot];  // 11.9
    MoveTo(SwatchOf(5));
    Down();
    Tick();
    MoveTo(centre.x + static_cast<int32_t>(halfWidth) + 1, centre.y);  // 12 px right: outside
    Tick();
    EXPECT_EQ(R().CellColour[1][4], 1);
    MoveTo(centre.x + static_cast<int32_t>(halfWidth), centre.y);  // 11 px right: inside
    Tick();
    EXPECT_EQ(R().CellColour[1][4], 5);
    Up();
}

TEST_F(Play, AWinBeatingTheSeventhPlaceGoesToTheLowscorePageInTheSameTick) {
    const struct {
        int seventh;
        bool qualifies;
    } cases[] = {{3, true}, {2, false}};  // the game below wins with A = 2 attempts
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seventh);
        HoldButton(kStartButton);
        G().lowscores.LowscoreScores[static_cast<size_t>(LowscoreRow(R().Mode, R().BoardRepeatLimit))][7] = c.seventh;
        PlayAttempt({2, 2, 2, 2});
        const auto code = SecretCode();
        PlayAttempt(code);
        ASSERT_TRUE(R().GameWon);
        // The end steps run from the tick after the winning one.
        Tick();
        EXPECT_EQ(G().panel.CurrentPage, c.qualifies ? 4 : 1);
        EXPECT_EQ(R().CurrentAttempt, 3);  // the rules stay as the win left them
        if (c.qualifies) {
            EXPECT_EQ(G().nameEntry.Attempts, 2);
        }
        EXPECT_EQ(WaveStarted("tusch.wav"), c.qualifies);
        if (c.qualifies) {
            EXPECT_EQ(G().nameEntry.NameLength, 0);
            EXPECT_EQ(G().cues.Cue[13].Balance, -2000);
            // The lowscore page keeps the buttons that would leave it still.
            HoldButton(kHelpButton);
            HoldButton(kExitButton);
            EXPECT_EQ(G().panel.CurrentPage, 4);
            EXPECT_FALSE(G().panel.DialogOpen);
        }
    }
}

}  // namespace
}  // namespace orbitex::test
