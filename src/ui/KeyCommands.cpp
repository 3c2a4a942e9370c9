// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/KeyCommands.h"

namespace orbitex {

namespace {

enum class When : uint8_t {
    DialogOpen,
    DialogClosed,     // and not on the lowscore page, as EXIT
    NotOnLowscorePage,
    OnBoard,          // the board shows, without the dialog over it
};

struct KeyRow {
    Key Code;
    bool Ctrl;  // held with the key, or not
    When Where;
    RequestKind Ask;
    int32_t Value;
};

using enum RequestKind;

// Alt with a key is the window's business (Alt+Enter), never the game's.
constexpr KeyRow kKeys[] = {
    {Key::Escape, false, When::DialogOpen, CloseDialog, 0},
    {Key::Escape, false, When::DialogClosed, OpenDialog, 0},
    {Key::Q, true, When::NotOnLowscorePage, OpenDialog, 0},
    {Key::F1, false, When::NotOnLowscorePage, ShowPage, kHelpPage},
    {Key::H, false, When::OnBoard, AskCoach, 0},
};

bool Holds(When when, const PanelState& panel) {
    const bool onLowscorePage = panel.CurrentPage == kLowscorePage;
    switch (when) {
        case When::DialogOpen: return panel.DialogOpen;
        case When::DialogClosed: return !panel.DialogOpen && !onLowscorePage;
        case When::NotOnLowscorePage: return !onLowscorePage;
        case When::OnBoard: return panel.CurrentPage == kBoardPage && !panel.DialogOpen;
    }
    return false;
}

}  // namespace

Requests KeyCommand(const KeyPress& key, const PanelState& panel) {
    Requests requests;
    if (key.Alt) return requests;
    for (const KeyRow& row : kKeys) {
        if (row.Code != key.Code || row.Ctrl != key.Ctrl || !Holds(row.Where, panel)) continue;
        requests.Add(row.Ask, row.Value);
        break;
    }
    return requests;
}

}  // namespace orbitex
