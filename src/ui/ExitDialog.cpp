#include "ui/ExitDialog.h"

#include "shell/Game.h"
#include "text/GlyphQueue.h"

namespace orbitex {

namespace {

struct DialogObject {
    int16_t slot, kind, x, y, depth, state;
    int32_t tag;
};

// Frame first, then the buttons; the frame lies over the board (89, 90) and
// under its own buttons.
constexpr DialogObject kDialogObjects[] = {
    {kDialogFrameSlot, 2, 400, 300, 100, 0, 1},
    {kYesButton, 3, 321, 348, 101, 1, 0},
    {kNoButton, 3, 481, 348, 101, 1, 0},
    {kCoinButton, 3, 400, 320, 101, 1, 0},
};

constexpr int16_t kDialogPiece = 5;
constexpr int32_t kExitDialogKind = 1;  // the frame's tag: which question it asks

struct QuestionLine {
    int16_t x, y;
    const char* text;
};
constexpr QuestionLine kQuestion[] = {
    {240, 230, "WOLLEN SIE WIRKLICH"},
    {240, 250, "DAS SPIEL VERLASSEN"},
    {240, 270, "         ?         "},
};

}  // namespace

void OpenDialog(Game& game) {
    for (const DialogObject& o : kDialogObjects) {
        PlaceObject(game, o.slot, {o.kind, 1, kDialogPiece, o.state, o.x, o.y, o.depth});
        game.objects.ObjTag[o.slot] = o.tag;
    }
}

void CloseDialog(Game& game) {
    if (!game.panel.DialogOpen) return;
    game.panel.DialogOpen = false;
    for (const DialogObject& o : kDialogObjects) ResetObject(game, o.slot);
}

void DialogQuestion(Game& game) {
    if (!game.panel.DialogOpen || game.objects.ObjTag[kDialogFrameSlot] != kExitDialogKind) return;
    for (const QuestionLine& line : kQuestion) QueueText(game, line.x, line.y, line.text, 2, 0);
}

void AnswerYes(Game& game) { game.shell.QuitRequested = true; }

void AnswerNo(Game& game) { CloseDialog(game); }

// Leaves or stays at even odds. Closing removes the button, so one press decides once.
void AnswerCoin(Game& game) {
    if (game.random.Next(2) == 0) {
        game.shell.QuitRequested = true;
    } else {
        CloseDialog(game);
    }
}

}  // namespace orbitex
