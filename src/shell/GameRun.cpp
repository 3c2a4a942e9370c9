// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/GameRun.h"

#include "shell/FrameTick.h"
#include "shell/Game.h"
#include "shell/Keeping.h"

namespace orbitex {

GameRun::GameRun(Machine& machine, Catalogue texts, const KeepOptions& keep, const KeptSettings& start)
    : game_(std::make_unique<Game>(machine)) {
    game_->texts = std::move(texts);
    KeepFrom(*game_, keep, start);
    CreateGame(*game_);
}

GameRun::~GameRun() = default;

void GameRun::Push(const InputEvent& event) {
    PushInput(*game_, event);
    pushed_ = true;
}

void GameRun::Tick() {
    RunTick(*game_);
    // Between ticks: what changed goes to the files' worker.
    KeepAfterTick(*game_);
    quiet_ = watch_.AfterTick(*game_, pushed_);
    pushed_ = false;
}

void GameRun::Elapse(int32_t ticks) { game_->shell.TickCount += ticks; }

void GameRun::ApplyPending() { ApplyInput(*game_); }

void GameRun::SetScreen(bool fullScreen, int width, int height) { KeepScreen(*game_, fullScreen, width, height); }

void GameRun::Close(const std::string& cause) {
    game_->shell.EndCause = cause;
    CloseGame(*game_);
    quiet_ = false;
}

bool GameRun::Ticking() const { return game_->shell.TimerEnabled; }

bool GameRun::QuitRequested() const { return game_->shell.QuitRequested; }

const std::string& GameRun::StartUpError() const { return game_->shell.StartUpError; }

bool GameRun::LowscoresLost() const { return game_->shell.QuitRequested && game_->lowscores.SaveFailed; }

const std::vector<uint8_t>& GameRun::ResumedGame() const { return game_->keep.ResumedFile; }

bool GameRun::StatisticsLost() const { return game_->shell.QuitRequested && game_->keep.Stats.SaveFailed; }

}  // namespace orbitex
