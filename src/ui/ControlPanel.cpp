#include "ui/ControlPanel.h"

#include "game/Board.h"
#include "game/BoardPage.h"
#include "lowscore/LowscorePage.h"
#include "shell/Game.h"
#include "text/GlyphQueue.h"
#include "ui/DecimalText.h"
#include "ui/ExitDialog.h"
#include "ui/InfoPages.h"
#include "ui/ModeMenu.h"

namespace orbitex {

namespace {

// --- the panel's objects -------------------------------------------------

struct PanelObject {
    int16_t slot, kind, piece, x, y, depth, state;
    bool fixedSlot;  // 21, 22 and 24 stand where they are; the rest count from LastSlot
};

constexpr PanelObject kPanelObjects[] = {
    {1, 2, 1, 400, 95, 100, 0, false},    // top strip
    {2, 2, 2, 400, 540, 100, 0, false},   // bottom strip
    {5, 3, 1, 561, 43, 101, 1, false},    // "EXIT"
    {6, 3, 2, 320, 43, 101, 1, false},    // "ENDE"
    {7, 3, 5, 47, 520, 101, 1, false},    // "SPIEL"
    {8, 3, 5, 147, 520, 101, 1, false},   // "HILFE"
    {9, 3, 5, 97, 570, 101, 1, false},    // "WERBUNG"
    {10, 3, 6, 653, 520, 101, 1, false},  // "SOUND"
    {12, 3, 1, 240, 43, 101, 1, false},   // "START"
    {13, 3, 3, 480, 43, 101, 1, false},   // "NEU"
    {14, 3, 2, 400, 43, 101, 1, false},   // "ENTER"
    {21, 3, 5, 753, 520, 101, 1, true},   // "TIPS"
    {22, 3, 5, 703, 570, 101, 1, true},   // "TRICKS"
    {24, 10, 1, 400, 259, 50, 0, true},   // background
};
constexpr int32_t kPanelLastSlot = 24;

// --- the labels that follow their buttons --------------------------------

struct Label {
    int16_t slot;
    const char* text;  // nullptr: the row shows SoundVolume, under "SOUND"
    int16_t dx, dy, font;
};

constexpr Label kLabels[] = {
    {5, "EXIT", -22, -4, 1},     {6, "ENDE", -24, -4, 1},  {7, "SPIEL", -26, -4, 1},
    {8, "HILFE", -28, -4, 1},    {9, "WERBUNG", -34, -4, 1}, {10, "SOUND", -28, -9, 1},
    {10, nullptr, -28, 1, 1},    {12, "START", -27, -4, 1}, {13, "NEU", -20, -4, 1},
    {14, "ENTER", -28, -4, 1},   {15, "JA", -17, -4, 1},    {16, "NEIN", -22, -4, 1},
    {17, "?", -21, -9, 2},       {21, "TIPS", -22, -4, 1},  {22, "TRICKS", -32, -4, 1},
};

constexpr int16_t kTitleX = 334, kTitleY = 535;
constexpr int16_t kCreditX = 289, kCreditY = 555;
// 26 characters, so that X 289 centres it on the screen.
constexpr const char* kCreditLine = "EIN SPIEL VON ORBITEX 2026";

// --- what the buttons do --------------------------------------------------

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
void GiveUp(Game& game) {
    if (game.board.GameRunning) game.board.GameOver = true;
}
void ShowBoard(Game& game) { ShowPage(game, kBoardPage); }
void ShowHelp(Game& game) { ShowPage(game, kHelpPage); }
void ShowMaker(Game& game) { ShowPage(game, kMakerPage); }
void ShowTips(Game& game) { ShowPage(game, kTipsPage); }
void ShowTricks(Game& game) { ShowPage(game, kTricksPage); }
void Louder(Game& game) {
    if (game.shell.SoundVolume < kVolumeMax) game.shell.SoundVolume += kVolumeStep;
}
void Softer(Game& game) {
    if (game.shell.SoundVolume > kVolumeMin) game.shell.SoundVolume -= kVolumeStep;
}
// NewGame releases the held button, so one press starts one game.
void Start(Game& game) {
    NewGame(game);
    game.panel.CurrentPage = kBoardPage;
    game.board.GameRunning = true;
}
void NameNew(Game& game) {
    if (game.panel.CurrentPage == kLowscorePage) ClearNameEntry(game);
}
void NameEnter(Game& game) {
    if (game.panel.CurrentPage == kLowscorePage) ConfirmNameEntry(game);
}

using Action = void (*)(Game&);

struct ButtonRow {
    int16_t button;
    Action left;
    Action right;
    bool notOnLowscorePage;  // the name entry may not be left by switching pages
};

constexpr ButtonRow kButtons[] = {
    {5, Exit, nullptr, true},
    {6, GiveUp, nullptr, false},
    {7, ShowBoard, nullptr, true},
    {8, ShowHelp, nullptr, true},
    {9, ShowMaker, nullptr, true},
    {10, Louder, Softer, false},
    {12, Start, nullptr, false},
    {13, NameNew, nullptr, false},
    {14, NameEnter, nullptr, false},
    {kYesButton, AnswerYes, nullptr, false},
    {kNoButton, AnswerNo, nullptr, false},
    {kCoinButton, AnswerCoin, nullptr, false},
    {21, ShowTips, nullptr, true},
    {22, ShowTricks, nullptr, true},
};

// --- the pages --------------------------------------------------------------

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

void BuildPanel(Game& game) {
    ObjectTable& t = game.objects;
    const int32_t base = t.LastSlot;
    for (const PanelObject& o : kPanelObjects) {
        const auto slot = static_cast<int16_t>(o.fixedSlot ? o.slot : base + o.slot);
        PlaceObject(game, slot, {o.kind, 1, o.piece, o.state, o.x, o.y, o.depth});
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
            QueueText(game, x, y, l.text, l.font, 0);
        } else {
            QueueText(game, x, y, DecimalText(game.shell.SoundVolume).View(), l.font, 0);
        }
    }
    ModeMenus(game);
    LowscoreSummary(game);
    DialogQuestion(game);
    QueueText(game, kTitleX, kTitleY, "ORBITEX", 2, 0);
    QueueText(game, kCreditX, kCreditY, kCreditLine, 6, 0);
}

void ButtonAction(Game& game, int16_t button) {
    for (const ButtonRow& row : kButtons) {
        if (row.button != button) continue;
        if (row.notOnLowscorePage && game.panel.CurrentPage == kLowscorePage) return;
        if (game.mouse.LeftDown && row.left != nullptr) row.left(game);
        if (game.mouse.RightDown && row.right != nullptr) row.right(game);
        return;
    }
}

void DispatchPage(Game& game) {
    // CurrentPage is read afresh for every row: a page may switch to a later one.
    for (const PageRow& row : kPages) {
        if (game.panel.CurrentPage == row.page) row.routine(game);
    }
}

}  // namespace orbitex
