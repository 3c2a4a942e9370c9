// SPDX-License-Identifier: GPL-3.0-or-later
// What the player sees of the game's state: pages of text on a plain ground
// over any board, controls that look inactive exactly while they would do
// nothing, the keys, the SOUND button's face and the counts in their balls.

#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "GameScenario.h"
#include "sheets/GlyphCells.h"
#include "ui/PanelState.h"

namespace orbitex::test {
namespace {

// Where the pointer rests between moves: over the title band, where nothing
// lights up and no board slides.
constexpr ScreenPoint kRest{400, 590};

inline constexpr ScreenPoint kNeuPoint{480, 43};

// The panel's buttons by slot.
using SlotSet = std::set<int16_t>;
constexpr int16_t kExitSlot = orbitex::kExitButton, kEndeSlot = orbitex::kEndeButton, kNeuSlot = orbitex::kNeuButton,
                  kEnterSlot = orbitex::kEnterButton, kHilfeSlot = orbitex::kHilfeButton;

struct PageButton {
    const char* name;
    ScreenPoint button;
    int32_t page;
};
constexpr PageButton kPageButtons[] = {
    {"help", {147, 520}, kHelpPage},
    {"tips", {753, 520}, kTipsPage},
    {"tricks", {703, 570}, kTricksPage},
    {"info", {97, 570}, kMakerPage},
};

struct Box {
    int left, top, right, bottom;
};

class Looks : public GameScenario {
protected:
    // A board of `mode` with a game in progress and a few attempts played, at rest.
    void PlayedBoard(int mode) {
        if (mode != 1) ClickAt(ModeEntry(mode));
        HoldButton(kStartButton);
        Rest(40);
        const std::vector<int16_t> code = SecretCode();
        for (int colour : {2, 3}) {
            std::vector<int16_t> attempt(code.size(), static_cast<int16_t>(colour));
            attempt[0] = code[0];  // one right ball, so the counts are not all zero
            PlayAttempt(attempt);
            Rest(2);
        }
        ASSERT_TRUE(R().GameRunning);
        ASSERT_FALSE(R().GameOver);
        ASSERT_EQ(R().CurrentAttempt, 3);
    }
    // A game of `mode` won with its second attempt: the lowscore page shows.
    void WonGame(int mode) {
        if (mode != 1) ClickAt(ModeEntry(mode));
        HoldButton(kStartButton);
        Rest(40);
        const std::vector<int16_t> code = SecretCode();
        PlayAttempt(std::vector<int16_t>(code.size(), 2));
        Rest(2);
        PlayAttempt(code);
        Rest(2);
        ASSERT_EQ(G().panel.CurrentPage, kLowscorePage);
    }
    void Rest(int ticks = 1) {
        MoveTo(kRest);
        Tick(ticks);
    }
    std::vector<uint16_t> Frame() const { return game->backBuffer.Pixels; }

    // The boxes of the lines the page queued in the last tick: every call before
    // the panel's first label, EXIT.
    std::vector<Box> PageLineBoxes() const {
        std::vector<Box> boxes;
        const TextLog& log = game->glyphs.Log;
        for (int32_t i = 0; i < log.CallCount; ++i) {
            const TextCall& c = log.Calls[static_cast<size_t>(i)];
            if (log.TextOf(c) == "EXIT" && c.X == 539 && c.Y == 39) return boxes;
            const sheets::FontInfo f = sheets::FontOf(c.Font);
            const int length = static_cast<int>(log.TextOf(c).size());
            boxes.push_back({std::max(0, c.X + f.Advance), std::max<int>(0, c.Y),
                             std::min(800, c.X + (length + 1) * f.Advance), std::min(600, c.Y + f.Cell)});
        }
        ADD_FAILURE() << "no panel label after the page's lines";
        return boxes;
    }

    // The frame as it would be without any of the board's objects, drawn whole;
    // the board is put back afterwards as it was.
    std::vector<uint16_t> FrameWithoutBoard() {
        ObjectTable& t = game->objects;
        const auto used = t.ObjUsed;
        for (int slot = kFirstBoardSlot; slot <= kSlotCount; ++slot) t.ObjUsed[slot] = 0;
        game->frame.Valid = false;
        Tick();
        const std::vector<uint16_t> frame = Frame();
        t.ObjUsed = used;
        game->frame.Valid = false;
        Tick();
        return frame;
    }

    // Every pixel of every line's box is what it would be with no board at all.
    void ExpectLinesOnPlainGround(const std::string& what) {
        const std::vector<Box> boxes = PageLineBoxes();
        ASSERT_FALSE(boxes.empty()) << what;
        const std::vector<uint16_t> shown = Frame();
        const std::vector<uint16_t> bare = FrameWithoutBoard();
        int board = 0;
        for (const Box& b : boxes)
            for (int y = b.top; y < b.bottom; ++y)
                for (int x = b.left; x < b.right; ++x)
                    board += shown[static_cast<size_t>(y * 800 + x)] != bare[static_cast<size_t>(y * 800 + x)];
        EXPECT_EQ(board, 0) << what << ": pixels of the board inside the page's lines";
        EXPECT_EQ(G().objects.ObjUsed[kPageGroundSlot], 1) << what;
    }

    // The panel buttons showing their inactive face.
    std::set<int16_t> InactiveButtons() const {
        std::set<int16_t> inactive;
        const ObjectTable& t = game->objects;
        for (int16_t slot = 1; slot < kFirstBoardSlot; ++slot)
            if (t.ObjUsed[slot] > 0 && t.ObjKind[slot] == kButtonKind && t.ObjState[slot] == kButtonInactive)
                inactive.insert(slot);
        return inactive;
    }
    // The font a text was queued in, in the last tick (-1 when it was not).
    int FontOf(std::string_view text, int32_t x, int32_t y) const {
        const TextLog& log = game->glyphs.Log;
        for (int32_t i = 0; i < log.CallCount; ++i) {
            const TextCall& c = log.Calls[static_cast<size_t>(i)];
            if (log.TextOf(c) == text && c.X == x && c.Y == y) return c.Font;
        }
        return -1;
    }
};

// --- Text on a plain ground.

TEST_F(Looks, EveryPageOfTextLiesOnThePlainGroundOverA2DAnd3DGameInProgress) {
    for (const int mode : {3, 8}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        PlayedBoard(mode);
        for (const PageButton& p : kPageButtons) {
            HoldButton(p.button);
            Rest();
            ASSERT_EQ(G().panel.CurrentPage, p.page);
            ExpectLinesOnPlainGround(p.name);
        }
        HoldButton(kGameButton);
    }
}

TEST_F(Looks, TheLowscorePageLiesOnThePlainGroundAfterA2DAnd3DWin) {
    for (const int mode : {1, 6}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        WonGame(mode);
        ExpectLinesOnPlainGround("lowscore page");
        HoldButton(kStartButton);
    }
}

TEST_F(Looks, LeavingAPageShowsTheBoardAsItWasPixelForPixel) {
    for (const int mode : {3, 8}) {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        PlayedBoard(mode);
        Rest(2);
        const std::vector<uint16_t> board = Frame();
        for (const PageButton& p : kPageButtons) {
            SCOPED_TRACE(p.name);
            HoldButton(p.button);
            Rest();
            ASSERT_EQ(G().panel.CurrentPage, p.page);
            ASSERT_NE(Frame(), board);
            HoldButton(kGameButton);
            Rest(2);
            ASSERT_EQ(G().panel.CurrentPage, kBoardPage);
            EXPECT_EQ(G().objects.ObjUsed[kPageGroundSlot], 0);
            EXPECT_TRUE(Frame() == board) << "the board frame differs after the page";
        }
        HoldButton(kStartButton);
    }
}

// --- Controls that show when they act.

TEST_F(Looks, ButtonsLookInactiveExactlyWhileTheyWouldDoNothing) {
    const SlotSet pageButtons = {kExitSlot, orbitex::kSpielButton, kHilfeSlot, orbitex::kWerbungButton,
                                 orbitex::kTipsButton, orbitex::kTricksButton};
    // An idle board: no game to end, no name to type.
    constexpr int16_t kTipp = orbitex::kSuggestButton;
    Rest();
    EXPECT_EQ(InactiveButtons(), (SlotSet{kEndeSlot, kNeuSlot, kEnterSlot, kTipp}));
    // A game in progress, on the board and on a page, with the dialog open.
    HoldButton(kStartButton);
    Rest();
    EXPECT_EQ(InactiveButtons(), (SlotSet{kNeuSlot, kEnterSlot}));
    // TIPP fills the board: not from a page, nor under the dialog.
    HoldButton(kHelpButton);
    Rest();
    EXPECT_EQ(InactiveButtons(), (SlotSet{kNeuSlot, kEnterSlot, kTipp}));
    HoldButton(kExitButton);
    Rest();
    ASSERT_TRUE(G().panel.DialogOpen);
    EXPECT_EQ(InactiveButtons(), (SlotSet{kNeuSlot, kEnterSlot, kTipp}));
    HoldButton(kNoButton);
    // A game given up: the coach's second button offers its review.
    HoldButton(kEndeButton);
    Rest();
    EXPECT_EQ(InactiveButtons(), (SlotSet{kEndeSlot, kNeuSlot, kEnterSlot}));
    // The lowscore page: only NEU and ENTER act besides START and SOUND.
    HoldButton(kStartButton);
    const std::vector<int16_t> code = SecretCode();
    PlayAttempt(code);
    Rest();
    ASSERT_EQ(G().panel.CurrentPage, kLowscorePage);
    SlotSet expected = pageButtons;
    expected.insert({kEndeSlot, orbitex::kCoachButton, kTipp});
    EXPECT_EQ(InactiveButtons(), expected);
}

TEST_F(Looks, AnInactiveButtonNeitherLightsNorPressesNorActsAndItsLabelIsGrey) {
    HoldButton(kStartButton);
    MoveTo(kNeuPoint);
    Tick();
    EXPECT_EQ(G().objects.ObjState[kNeuSlot], kButtonInactive);  // not lit under the pointer
    Down();
    Tick(3);
    EXPECT_EQ(G().objects.ObjState[kNeuSlot], kButtonInactive);  // not pressed
    Up();
    Tick();
    EXPECT_EQ(FontOf("NEU", 460, 39), kFontDim);
    EXPECT_EQ(FontOf("ENTER", 372, 39), kFontDim);
    EXPECT_EQ(FontOf("ENDE", 296, 39), kFontGreen);
    EXPECT_EQ(FontOf("START", 213, 39), kFontGreen);
    EXPECT_TRUE(R().GameRunning);
}

TEST_F(Looks, ButtonsTurnActiveInTheTickTheyCanAct) {
    // The tick that hands a win to the lowscore page shows NEU and ENTER active
    // and the page buttons inactive, and NEU acts on a press in that same tick.
    HoldButton(kStartButton);
    const std::vector<int16_t> code = SecretCode();
    for (size_t c = 0; c + 1 < code.size(); ++c) PlaceColour(static_cast<int32_t>(c) + 1, code[c]);
    MoveTo(SwatchOf(code.back()));
    Down();
    Tick();
    MoveTo(CellOf(1, static_cast<int32_t>(code.size())));
    Tick();  // the attempt is rated and won
    Up();
    ASSERT_TRUE(R().GameWon);
    ASSERT_EQ(G().panel.CurrentPage, kBoardPage);
    EXPECT_EQ(G().objects.ObjState[kNeuSlot], kButtonInactive);
    Tick();  // the end steps hand over; the lowscore page runs in this tick
    ASSERT_EQ(G().panel.CurrentPage, kLowscorePage);
    EXPECT_NE(G().objects.ObjState[kNeuSlot], kButtonInactive);
    EXPECT_NE(G().objects.ObjState[kEnterSlot], kButtonInactive);
    EXPECT_EQ(G().objects.ObjState[kHilfeSlot], kButtonInactive);
    EXPECT_EQ(FontOf("NEU", 460, 39), kFontGreen);
    EXPECT_EQ(FontOf("HILFE", 119, 516), kFontDim);
    // START there makes a new game; the frame of that tick keeps the looks its
    // labels were queued with, and the next one shows the new game's.
    HoldButton(kStartButton);
    EXPECT_EQ(G().panel.CurrentPage, kBoardPage);
    EXPECT_EQ(G().objects.ObjState[kNeuSlot], kButtonInactive);
    EXPECT_NE(G().objects.ObjState[kHilfeSlot], kButtonInactive);
}

TEST_F(Looks, TheMenusAreGreyWhileAGameIsInProgressButForTheCurrentChoices) {
    struct Entry {
        const char* text;
        int32_t x, y;
    };
    const Entry chosen[] = {{"-4 X  8", 26, 45}, {"-1 MAL", 106, 45}};
    const Entry others[] = {{"2D-SPIELE FARBEN", 26, 35}, {"-5 X 12", 26, 55},     {"3D-SPIELE", 26, 105},
                            {"-4 X 4 X 24", 26, 135},     {"-2 MAL", 106, 55},     {"-4 MAL", 106, 75}};
    const auto fonts = [&](int chosenFont, int headingFont, int otherFont) {
        for (const Entry& e : chosen) EXPECT_EQ(FontOf(e.text, e.x, e.y), chosenFont) << e.text;
        for (const Entry& e : others) {
            const bool heading = std::string_view(e.text).find("SPIELE") != std::string_view::npos;
            EXPECT_EQ(FontOf(e.text, e.x, e.y), heading ? headingFont : otherFont) << e.text;
        }
    };
    Rest();
    fonts(kFontPlain, kFontPlain, kFontDarkGreen);  // idle: the menus take clicks
    HoldButton(kStartButton);
    Rest();
    fonts(kFontPlain, kFontDim, kFontDim);
    // Hovering lights nothing, a click chooses nothing.
    ClickAt(ModeEntry(3));
    EXPECT_EQ(G().settings.GameMode, 1);
    EXPECT_FALSE(Queued("-6 X 16", kFontGreen));
    HoldButton(kEndeButton);
    Rest();
    fonts(kFontPlain, kFontPlain, kFontDarkGreen);
}

// --- Keys.

TEST_F(Looks, KeysActInTheTickTheyArePressedAndChangeNothingElse) {
    const auto press = [&](Key code, bool ctrl = false, bool alt = false) {
        InputEvent e{InputKind::KeyDown};
        e.Key = {code, ctrl, alt};
        PushInput(*game, e);
        Tick();
    };
    HoldButton(kStartButton);
    PlaceColour(1, 3);
    Rest();
    const Rules before = R();
    press(Key::Escape);
    EXPECT_TRUE(G().panel.DialogOpen);
    EXPECT_EQ(G().objects.ObjUsed[kDialogFrameSlot], 1);
    EXPECT_TRUE(Queued("WOLLEN SIE WIRKLICH", kFontLargeGreen, 240, 230));  // in that same tick
    press(Key::Escape);
    EXPECT_FALSE(G().panel.DialogOpen);
    EXPECT_EQ(G().objects.ObjUsed[kDialogFrameSlot], 0);
    press(Key::Q, true);
    EXPECT_TRUE(G().panel.DialogOpen);
    press(Key::F1);
    EXPECT_EQ(G().panel.CurrentPage, kHelpPage);
    EXPECT_FALSE(G().panel.DialogOpen);
    EXPECT_TRUE(Queued("HILFE", kFontLargeGold, 270, 110));
    for (const Key k : {Key::F11, Key::Return, Key::H, Key::Q}) press(k);
    press(Key::Return, false, true);
    press(Key::F1, false, true);
    EXPECT_EQ(G().panel.CurrentPage, kHelpPage);
    EXPECT_FALSE(G().panel.DialogOpen);
    EXPECT_FALSE(G().shell.QuitRequested);
    // The game itself is untouched by any key.
    EXPECT_EQ(R().CellColour, before.CellColour);
    EXPECT_EQ(R().CurrentAttempt, before.CurrentAttempt);
    EXPECT_TRUE(R().GameRunning);
    EXPECT_FALSE(R().GameOver);
}

TEST_F(Looks, OnTheLowscorePageOnlyTheDialogsNeinKeyActs) {
    HoldButton(kStartButton);
    PlayAttempt(SecretCode());
    Rest();
    ASSERT_EQ(G().panel.CurrentPage, kLowscorePage);
    for (const KeyPress k : {KeyPress{Key::Escape}, KeyPress{Key::Q, true}, KeyPress{Key::F1}}) {
        InputEvent e{InputKind::KeyDown};
        e.Key = k;
        PushInput(*game, e);
        Tick();
        EXPECT_EQ(G().panel.CurrentPage, kLowscorePage);
        EXPECT_FALSE(G().panel.DialogOpen);
    }
}

// --- The SOUND button's face.

TEST_F(Looks, SoundShowsItsVolumeOrAusWhileTheSoundIsOff) {
    Rest();
    EXPECT_EQ(FontOf("SOUND", 625, 511), kFontGreen);
    EXPECT_EQ(FontOf("50000", 625, 521), kFontGreen);
    EXPECT_EQ(FontOf("AUS", 633, 521), -1);
    // Ctrl with a click anywhere switches the sound off, and the face says so.
    MoveTo(400, 300);
    Down(MouseButton::Left, true);
    Up();
    Tick();
    ASSERT_FALSE(G().settings.SoundOn);
    EXPECT_EQ(FontOf("AUS", 633, 521), kFontGreen);
    EXPECT_EQ(FontOf("50000", 625, 521), -1);
    // The volume can still be set while the sound is off; it shows again with it.
    HoldButton(kSoundButton, 5, MouseButton::Right);
    Rest();
    EXPECT_EQ(FontOf("AUS", 633, 521), kFontGreen);
    MoveTo(400, 300);
    Down(MouseButton::Left, true);
    Up();
    Tick();
    ASSERT_TRUE(G().settings.SoundOn);
    EXPECT_EQ(FontOf("49500", 625, 521), kFontGreen);
}

// --- Counts in their balls.

TEST_F(Looks, ATwoDigitCountStaysInsideItsBall) {
    ClickAt(ModeEntry(8));
    HoldButton(kStartButton);
    Rest(40);
    // Counts of a 16-cell attempt, as one could rate.
    R().BronzeCount[1] = 10;
    R().SilverCount[1] = 3;
    R().GoldCount[1] = 16;
    Rest();
    const ObjectTable& t = G().objects;
    const Surface& font = G().fonts.Picture[kFontDigits];
    const Surface& balls = G().images.Entry[kRatingBallKind][1];
    const struct {
        int ball;
        const char* count;
        int font;
    } cases[] = {{1, "10", kFontDigits}, {2, "3", kFontGreen}, {3, "16", kFontDigits}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const int16_t slot = B().RatingBallSlot[1][c.ball];
        const int x = t.ObjX[slot], y = t.ObjY[slot];
        const int textX = c.font == kFontDigits ? x - 9 : x - 11;
        ASSERT_EQ(FontOf(c.count, textX, y - 3), c.font);
        if (c.font != kFontDigits) continue;
        // Every inked pixel of both digits lies on the ball's dark window.
        const sheets::FontInfo info = sheets::FontOf(kFontDigits);
        int inked = 0;
        for (int k = 0; k < 2; ++k) {
            const int glyph = sheets::kSmallMap[static_cast<unsigned char>(c.count[k])] - 1;
            const int cellX = (glyph % sheets::kGlyphColumns) * info.Cell, cellY = (glyph / sheets::kGlyphColumns) * info.Cell;
            for (int gy = 0; gy < info.Cell; ++gy)
                for (int gx = 0; gx < info.Cell; ++gx) {
                    if (font.At(cellX + gx, cellY + gy) == sheets::kMagentaKey) continue;
                    ++inked;
                    const int sx = textX + (k + 1) * info.Advance + gx, sy = y - 3 + gy;
                    const double dx = sx + 0.5 - x, dy = sy + 0.5 - y;
                    EXPECT_LE(dx * dx + dy * dy, 6.0 * 6.0) << "ink at " << sx << "," << sy;
                    // The ball's own pixel there is its dark window, not metal or the board.
                    const uint16_t under = balls.At(t.ObjSrcLeft[slot] + sx - (x - t.ObjHalfWidth[slot]),
                                                    t.ObjSrcTop[slot] + sy - (y - t.ObjHalfHeight[slot]));
                    const int lightness = (under >> 11) + ((under >> 5) & 63) / 2 + (under & 31);
                    EXPECT_NE(under, sheets::kBlackKey);
                    EXPECT_LT(lightness, 24) << "ink over metal at " << sx << "," << sy;
                    EXPECT_EQ(G().backBuffer.At(sx, sy), font.At(cellX + gx, cellY + gy)) << "drawn at " << sx << "," << sy;
                }
        }
        EXPECT_GT(inked, 10);
    }
}

}  // namespace
}  // namespace orbitex::test
