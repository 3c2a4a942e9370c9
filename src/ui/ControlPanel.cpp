#include "ui/ControlPanel.h"

#include "game/BoardPage.h"
#include "lowscore/LowscorePage.h"
#include "shell/Game.h"
#include "text/DecimalText.h"
#include "text/GlyphQueue.h"
#include "ui/ExitDialog.h"
#include "ui/InfoPages.h"
#include "ui/ModeMenu.h"
#include "ui/NewGame.h"

namespace orbitex {

namespace {

// The panel's objects. The button pictures have six looks (the piece).
struct PanelObject {
    int16_t slot, kind, piece, x, y, depth, state;
    bool fixedSlot;  // TIPS, TRICKS and the background stand where they are; the rest count from LastSlot
};

constexpr PanelObject kPanelObjects[] = {
    {kTopStripSlot, kLayoutKind, 1, 400, 95, kPanelDepth, 0, false},
    {kBottomStripSlot, kLayoutKind, 2, 400, 540, kPanelDepth, 0, false},
    {kExitButton, kButtonKind, 1, 561, 43, kButtonDepth, kButtonUp, false},
    {kEndeButton, kButtonKind, 2, 320, 43, kButtonDepth, kButtonUp, false},
    {kSpielButton, kButtonKind, 5, 47, 520, kButtonDepth, kButtonUp, false},
    {kHilfeButton, kButtonKind, 5, 147, 520, kButtonDepth, kButtonUp, false},
    {kWerbungButton, kButtonKind, 5, 97, 570, kButtonDepth, kButtonUp, false},
    {kSoundButton, kButtonKind, 6, 653, 520, kButtonDepth, kButtonUp, false},
    {kStartButton, kButtonKind, 1, 240, 43, kButtonDepth, kButtonUp, false},
    {kNeuButton, kButtonKind, 3, 480, 43, kButtonDepth, kButtonUp, false},
    {kEnterButton, kButtonKind, 2, 400, 43, kButtonDepth, kButtonUp, false},
    {kTipsButton, kButtonKind, 5, 753, 520, kButtonDepth, kButtonUp, true},
    {kTricksButton, kButtonKind, 5, 703, 570, kButtonDepth, kButtonUp, true},
    {kBackgroundSlot, kBackgroundKind, 1, 400, 259, kBackgroundDepth, 0, true},
};
constexpr int32_t kPanelLastSlot = kBackgroundSlot;

// The labels follow their buttons: they are placed from the slot every tick.
struct Label {
    int16_t slot;
    const char* text;  // nullptr: the row shows SoundVolume, under "SOUND"
    int16_t dx, dy, font;
};

constexpr Label kLabels[] = {
    {kExitButton, "EXIT", -22, -4, kFontGreen},       {kEndeButton, "ENDE", -24, -4, kFontGreen},
    {kSpielButton, "SPIEL", -26, -4, kFontGreen},     {kHilfeButton, "HILFE", -28, -4, kFontGreen},
    {kWerbungButton, "WERBUNG", -34, -4, kFontGreen}, {kSoundButton, "SOUND", -28, -9, kFontGreen},
    {kSoundButton, nullptr, -28, 1, kFontGreen},      {kStartButton, "START", -27, -4, kFontGreen},
    {kNeuButton, "NEU", -20, -4, kFontGreen},         {kEnterButton, "ENTER", -28, -4, kFontGreen},
    {kYesButton, "JA", -17, -4, kFontGreen},          {kNoButton, "NEIN", -22, -4, kFontGreen},
    {kCoinButton, "?", -21, -9, kFontLargeGreen},     {kTipsButton, "TIPS", -22, -4, kFontGreen},
    {kTricksButton, "TRICKS", -32, -4, kFontGreen},
};

constexpr int16_t kTitleX = 334, kTitleY = 535;
constexpr int16_t kCreditX = 289, kCreditY = 555;
// 26 characters, so that X 289 centres it on the screen.
constexpr const char* kCreditLine = "EIN SPIEL VON ORBITEX 2026";

// What the buttons do.

constexpr int32_t kVolumeStep = 100;
constexpr int32_t kVolumeMin = 10000;
constexpr int32_t kVolumeMax = 50000;

void ShowPage(Game& game, int32_t page) {
    game.panel.CurrentPage = page;
    CloseDialog(game);
}

void Exit(Game& game) {
    if (!game.panel.DialogOpen) OpenDialog(game);
    game.panel.DialogOpen = true;
    game.panel.CurrentPage = kBoardPage;  // the dialog always stands over the board
}
void GiveUpGame(Game& game) { GiveUp(game.rules); }
void ShowBoard(Game& game) { ShowPage(game, kBoardPage); }
void ShowHelp(Game& game) { ShowPage(game, kHelpPage); }
void ShowMaker(Game& game) { ShowPage(game, kMakerPage); }
void ShowTips(Game& game) { ShowPage(game, kTipsPage); }
void ShowTricks(Game& game) { ShowPage(game, kTricksPage); }
void Louder(Game& game) {
    if (game.settings.SoundVolume < kVolumeMax) game.settings.SoundVolume += kVolumeStep;
}
void Softer(Game& game) {
    if (game.settings.SoundVolume > kVolumeMin) game.settings.SoundVolume -= kVolumeStep;
}
void Start(Game& game) {
    NewGameOnPress(game);
    StartPlay(game.rules);
}
void NameNew(Game& game) {
    if (game.panel.CurrentPage == kLowscorePage) ClearNameEntry(game);
}
void NameEnter(Game& game) {
    if (game.panel.CurrentPage != kLowscorePage) return;
    ConfirmNameEntry(game);
    NewGameOnPress(game);
}

using Action = void (*)(Game&);

struct ButtonRow {
    int16_t button;
    Action left;
    Action right;
    bool notOnLowscorePage;  // the name entry may not be left by switching pages
};

constexpr ButtonRow kButtons[] = {
    {kExitButton, Exit, nullptr, true},
    {kEndeButton, GiveUpGame, nullptr, false},
    {kSpielButton, ShowBoard, nullptr, true},
    {kHilfeButton, ShowHelp, nullptr, true},
    {kWerbungButton, ShowMaker, nullptr, true},
    {kSoundButton, Louder, Softer, false},
    {kStartButton, Start, nullptr, false},
    {kNeuButton, NameNew, nullptr, false},
    {kEnterButton, NameEnter, nullptr, false},
    {kYesButton, AnswerYes, nullptr, false},
    {kNoButton, AnswerNo, nullptr, false},
    {kCoinButton, AnswerCoin, nullptr, false},
    {kTipsButton, ShowTips, nullptr, true},
    {kTricksButton, ShowTricks, nullptr, true},
};

void ButtonAction(Game& game, int16_t button) {
    for (const ButtonRow& row : kButtons) {
        if (row.button != button) continue;
        if (row.notOnLowscorePage && game.panel.CurrentPage == kLowscorePage) return;
        if (game.mouse.LeftDown && row.left != nullptr) row.left(game);
        if (game.mouse.RightDown && row.right != nullptr) row.right(game);
        return;
    }
}

struct PageRow {
    int32_t page;
    Action routine;
};

// Page 4 comes after page 1, so the board can hand a won game over to the
// lowscore page within one tick.
constexpr PageRow kPages[] = {
    {kBoardPage, BoardPage}, {kHelpPage, HelpPage},   {kMakerPage, MakerPage},
    {kLowscorePage, LowscorePage}, {kTipsPage, TipsPage}, {kTricksPage, TricksPage},
};

}  // namespace

void BuildPanel(ObjectTable& t) {
    const int32_t base = t.LastSlot;
    for (const PanelObject& o : kPanelObjects) {
        const auto slot = static_cast<int16_t>(o.fixedSlot ? o.slot : base + o.slot);
        PlaceObject(t, slot, {o.kind, 1, o.piece, o.state, o.x, o.y, o.depth});
    }
    t.LastSlot = kPanelLastSlot;
}

void PanelFrame(Game& game) {
    const ObjectTable& t = game.objects;
    // Read from the slot every tick, so a label follows its button.
    for (const Label& l : kLabels) {
        const auto x = static_cast<int16_t>(t.ObjX[l.slot] + l.dx);
        const auto y = static_cast<int16_t>(t.ObjY[l.slot] + l.dy);
        if (l.text != nullptr) {
            QueueText(game.glyphs, x, y, l.text, l.font);
        } else {
            QueueText(game.glyphs, x, y, DecimalText(game.settings.SoundVolume).View(), l.font);
        }
    }
    ModeMenus(game);
    LowscoreSummary(game);
    DialogQuestion(game);
    QueueText(game.glyphs, kTitleX, kTitleY, "ORBITEX", kFontLargeGreen);
    QueueText(game.glyphs, kCreditX, kCreditY, kCreditLine, kFontDarkGreen);
}

void PanelButtons(Game& game, const PressedButtons& pressed) {
    if (pressed.Count == 0) return;
    const ObjectTable& t = game.objects;
    for (int32_t i = 0; i < pressed.Count; ++i) {
        const int16_t slot = pressed.Slot[static_cast<size_t>(i)];
        // An earlier action may have taken this button away (the dialog closed).
        if (t.ObjUsed[slot] > 0 && t.ObjKind[slot] == kButtonKind) ButtonAction(game, slot);
    }
    // An action may have rebuilt the table (START) or opened the dialog: every
    // object stands in this frame with its rectangle.
    DeriveGeometry(game.objects);
}

void DispatchPage(Game& game) {
    // CurrentPage is read afresh for every row: a page may switch to a later one.
    for (const PageRow& row : kPages) {
        if (game.panel.CurrentPage == row.page) row.routine(game);
    }
}

}  // namespace orbitex
