// SPDX-License-Identifier: GPL-3.0-or-later
// The full frame tick on a finished game: every attempt filled and rated, the
// code revealed, all rating numbers queued. Mode 8 is the largest board. Three
// cases: the pointer resting on the board (the frame does not change, so the
// tick draws and presents nothing); the pointer hopping between two buttons
// every tick (each frame changes where the buttons are, is drawn there and
// presented); and the whole frame drawn anew every tick, as after new pictures
// or a change over most of the screen.
// The `presented` counter is the share of ticks that presented a frame. The
// headless front end keeps no copy of the frames: the real game makes none.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "game/Board.h"
#include "rules/Modes.h"
#include "rules/Rating.h"
#include "platform/HeadlessMachine.h"
#include "shell/FrameTick.h"
#include "shell/Game.h"

namespace orbitex {
namespace {

// A finished game of `mode`; false when the pictures are missing.
bool FinishGame(benchmark::State& state, int32_t mode, HeadlessMachine& machine, Game& g) {
    machine.SetClock(45296789);
    CreateGame(g);
    for (int i = 0; i <= 10; ++i) RunTick(g);
    if (!g.shell.StartUpError.empty()) {
        state.SkipWithError(g.shell.StartUpError.c_str());
        return false;
    }
    // The mode as a player picks it, then START.
    constexpr int32_t kMenuY[9] = {0, 50, 60, 70, 80, 90, 120, 130, 140};
    const auto menuY = static_cast<int16_t>(kMenuY[mode]);
    PushInput(g, {InputKind::Move, MouseButton::Left, false, 60, menuY});
    PushInput(g, {InputKind::Down, MouseButton::Left, false, 60, menuY});
    PushInput(g, {InputKind::Click, MouseButton::Left, false, 60, menuY});
    PushInput(g, {InputKind::Up, MouseButton::Left, false, 60, menuY});
    RunTick(g);
    PushInput(g, {InputKind::Move, MouseButton::Left, false, 240, 43});
    PushInput(g, {InputKind::Down, MouseButton::Left, false, 240, 43});
    RunTick(g);
    PushInput(g, {InputKind::Up, MouseButton::Left, false, 240, 43});

    // Fill and rate every attempt without winning: a colour the code lacks
    // in the first cell keeps every attempt short of all gold.
    Rules& b = g.rules;
    const ModeInfo& m = ModeOf(mode);
    const int32_t cells = CellsPerAttempt(m);
    for (int32_t j = 1; j <= b.AttemptCount; ++j) {
        for (int32_t c = 1; c <= cells; ++c) b.CellColour[j][c] = static_cast<int16_t>(2 + (j + c) % m.Colours);
        if (b.CellColour[j][1] == b.SecretCode[1]) b.CellColour[j][1] = static_cast<int16_t>(2 + (b.SecretCode[1] - 1) % m.Colours);
        b.CurrentAttempt = static_cast<int16_t>(j);
        RateIfFull(b);
    }
    PushInput(g, {InputKind::Move, MouseButton::Left, false, 400, 300});
    for (int i = 0; i < 60; ++i) RunTick(g);  // two seconds: anything moving comes to rest

    if (b.Mode != mode) {
        state.SkipWithError("the menu did not pick the mode");
        return false;
    }
    state.SetLabel(b.GameOver && !b.GameWon ? "game over" : "NOT OVER");
    return true;
}

enum class Case { PointerResting, PointerHopping, WholeFrame };

void FinishedGameTick(benchmark::State& state, Case what) {
    const auto mode = static_cast<int32_t>(state.range(0));
    HeadlessMachine machine(ORBITEX_RUN_DIR);
    auto game = std::make_unique<Game>(machine);
    Game& g = *game;
    if (!FinishGame(state, mode, machine, g)) return;
    machine.KeepFrames(false);  // the real game makes no copy of its frames
    const int32_t presentsBefore = machine.PresentCount();
    int64_t ticks = 0;
    for (auto _ : state) {
        if (what == Case::PointerHopping) {
            const int16_t x = ticks % 2 ? 240 : 320;  // START and ENDE
            PushInput(g, {InputKind::Move, MouseButton::Left, false, x, 43});
        }
        if (what == Case::WholeFrame) g.frame.Valid = false;
        RunTick(g);
        ++ticks;
        benchmark::DoNotOptimize(g.backBuffer.Pixels.data());
    }
    state.counters["presented"] = double(machine.PresentCount() - presentsBefore) / double(std::max<int64_t>(ticks, 1));
}
BENCHMARK_CAPTURE(FinishedGameTick, pointer_resting, Case::PointerResting)->DenseRange(1, 8)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FinishedGameTick, pointer_hopping, Case::PointerHopping)->DenseRange(1, 8)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FinishedGameTick, whole_frame, Case::WholeFrame)->DenseRange(1, 8)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orbitex
