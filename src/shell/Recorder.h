// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes what was played as a replay script: every input event, the ticks
// between them, the time of day before each tick that read it, and at the end
// `expect` lines holding the state at the last tick, so that the replay tool
// reproduces the play and checks itself.

#include <cstdint>
#include <string>

#include "shell/Input.h"

namespace orbitex {

class GameRun;

class ScriptRecorder {
public:
    explicit ScriptRecorder(std::string header);

    // An event as it was pushed to the game.
    void Event(const InputEvent& e);

    // One tick ran; `clockMs` is the time of day it read, if it read one (< 0: none).
    void Tick(int32_t clockMs);

    // The whole script, ending in the state of `run` as `expect` lines.
    std::string Finish(GameRun& run);

private:
    void FlushTicks();

    std::string script_;
    int32_t pendingTicks_ = 0;
};

}  // namespace orbitex
