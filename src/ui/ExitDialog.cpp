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
constexpr int32_t kExitQuestion = 1;  // the frame's tag: which question it asks

constexpr DialogObject kDialogObjects[] = {
    {kDialogFrameSlot, kLayoutKind, 400, 300, kPanelDepth, 0, kExitQuestion},
    {kYesButton, kButtonKind, 321, 348, kButtonDepth, kButtonUp, 0},
    {kNoButton, kButtonKind, 481, 348, kButtonDepth, kButtonUp, 0},
    {kCoinButton, kButtonKind, 400, 320, kButtonDepth, kButtonUp, 0},
};

// The frame is layout piece 5; the answers use button look 5.
constexpr int16_t kDialogPiece = 5;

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
        PlaceObject(game.objects, o.slot, {o.kind, 1, kDialogPiece, o.state, o.x, o.y, o.depth});
        game.objects.ObjTag[o.slot] = o.tag;
    }
}

void CloseDialog(Game& game) {
    if (!game.panel.DialogOpen) return;
    game.panel.DialogOpen = false;
    for (const DialogObject& o : kDialogObjects) ResetObject(game.objects, o.slot);
}

void DialogQuestion(Game& game) {
    if (!game.panel.DialogOpen || game.objects.ObjTag[kDialogFrameSlot] != kExitQuestion) return;
    for (const QuestionLine& line : kQuestion) QueueText(game.glyphs, line.x, line.y, line.text, kFontLargeGreen);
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
