// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/GameRun.h"

#include "shell/FrameTick.h"
#include "shell/Game.h"

namespace orbitex {

GameRun::GameRun(Machine& machine, Catalogue texts) : game_(std::make_unique<Game>(machine)) {
    // The texts are moved in before CreateGame runs, so they are already in place while the game
    // is set up.
    game_->texts = std::move(texts);
    CreateGame(*game_);
}

// Defined here because the header only declares Game, and unique_ptr needs the complete type to
// delete it.
GameRun::~GameRun() = default;

void GameRun::Push(const InputEvent& event) {
    PushInput(*game_, event);
    pushed_ = true;
}

void GameRun::Tick() {
    RunTick(*game_);
    // The watch must get pushed_ before it is cleared, or a tick with events would be judged as
    // one without.
    quiet_ = watch_.AfterTick(*game_, pushed_);
    pushed_ = false;
}

void GameRun::Elapse(int32_t ticks) { game_->shell.TickCount += ticks; }

void GameRun::ApplyPending() { ApplyInput(*game_); }

void GameRun::Close(const std::string& cause) {
    game_->shell.EndCause = cause;
    CloseGame(*game_);
    // Closing bypasses watch_, so an earlier quiet result is dropped here.
    quiet_ = false;
}

bool GameRun::Ticking() const { return game_->shell.TimerEnabled; }

bool GameRun::QuitRequested() const { return game_->shell.QuitRequested; }

const std::string& GameRun::StartUpError() const { return game_->shell.StartUpError; }

bool GameRun::LowscoresLost() const { return game_->shell.QuitRequested && game_->lowscores.SaveFailed; }

}  // namespace orbitex
