// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Keeping.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <utility>

#include "game/AttemptNavigator.h"
#include "game/BoardMoves.h"
#include "keep/GameId.h"
#include "keep/SavedGameStore.h"
#include "rules/Modes.h"
#include "shell/Game.h"

namespace orbitex {

namespace {

KeptSettings Current(const Game& g) {
    KeptSettings s;
    s.Mode = g.settings.GameMode;
    s.Limit = g.settings.RepeatLimit;
    s.SoundOn = g.settings.SoundOn;
    s.Volume = g.settings.SoundVolume;
    s.CoachOn = g.settings.CoachOn;
    s.FullScreen = g.keep.FullScreen;
    s.WindowWidth = std::clamp(g.keep.WindowWidth, kKeptWindowMinWidth, kKeptWindowMaxSide);
    s.WindowHeight = std::clamp(g.keep.WindowHeight, kKeptWindowMinHeight, kKeptWindowMaxSide);
    return s;
}

bool SameRules(const Rules& a, const Rules& b) {
    return a.Mode == b.Mode && a.AttemptCount == b.AttemptCount && a.CodeSize == b.CodeSize &&
           a.BoardRepeatLimit == b.BoardRepeatLimit && a.CurrentAttempt == b.CurrentAttempt &&
           a.GameRunning == b.GameRunning && a.GameOver == b.GameOver && a.GameWon == b.GameWon &&
           a.CellColour == b.CellColour && a.SecretCode == b.SecretCode && a.GoldCount == b.GoldCount &&
           a.SilverCount == b.SilverCount && a.BronzeCount == b.BronzeCount;
}

// Whether the player did anything in the game yet: a ball placed or an attempt rated.
bool Began(const Rules& r) {
    if (r.CurrentAttempt > 1) return true;
    const int32_t cells = CellsOf(r);
    for (int32_t c = 1; c <= cells; ++c)
        if (r.CellColour[size_t(r.CurrentAttempt)][size_t(c)] != kEmptyHole) return true;
    return false;
}

// The game on the board as the statistics count it; one still being played
// counts as given up. The date is stamped after the tick.
FinishedGame EndOf(uint64_t id, const Rules& r, bool coached) {
    FinishedGame f;
    f.Id = id;
    f.Mode = r.Mode;
    f.Limit = r.BoardRepeatLimit;
    f.Coached = coached;
    f.Attempts = std::clamp<int32_t>(r.CurrentAttempt - 1, 0, r.AttemptCount);
    if (r.GameOver && r.GameWon) f.Result = GameResult::Won;
    else if (r.GameOver && r.CurrentAttempt > r.AttemptCount) f.Result = GameResult::Lost;
    else f.Result = GameResult::GivenUp;
    return f;
}

void Note(KeepState& k, const FinishedGame& f) {
    if (k.FinishedCount < static_cast<int32_t>(k.Finished.size())) k.Finished[size_t(k.FinishedCount++)] = f;
}

SavedGame Capture(const Game& g) {
    SavedGame s;
    s.Id = g.keep.GameId;
    s.rules = g.rules;
    s.Coached = g.coach.Coached;
    s.SelectedColour = g.board.SelectedColour;
    const int32_t most = MaxBoardShift(g.rules.Mode);
    s.BoardShift = std::clamp(BoardShift(g.objects, g.board, g.rules), -most, most);
    s.BoardGlide = ModeOf(g.rules.Mode).Is3D ? std::clamp(g.board.ScrollSpeed, -kMostBoardGlide, kMostBoardGlide) : 0;
    return s;
}

void UpdateShown(KeepState& k) {
    k.Shown = ShownStatistics(k.Stats);
    ++k.ShownSerial;
}

// Differs from run to run and machine to machine, so that two runs on one
// folder never give two games one identity.
uint64_t GatherEntropy(const Game& g) {
    uint64_t e = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    e ^= reinterpret_cast<uintptr_t>(&g) * 0x9E3779B97F4A7C15ull;
    try {
        std::random_device device;
        e ^= (uint64_t{device()} << 32) ^ device();
    } catch (...) {
        // The clock and the address alone, then.
    }
    return e;
}

void Submit(KeepState& k, KeepJob job) { k.Worker->Submit(std::move(job)); }

// What the worker did is taken in; a failure is said once until a write of
// its kind succeeds. At quit a failed save of the game in progress says what
// stands in its place.
void TakeOutcomes(Game& g, bool atQuit = false) {
    KeepState& k = g.keep;
    bool statistics = false;
    for (KeepOutcome& o : k.Worker->Take()) {
        switch (o.Kind) {
            case KeepJobKind::WriteSettings:
                if (!o.Done && !k.SettingsFailed)
                    g.machine->Report(o.Error + "; the settings are written again when one changes or the game ends");
                k.SettingsFailed = !o.Done;
                break;
            case KeepJobKind::SaveGame:
            case KeepJobKind::ClearGame:
                if (!o.Done && atQuit) {
                    const std::string& cause = g.shell.EndCause;
                    g.machine->Report(o.Error +
                                      (k.GameSaveFailed ? "; the game in progress is lost" : "; its last move's save stands") +
                                      (cause.empty() ? "" : " (" + cause + ")"));
                } else if (!o.Done && !k.GameSaveFailed) {
                    g.machine->Report(o.Error + "; tried again with the next move");
                }
                k.GameSaveFailed = !o.Done;
                break;
            case KeepJobKind::StoreStatistics:
                statistics = true;
                if (o.Done) {
                    k.Stats.Known = std::move(o.Statistics.Known);
                    // The games this store took are in the file now.
                    std::erase_if(k.Stats.Pending, [&](const FinishedGame& p) {
                        return std::any_of(k.Stats.Known.Recent.begin(), k.Stats.Known.Recent.end(),
                                           [&](const FinishedGame& s) { return s.Id == p.Id; });
                    });
                    k.Stats.SaveFailed = false;
                    if (!o.Error.empty()) g.machine->Report(o.Error);
                } else {
                    k.Stats.SaveFailed = true;
                    g.machine->Report(o.Error + "; kept to be stored with the next game's end or when the game ends");
                }
                break;
        }
    }
    if (statistics) UpdateShown(k);
}

void SettingsStep(Game& g, bool atQuit) {
    KeepState& k = g.keep;
    if (!k.Options.Settings) return;
    // SOUND held, or TRAINER pressed: written once, when let go.
    if (!atQuit && (g.mouse.LeftDown || g.mouse.RightDown)) return;
    const KeptSettings now = Current(g);
    if (now == k.Written) return;
    k.Written = now;
    KeepJob job;
    job.Kind = KeepJobKind::WriteSettings;
    job.Settings = now;
    Submit(k, std::move(job));
}

void EndStep(Game& g) {
    KeepState& k = g.keep;
    const Rules& r = g.rules;
    SavedGame ended;
    if (k.GameId != 0 && !k.Ended && r.GameRunning && r.GameOver) {
        const FinishedGame f = EndOf(k.GameId, r, g.coach.Coached);
        Note(k, f);
        if (f.Result == GameResult::Won) k.LastWin = f;
        k.Ended = true;
        k.ClearSlot = true;
        // A win or a loss stays in its slot, whole, while its statistics are not stored.
        if (f.Result != GameResult::GivenUp) ended = Capture(g);
    }
    if (k.FinishedCount == 0 && !k.ClearSlot) return;
    const int64_t now = std::clamp<int64_t>(g.machine->CalendarSeconds(), 0, kLatestEnd);
    for (int32_t i = 0; i < k.FinishedCount; ++i) {
        FinishedGame f = k.Finished[size_t(i)];
        f.EndedAt = now;
        if (k.Options.Statistics) k.Stats.Pending.push_back(f);
    }
    const bool counted = k.FinishedCount > 0;
    k.FinishedCount = 0;
    const int32_t slot = k.ClearSlot && k.Options.Games ? k.Slot : 0;
    k.ClearSlot = false;
    k.SavedValid = false;
    if (k.Options.Statistics && !k.Stats.Pending.empty()) {
        KeepJob job;
        job.Kind = KeepJobKind::StoreStatistics;
        job.Slot = slot;
        job.Game = ended;
        job.Statistics = k.Stats;
        Submit(k, std::move(job));
    } else if (slot != 0) {
        KeepJob job;
        job.Kind = KeepJobKind::ClearGame;
        job.Slot = slot;
        Submit(k, std::move(job));
    }
    if (counted && k.Options.Statistics) UpdateShown(k);
}

void SaveStep(Game& g) {
    KeepState& k = g.keep;
    const Rules& r = g.rules;
    if (!k.Options.Games || k.Slot == 0 || k.GameId == 0 || k.Ended || !r.GameRunning || r.GameOver) return;
    if (k.SavedValid && k.SavedCoached == g.coach.Coached && SameRules(k.SavedRules, r)) return;
    KeepJob job;
    job.Kind = KeepJobKind::SaveGame;
    job.Slot = k.Slot;
    job.Game = Capture(g);
    Submit(k, std::move(job));
    k.SavedRules = r;
    k.SavedCoached = g.coach.Coached;
    k.SavedValid = true;
}

}  // namespace

void KeepFrom(Game& g, const KeepOptions& options, const KeptSettings& start) {
    KeepState& k = g.keep;
    k.Options = options;
    k.Start = start;
    k.Written = start;
    k.FullScreen = start.FullScreen;
    k.WindowWidth = start.WindowWidth;
    k.WindowHeight = start.WindowHeight;
}

bool KeepStartUp(Game& g) {
    KeepState& k = g.keep;
    // A game handed over to be resumed (the replay of a record of one) comes
    // back as a slot's would.
    const bool given = k.Resuming.Id != 0;
    if (given) {
        g.settings.GameMode = k.Resuming.rules.Mode;
        g.settings.RepeatLimit = k.Resuming.rules.BoardRepeatLimit;
    }
    if (k.Options.Files == nullptr) return given;
    Machine& files = *k.Options.Files;
    k.Entropy = GatherEntropy(g);
    if (k.Options.Statistics) {
        std::string error;
        if (ReadStatistics(k.Stats, files, error) == StatisticsFound::Refused) g.machine->Report(error);
        UpdateShown(k);
    }
    bool resume = given;
    if (k.Options.Games && !given) {
        ClaimedGame claim = ClaimSavedGame(files);
        for (const std::string& note : claim.Notes) g.machine->Report(note);
        k.Slot = claim.Slot;
        if (claim.Found && claim.Game.rules.GameOver) {
            // It ended before this run's last save could count it: counted now (once, by its identity).
            Note(k, EndOf(claim.Game.Id, claim.Game.rules, claim.Game.Coached));
            k.ClearSlot = true;
        } else if (claim.Found) {
            k.Resuming = std::move(claim.Game);
            g.settings.GameMode = k.Resuming.rules.Mode;
            g.settings.RepeatLimit = k.Resuming.rules.BoardRepeatLimit;
            resume = true;
        }
    }
    k.Worker = std::make_unique<KeepWorker>(files, k.Options.Lockstep);
    return resume;
}

void ResumeKeptGame(Game& g) {
    KeepState& k = g.keep;
    const SavedGame& s = k.Resuming;
    g.rules = s.rules;
    g.coach.Coached = s.Coached;
    BoardState& b = g.board;
    b.SelectedColour = 0;
    b.SelectedSwatch = 0;
    const int32_t swatches = SwatchCount(ModeOf(g.rules.Mode));
    for (int32_t i = 1; i <= swatches; ++i) {
        if (b.SwatchColour[size_t(i)] != s.SelectedColour) continue;
        b.SelectedColour = s.SelectedColour;
        b.SelectedSwatch = i;
    }
    // The current attempt's balls, as if placed hole by hole; the focus on its first empty hole.
    FollowAttempt(g.rules, b);
    const int32_t cells = CellsOf(g.rules);
    for (int32_t c = 1; c <= cells; ++c)
        if (g.rules.CellColour[size_t(g.rules.CurrentAttempt)][size_t(c)] != kEmptyHole && b.FillCount < 16)
            b.FillOrder[size_t(b.FillCount++)] = static_cast<int16_t>(c);
    if (g.rules.CellColour[size_t(g.rules.CurrentAttempt)][1] != kEmptyHole)
        b.FocusHole = static_cast<int16_t>(NextEmptyHole(g.rules, 1));
    SlideBoard(g.objects, b, g.rules, s.BoardShift);
    b.ScrollSpeed = s.BoardGlide;
    k.ResumedFile = EncodeSavedGame(s);
    k.GameId = s.Id;
    k.Ended = false;
    k.SavedRules = g.rules;
    k.SavedCoached = g.coach.Coached;
    k.SavedValid = true;
    k.Resuming = SavedGame{};
}

void KeepGameStarted(Game& g) {
    KeepState& k = g.keep;
    k.GameId = MixGameId(k.Entropy, ++k.Started);
    k.Ended = false;
    k.LastWin = FinishedGame{};
    k.SavedValid = false;
}

void KeepBoardReplaced(Game& g) {
    KeepState& k = g.keep;
    const Rules& r = g.rules;
    if (k.GameId != 0 && !k.Ended && r.GameRunning) {
        if (r.GameOver || Began(r)) Note(k, EndOf(k.GameId, r, g.coach.Coached));
        k.ClearSlot = true;
    }
    k.GameId = 0;
    k.Ended = false;
    k.SavedValid = false;
}

void KeepAfterTick(Game& g) {
    KeepState& k = g.keep;
    if (!k.Worker || k.Closed) return;
    TakeOutcomes(g);
    SettingsStep(g, false);
    EndStep(g);
    SaveStep(g);
    // What is done already shows from the next tick on.
    TakeOutcomes(g);
}

void KeepBeforeQuit(Game& g) {
    KeepState& k = g.keep;
    if (!k.Worker || k.Closed) return;
    TakeOutcomes(g);
    SettingsStep(g, true);
    EndStep(g);
    // The view and the colour picked as they are now, whatever the last save held.
    k.SavedValid = false;
    SaveStep(g);
    k.Worker->Finish();
    TakeOutcomes(g, true);
    Machine& files = k.Worker->Files();
    const bool playing = k.GameId != 0 && !k.Ended && g.rules.GameRunning && !g.rules.GameOver;
    const std::string& cause = g.shell.EndCause;
    const std::string why = cause.empty() ? "" : " (" + cause + ")";
    if (k.Options.Statistics && !k.Stats.Pending.empty()) {
        // A store that failed during the game is tried once more.
        const size_t pending = k.Stats.Pending.size();
        std::string error;
        if (StoreStatistics(k.Stats, files, error)) {
            if (k.Slot != 0 && !playing) ClearSavedGame(k.Slot, files, error);
        } else {
            g.machine->Report(error + "; lost to the statistics: " + std::to_string(pending) +
                              (pending == 1 ? " game" : " games") + why);
        }
        UpdateShown(k);
    }
    ReleaseSavedGame(k.Slot, files);
    k.Closed = true;
}

void KeepScreen(Game& g, bool fullScreen, int width, int height) {
    KeepState& k = g.keep;
    k.FullScreen = fullScreen;
    // The window's size is kept while full screen, for the next window.
    if (width > 0 && height > 0) {
        k.WindowWidth = width;
        k.WindowHeight = height;
    }
    if (k.Worker && !k.Closed) SettingsStep(g, false);
}

bool KeepBusy(const Game& g) { return g.keep.Worker && g.keep.Worker->Busy(); }

}  // namespace orbitex
