// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/PageDispatch.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/BoardPage.h"
#include "game/CoachView.h"
#include "game/ReviewPage.h"
#include "lowscore/LowscoreFile.h"
#include "lowscore/LowscorePage.h"
#include "lowscore/LowscoreStore.h"
#include "rules/Modes.h"
#include "scene/HitBox.h"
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

// The kept game goes (START, another mode or limit): so does its review.
void DropFinished(Game& game) {
    game.finished.Kept = false;
    ForgetReview(game.review);
}

// A game that just ended is kept, for its review.
void KeepFinished(Game& game) { KeepIfEnded(game.finished, game.rules, game.coach.Coached); }

// Whether switching the coach on or asking for a hint now would cost the game
// in progress its chance of a lowscore place: it is not coached yet, and a win
// with the attempt being filled would still enter the table.
bool CostsAPlace(const Game& game) {
    const Rules& r = game.rules;
    return GameInProgress(r) && !game.coach.Coached &&
           EntersTable(game.lowscores, LowscoreRow(r.Mode, r.BoardRepeatLimit), r.CurrentAttempt);
}

// What the panel's buttons depend on besides the pages.
void PanelFacts(Game& game) {
    game.panel.ReviewAvailable = game.finished.Kept;
    game.panel.HintUseful = HintWouldAct(game.rules, game.board, game.coach);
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

// Who asked: the pointer (a press that acts once is then used up) or a key.
enum class From : uint8_t { Pointer, Key };

// Every request of every page, of the panel and of the keys is carried out
// here. True when it changes what the player is talking to (another board,
// page or dialog), so that keys said before it to the old one are dropped.
bool Apply(Game& game, const Request& r, From from) {
    switch (r.Kind) {
        case RequestKind::NewGame:
            NewGame(game);
            // A left button still held after a new game started counts as
            // released until it is pressed again, whoever asked.
            UsePress(game);
            return true;
        case RequestKind::StartPlay:
            DropFinished(game);
            StartPlay(game.rules);
            game.coach.Coached = game.settings.CoachOn;
            return true;
        case RequestKind::GiveUp:
            GiveUp(game.rules);
            return true;
        case RequestKind::ShowPage:
            game.panel.CurrentPage = r.Value;
            CloseOpenDialog(game);
            return true;
        case RequestKind::BeginNameEntry:
            game.panel.CurrentPage = kLowscorePage;
            BeginNameEntry(game.nameEntry, r.Value);
            return true;
        case RequestKind::ClearName:
            ClearNameEntry(game.nameEntry);
            return false;
        case RequestKind::StoreName:
            StoreName(game);
            return true;
        case RequestKind::OpenDialog:
            if (!game.panel.DialogOpen) OpenDialog(game.objects);
            game.panel.DialogOpen = true;
            game.panel.CurrentPage = kBoardPage;  // the dialog always stands over the board
            return true;
        case RequestKind::CloseDialog:
            CloseOpenDialog(game);
            return true;
        case RequestKind::Quit:
            game.shell.QuitRequested = true;
            return true;
        case RequestKind::TossCoin:
            // Closing removes the button, so one press decides once.
            if (game.random.Next(2) == 0) {
                game.shell.QuitRequested = true;
            } else {
                CloseOpenDialog(game);
            }
            return true;
        case RequestKind::ChangeVolume:
            game.settings.SoundVolume = std::clamp(game.settings.SoundVolume + r.Value, kVolumeMin, kVolumeMax);
            return false;
        case RequestKind::ChooseMode:
            DropFinished(game);
            game.settings.GameMode = r.Value;
            return false;
        case RequestKind::ChooseLimit:
            DropFinished(game);
            game.settings.RepeatLimit = r.Value;
            return false;
        case RequestKind::SwitchCoach:
            // The button's press is used; a key leaves a held press alone.
            if (from == From::Pointer) UsePress(game);
            if (!game.settings.CoachOn && CostsAPlace(game) && game.coach.Question != kAskCoach) {
                // First the question, on the board where the game is.
                game.coach.Question = kAskCoach;
                game.panel.CurrentPage = kBoardPage;
                return true;
            }
            game.coach.Question = kNoQuestion;
            game.settings.CoachOn = !game.settings.CoachOn;
            if (game.settings.CoachOn && GameInProgress(game.rules)) game.coach.Coached = true;
            return false;
        case RequestKind::AskCoach:
            if (from == From::Pointer) UsePress(game);
            if (!GameInProgress(game.rules) || game.panel.CurrentPage != kBoardPage) return false;
            if (CostsAPlace(game) && game.coach.Question != kAskHint) {
                game.coach.Question = kAskHint;
                return false;
            }
            game.coach.Question = kNoQuestion;
            game.settings.CoachOn = true;
            game.coach.Coached = true;
            game.coach.SuggestionFor = game.rules.CurrentAttempt;
            return false;
        case RequestKind::SwitchSound:
            game.settings.SoundOn = !game.settings.SoundOn;
            return false;
    }
    return false;
}

bool Apply(Game& game, const Requests& requests, From from) {
    bool changed = false;
    for (const Request& r : requests) changed |= Apply(game, r, from);
    return changed;
}

// The commands of this tick for the pages that take them, from the keys.
struct PageCommands {
    Commands Board;
    Commands Name;
    Commands Review;
};

// The pages by number. The board comes before the lowscore page, so a won game
// handed over runs the lowscore page in the same tick.
struct PageRow {
    int32_t Page;
    Requests (*Run)(Game& game, const TickInput& input, const PageCommands& commands);
};

Requests RunBoard(Game& game, const TickInput& input, const PageCommands& commands) {
    PageOutput out{game.objects, game.glyphs, game.cues};
    const Requests requests = BoardPage(input, commands.Board, game.rules, game.board,
                                        {game.lowscores, game.panel.DialogOpen, game.shell.ScreenWidth, game.texts,
                                         game.coach.Coached, game.coach.Question != kNoQuestion},
                                        out);
    CoachView(input, game.settings.CoachOn, game.panel.DialogOpen, game.rules, game.board, game.coach, game.texts, out);
    return requests;
}
Requests RunLowscore(Game& game, const TickInput& input, const PageCommands& commands) {
    LowscorePage(input, commands.Name, game.rules, game.lowscores, game.nameEntry, game.texts, game.glyphs);
    return {};
}
Requests RunReview(Game& game, const TickInput& input, const PageCommands& commands) {
    ReviewPage(input, commands.Review, game.finished, game.coach.Lockstep, game.review, game.texts, game.glyphs);
    return {};
}
template <void (*Page)(const Catalogue&, GlyphQueue&)>
Requests RunInfo(Game& game, const TickInput&, const PageCommands&) {
    Page(game.texts, game.glyphs);
    return {};
}

constexpr PageRow kPages[] = {
    {kBoardPage, RunBoard},
    {kHelpPage, RunInfo<HelpPage>},
    {kKeysPage, RunInfo<KeysPage>},
    {kMakerPage, RunInfo<MakerPage>},
    {kLowscorePage, RunLowscore},
    {kReviewPage, RunReview},
    {kTipsPage, RunInfo<TipsPage>},
    {kTricksPage, RunInfo<TricksPage>},
};

KeyContext ContextOf(const Game& game) {
    KeyContext c;
    c.Page = game.panel.CurrentPage;
    c.DialogOpen = game.panel.DialogOpen;
    c.GameInProgress = GameInProgress(game.rules);
    c.Is3D = game.rules.Mode >= 1 && game.rules.Mode <= kModeCount && ModeOf(game.rules.Mode).Is3D;
    c.YesKey = YesLetter(game.texts);
    c.NoKey = NoLetter(game.texts);
    c.ReviewAvailable = game.finished.Kept;
    return c;
}

// A panel button pressed by a key: what the button asks for while the left
// (or right) button holds it, where it stands and acts now; nothing for a
// button that is not there (the dialog's, while it is closed).
Requests PressedByKey(const Game& game, const Command& c) {
    const auto slot = static_cast<int16_t>(c.Value);
    const ObjectTable& t = game.objects;
    if (slot < 1 || slot >= kFirstBoardSlot || t.ObjUsed[slot] <= 0 || t.ObjKind[slot] != kButtonKind) return {};
    TickInput press;
    press.LeftDown = !c.Right;
    press.RightDown = c.Right;
    return PanelButton(slot, press, game.panel, GameInProgress(game.rules));
}

// One command of a key: the panel's and the menus' are carried out at once,
// the pages' wait for their page in this tick.
void Route(Game& game, const Command& c, PageCommands& pages) {
    bool changed = false;
    switch (c.Kind) {
        case CommandKind::None:
            return;
        case CommandKind::PickSwatch:
        case CommandKind::StepSwatch:
        case CommandKind::Place:
        case CommandKind::EmptyHole:
        case CommandKind::TakeBack:
        case CommandKind::MoveFocus:
        case CommandKind::ViewAttempt:
            pages.Board.Add(c);
            return;
        case CommandKind::AddLetter:
        case CommandKind::EraseLetter:
            pages.Name.Add(c);
            return;
        case CommandKind::TurnPage:
            pages.Review.Add(c);
            return;
        case CommandKind::PressButton:
            changed = Apply(game, PressedByKey(game, c), From::Key);
            break;
        case CommandKind::ChooseMode:
        case CommandKind::ChooseLimit:
            changed = Apply(game, MenuChoice(c, game.settings, game.rules), From::Key);
            break;
        case CommandKind::SwitchSound:
            changed = Apply(game, Request{RequestKind::SwitchSound, 0}, From::Key);
            break;
        case CommandKind::ShowPage:
            changed = Apply(game, Request{RequestKind::ShowPage, c.Value}, From::Key);
            break;
    }
    if (changed) {
        pages.Board.Clear();
        pages.Name.Clear();
        pages.Review.Clear();
    }
}

}  // namespace

void RunPages(Game& game, const TickInput& input) {
    PanelFacts(game);
    // The coach's question waits for its own button or key; a press anywhere
    // else, or any other key, is an answer too: no.
    const auto asking = [&game] {
        return game.coach.Question == kAskHint ? kSuggestButton : game.coach.Question == kAskCoach ? kCoachButton : 0;
    };
    if (asking() != 0) {
        const TickInput seen = Seen(game, input);
        const int16_t button = asking();
        const ObjectTable& t = game.objects;
        const HitBox box = BoxAround(t.ObjX[button], t.ObjY[button], t.ObjHalfWidth[button], t.ObjHalfHeight[button]);
        const bool overIt = StrictlyInside(box, seen.MouseX, seen.MouseY);
        if ((seen.LeftDown || seen.RightDown) && !overIt) game.coach.Question = kNoQuestion;
    }
    // Keys act before the pages, each on the state the one before left, so the
    // page or dialog they ask for shows in this very tick; what they say to a
    // page waits for that page.
    PageCommands commands;
    for (int32_t k = 0; k < input.KeyCount; ++k) {
        const KeyCommandPair pair = KeyCommands(input.Keys[static_cast<size_t>(k)], ContextOf(game));
        const Command& c = pair.First;
        if (asking() != 0 && !(c.Kind == CommandKind::PressButton && c.Value == asking() && !c.Right))
            game.coach.Question = kNoQuestion;
        Route(game, pair.First, commands);
        Route(game, pair.Then, commands);
    }
    // CurrentPage is read afresh for every row: a page may switch to a later one.
    for (const PageRow& row : kPages) {
        if (game.panel.CurrentPage == row.Page) Apply(game, row.Run(game, Seen(game, input), commands), From::Pointer);
    }
    // A game the board has just ended is kept before the panel shows what it offers.
    KeepFinished(game);
    PanelFacts(game);
    // The looks follow the page that ran and the game as it now stands; they are
    // kept for this tick, so a new game made later in it shows them too.
    game.panel.Looks = LooksOf(game.panel, GameInProgress(game.rules));
    ApplyPanelLooks(game.objects, game.panel.Looks);
    PanelLabels(game.objects, game.settings, game.panel.Looks, game.texts, game.glyphs);
    Apply(game, ModeMenus(Seen(game, input), game.settings, game.rules, game.texts, game.glyphs), From::Pointer);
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

void RunPanelButtons(Game& game, const TickInput& input, const PressedButtons& pressed) {
    if (pressed.Count == 0) return;
    const ObjectTable& t = game.objects;
    for (int32_t i = 0; i < pressed.Count; ++i) {
        const int16_t slot = pressed.Slot[static_cast<size_t>(i)];
        // An earlier action may have taken this button away (the dialog closed).
        if (t.ObjUsed[slot] > 0 && t.ObjKind[slot] == kButtonKind) {
            PanelFacts(game);
            Apply(game, PanelButton(slot, Seen(game, input), game.panel, GameInProgress(game.rules)), From::Pointer);
        }
    }
    // ENDE gives a game up here, after the pages.
    KeepFinished(game);
    // An action may have rebuilt the table (START) or opened the dialog: every
    // object stands in this frame with its rectangle.
    DeriveGeometry(game.objects);
}

}  // namespace orbitex
