// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes what was played as a replay script: every input event, the ticks
// between them, the time of day before each tick that read it, and at the end
// `expect` lines holding the state at the last tick, so that the replay tool
// reproduces the play and checks itself. The lines are taken as they are
// played, so a game that crashes leaves its record up to the crash.

#include <cstdint>
#include <string>
#include <vector>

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
    // The run resumed the game kept in `file` at its start: its lines, as
    // `saved` lines, which the replay tool reads before anything runs.
    void Resumed(const std::vector<uint8_t>& file);

    // The lines completed since the last call (the header first), to be
    // written out now. Ticks are written when the next line begins.
    std::string TakeLines();
    bool HasLines() const { return !script_.empty(); }

    // The rest of the script, ending in the state of `run` as `expect` lines.
    std::string Finish(GameRun& run);

private:
    void FlushTicks();

    std::string script_;
    int32_t pendingTicks_ = 0;
};

}  // namespace orbitex
