// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One run of the game as a front end drives it: events in, ticks run, and the
// few facts that decide whether the run goes on. The Game itself stays inside
// the shell; tests and tools that look inside include shell/Game.h.

#include <memory>
#include <string>

#include "shell/Input.h"
#include "shell/Quiescence.h"
#include "text/Catalogue.h"

namespace orbitex {

class Machine;
struct Game;

class GameRun {
public:
    // A new run on `machine` showing the texts of `texts` (German when empty),
    // its timer on and its first tick next.
    explicit GameRun(Machine& machine, Catalogue texts = {});
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    void Push(const InputEvent& event);  // PushInput
    void Tick();                         // RunTick
    void ApplyPending();                 // the events pushed since the last tick, applied without a tick
    // The window closed, a signal came or the display was lost: CloseGame, the
    // last tick. A `cause` other than the window ("SIGHUP") is named in what
    // stderr says about the entries saved or lost.
    void Close(const std::string& cause = "");

    // The last tick changed nothing that a later tick without input could
    // change (shell/Quiescence.h): until the next event, the front end may wait
    // instead of ticking.
    bool Quiet() const { return quiet_; }
    // `ticks` ticks that would have changed nothing went by while the front end
    // waited: they count as run, so the tick counter stays the game's clock.
    void Elapse(int32_t ticks);

    bool Ticking() const;          // the timer is on: another tick is due
    bool QuitRequested() const;    // the run ends after the tick that saw it
    const std::string& StartUpError() const;  // why the run could not start, if it could not
    // The run has quit with lowscore entries that could not be written, even at
    // quit: the last frame says so, stderr named them, and the run must end
    // with a failure status.
    bool LowscoresLost() const;

    const Game& State() const { return *game_; }

private:
    std::unique_ptr<Game> game_;
    QuiescenceWatch watch_;
    bool pushed_ = false;  // events came since the last tick
    bool quiet_ = false;
};

}  // namespace orbitex
