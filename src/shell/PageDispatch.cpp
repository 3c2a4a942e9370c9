// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/PageDispatch.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/BoardPage.h"
#include "game/CoachView.h"
#include "lowscore/LowscoreFile.h"
#include "lowscore/LowscorePage.h"
#include "lowscore/LowscoreStore.h"
#include "shell/Game.h"
#include "shell/NewGame.h"
#include "ui/ControlPanel.h"
#include "ui/ExitDialog.h"
#include "ui/InfoPages.h"
#include "ui/KeyCommands.h"
#include "ui/ModeMenu.h"

namespace orbitex {

namespace {

constexpr int32_t kVolumeMin = 10000;
constexpr int32_t kVolumeMax = 50000;

void CloseOpenDialog(Game& game) {
    if (!game.panel.DialogOpen) return;
    CloseDialog(game.objects);
    game.panel.DialogOpen = false;
}

bool GameInProgress(const Rules& r) { return r.GameRunning && !r.GameOver; }

// A press that switches something acts once, not on every tick it is held.
void UsePress(Game& game, TickInput& input) {
    game.mouse.ClickPending = false;
    game.mouse.LeftDown = false;
    input.ClickPending = false;
    input.LeftDown = false;
}

// The name typed on the lowscore page (or "-") into the won game's place in memory.
void TakeTypedName(Game& game) {
    const LowscoreEntry entry = ConfirmNameEntry(game.nameEntry, game.rules);
    if (entry.Place >= 1 && entry.Place <= kLowscorePlaces) {
        const auto row = static_cast<size_t>(entry.Row);
        const auto place = static_cast<size_t>(entry.Place);
        game.lowscores.LowscoreScores[row][place] = entry.Score;
        game.lowscores.LowscoreNames[row][place] = entry.Name;
    }
}

void StoreName(Game& game) {
    TakeTypedName(game);
    // A failed write costs nothing but the file: the old table stays on disk,
    // the new entries in memory, the window says they are not saved, and the
    // next confirmed name or the end of the game writes them again.
    std::string error;
    if (!StoreLowscores(game.lowscores, *game.machine, error))
        game.machine->Report(error + "; the entry is kept and written again with the next name or when the game ends");
}

// What a failed write at quit loses: "KIM with 2 attempts in row 1, - with 5 attempts in row 9".
std::string Listed(const std::vector<LowscoreEntry>& entries) {
    std::string list;
    for (const LowscoreEntry& e : entries) {
        if (!list.empty()) list += ", ";
        list += e.Name + " with " + std::to_string(e.Score) + (e.Score == 1 ? " attempt" : " attempts") + " in row " +
                std::to_string(e.Row);
    }
    return list;
}

// Every request of every page and of the panel is carried out here.
void Apply(Game& game, TickInput& input, const Request& r) {
    switch (r.Kind) {
        case RequestKind::NewGame:
            NewGameOnPress(game, input);
            break;
        case RequestKind::StartPlay:
            StartPlay(game.rules);
            game.coach.Coached = game.settings.CoachOn;
            break;
        case RequestKind::GiveUp:
            GiveUp(game.rules);
            break;
        case RequestKind::ShowPage:
            game.panel.CurrentPage = r.Value;
            CloseOpenDialog(game);
            break;
        case RequestKind::BeginNameEntry:
            game.panel.CurrentPage = kLowscorePage;
            BeginNameEntry(game.nameEntry);
            break;
        case RequestKind::ClearName:
            ClearNameEntry(game.nameEntry);
            break;
        case RequestKind::StoreName:
            StoreName(game);
            break;
        case RequestKind::OpenDialog:
            if (!game.panel.DialogOpen) OpenDialog(game.objects);
            game.panel.DialogOpen = true;
            game.panel.CurrentPage = kBoardPage;  // the dialog always stands over the board
            break;
        case RequestKind::CloseDialog:
            CloseOpenDialog(game);
            break;
        case RequestKind::Quit:
            game.shell.QuitRequested = true;
            break;
        case RequestKind::TossCoin:
            // Closing removes the button, so one press decides once.
            if (game.random.Next(2) == 0) {
                game.shell.QuitRequested = true;
            } else {
                CloseOpenDialog(game);
            }
            break;
        case RequestKind::ChangeVolume:
            game.settings.SoundVolume = std::clamp(game.settings.SoundVolume + r.Value, kVolumeMin, kVolumeMax);
            break;
        case RequestKind::ChooseMode:
            game.settings.GameMode = r.Value;
            break;
        case RequestKind::ChooseLimit:
            game.settings.RepeatLimit = r.Value;
            break;
        case RequestKind::SwitchCoach:
            game.settings.CoachOn = !game.settings.CoachOn;
            if (game.settings.CoachOn && GameInProgress(game.rules)) game.coach.Coached = true;
            UsePress(game, input);
            break;
        case RequestKind::AskCoach:
            if (GameInProgress(game.rules) && game.panel.CurrentPage == kBoardPage) {
                game.settings.CoachOn = true;
                game.coach.Coached = true;
                game.coach.SuggestionFor = game.rules.CurrentAttempt;
            }
            if (r.Value != 0) UsePress(game, input);  // the button; a key leaves a held press alone
            break;
    }
}

void Apply(Game& game, TickInput& input, const Requests& requests) {
    for (const Request& r : requests) Apply(game, input, r);
}

// The pages by number. The board comes before the lowscore page, so a won game
// handed over runs the lowscore page in the same tick.
struct PageRow {
    int32_t Page;
    Requests (*Run)(Game& game, const TickInput& input);
};

Requests RunBoard(Game& game, const TickInput& input) {
    PageOutput out{game.objects, game.glyphs, game.cues};
    const Requests requests =
        BoardPage(input, game.rules, game.board,
                  {game.lowscores, game.panel.DialogOpen, game.shell.ScreenWidth, game.texts, game.coach.Coached}, out);
    CoachView(input, game.settings.CoachOn, game.panel.DialogOpen, game.rules, game.board, game.coach, game.texts, out);
    return requests;
}
Requests RunLowscore(Game& game, const TickInput& input) {
    LowscorePage(input, game.rules, game.lowscores, game.nameEntry, game.texts, game.glyphs);
    return {};
}
template <void (*Page)(const Catalogue&, GlyphQueue&)>
Requests RunInfo(Game& game, const TickInput&) {
    Page(game.texts, game.glyphs);
    return {};
}

constexpr PageRow kPages[] = {
    {kBoardPage, RunBoard},
    {kHelpPage, RunInfo<HelpPage>},
    {kMakerPage, RunInfo<MakerPage>},
    {kLowscorePage, RunLowscore},
    {kTipsPage, RunInfo<TipsPage>},
    {kTricksPage, RunInfo<TricksPage>},
};

}  // namespace

void RunPages(Game& game, TickInput& input) {
    // Keys act before the pages, each on the state the one before left, so the
    // page or dialog they ask for shows in this very tick.
    for (int32_t k = 0; k < input.KeyCount; ++k)
        Apply(game, input, KeyCommand(input.Keys[static_cast<size_t>(k)], game.panel));
    // CurrentPage is read afresh for every row: a page may switch to a later one.
    for (const PageRow& row : kPages) {
        if (game.panel.CurrentPage == row.Page) Apply(game, input, row.Run(game, input));
    }
    // The looks follow the page that ran and the game as it now stands; they are
    // kept for this tick, so a new game made later in it shows them too.
    game.panel.Looks = LooksOf(game.panel, GameInProgress(game.rules));
    ApplyPanelLooks(game.objects, game.panel.Looks);
    PanelLabels(game.objects, game.settings, game.panel.Looks, game.texts, game.glyphs);
    Apply(game, input, ModeMenus(input, game.settings, game.rules, game.texts, game.glyphs));
    LowscoreSummary(game.settings.GameMode, game.rules, game.lowscores, game.texts, game.glyphs);
    DialogQuestion(game.panel.DialogOpen, game.objects, game.texts, game.glyphs);
    PanelTitle(game.texts, game.glyphs);
}

void SaveBeforeQuit(Game& game) {
    // A won place whose name is still being typed is stored as ENTER would
    // store it: quitting never throws it away.
    if (game.panel.CurrentPage == kLowscorePage && game.nameEntry.LowscoreEntered) TakeTypedName(game);
    if (!HasUnsavedLowscores(game.lowscores)) {
        game.lowscores.SaveFailed = false;
        return;
    }
    const std::vector<LowscoreEntry> unsaved = UnsavedLowscores(game.lowscores);
    // An end from outside (a logout, a lost display) says what it saved: the
    // player did not see the game go.
    const std::string& cause = game.shell.EndCause;
    const std::string why = cause.empty() ? "" : " (" + cause + ")";
    std::string error;
    if (!StoreLowscores(game.lowscores, *game.machine, error))
        game.machine->Report(error + "; lost: " + Listed(unsaved) + why);
    else if (!cause.empty())
        game.machine->Report(std::string(kLowscoreFile) + ": saved " + Listed(unsaved) + " as the game ended" + why);
}

void RunPanelButtons(Game& game, TickInput& input, const PressedButtons& pressed) {
    if (pressed.Count == 0) return;
    const ObjectTable& t = game.objects;
    for (int32_t i = 0; i < pressed.Count; ++i) {
        const int16_t slot = pressed.Slot[static_cast<size_t>(i)];
        // An earlier action may have taken this button away (the dialog closed).
        if (t.ObjUsed[slot] > 0 && t.ObjKind[slot] == kButtonKind)
            Apply(game, input, PanelButton(slot, input, game.panel, GameInProgress(game.rules)));
    }
    // An action may have rebuilt the table (START) or opened the dialog: every
    // object stands in this frame with its rectangle.
    DeriveGeometry(game.objects);
}

}  // namespace orbitex
