// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/ExitDialog.h"

#include "ui/PanelState.h"

namespace orbitex {

namespace {

struct DialogObject {
    int16_t Slot, Kind, X, Y, Depth, State;
    int32_t Tag;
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
    int16_t X, Y;
    const char* Text;
};
constexpr QuestionLine kQuestion[] = {
    {240, 230, N_("WOLLEN SIE WIRKLICH")},
    {240, 250, N_("DAS SPIEL VERLASSEN")},
    {240, 270, N_("         ?         ")},
};

}  // namespace

void OpenDialog(ObjectTable& objects) {
    for (const DialogObject& o : kDialogObjects) {
        PlaceObject(objects, o.Slot, {o.Kind, 1, kDialogPiece, o.State, o.X, o.Y, o.Depth});
        objects.ObjTag[o.Slot] = o.Tag;
    }
}

void CloseDialog(ObjectTable& objects) {
    for (const DialogObject& o : kDialogObjects) ResetObject(objects, o.Slot);
}

void DialogQuestion(bool dialogOpen, const ObjectTable& objects, const Catalogue& texts, GlyphQueue& glyphs) {
    if (!dialogOpen || objects.ObjTag[kDialogFrameSlot] != kExitQuestion) return;
    for (const QuestionLine& line : kQuestion) QueueText(glyphs, line.X, line.Y, Tr(texts, line.Text), kFontLargeGreen);
}

}  // namespace orbitex
