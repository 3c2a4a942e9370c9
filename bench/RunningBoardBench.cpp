// SPDX-License-Identifier: GPL-3.0-or-later
// The frame tick in the cases a player makes, on a game in play (two attempts
// rated, the third open), each timed in turns with a 960 KB memcpy, the copy
// of one whole frame: the floor of drawing a frame anew. What counts is the
// median ratio tick / memcpy (and its 10th and 90th percentiles), which holds
// still while the shared machine's speed drifts.
//   pointer_over_board  the pointer moves over the board every tick, every mode
//   hover_hopping       the pointer hops between START and ENDE every tick
//   scrolling_3d        the pointer rests at a side edge: the board slides every
//                       tick (it turns at the bounds), modes 6 to 8
//   jump_3d             a held attempt number brings another attempt to the
//                       left edge every tick, modes 6 to 8
//   key_focus           a key moves the keys' focus to the next hole every tick
//   key_place           a digit places a colour in the focused hole, and the
//                       next tick Backspace takes it back, in turn
//   whole_frame         every frame drawn whole, for comparison
//   coach_answered      as pointer_over_board with the coach on, its count shown
//   coach_busy          the same with a fresh request posted every tick, so that
//                       the coach's thread never finishes: what the tick pays
//                       for posting and polling (the thread runs on its own)
// The headless front end keeps no copy of the frames here: the real game never
// makes one. `presented_px` is the pixels presented per tick, `drawn` the share
// of ticks that drew anything. bench/scroll_ratios.sh runs scrolling_3d in
// separate processes. Built with -DORBITEX_BENCH_CALLGRIND (valgrind's headers),
// a run under `valgrind --tool=callgrind --collect-atstart=no` counts the
// instructions of the ticks alone, whatever the machine's load.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "Paired.h"
#ifdef ORBITEX_BENCH_CALLGRIND
#include <valgrind/callgrind.h>
#endif
#include "game/AttemptNavigator.h"
#include "game/Board.h"
#include "rules/Modes.h"
#include "rules/Rating.h"
#include "platform/HeadlessMachine.h"
#include "scene/Surface.h"
#include "shell/FrameTick.h"
#include "shell/Game.h"

namespace orbitex {
namespace {

constexpr size_t kFrameBytes = 800 * 600 * 2;

void Move(Game& g, int32_t x, int32_t y) { PushInput(g, {InputKind::Move, MouseButton::Left, false, int16_t(x), int16_t(y)}); }

// A game of `mode` in play: two attempts filled and rated, the third open.
bool StartGame(benchmark::State& state, int32_t mode, HeadlessMachine& machine, Game& g) {
    machine.SetClock(45296789);
    CreateGame(g);
    for (int i = 0; i <= 10; ++i) RunTick(g);
    if (!g.shell.StartUpError.empty()) {
        state.SkipWithError(g.shell.StartUpError.c_str());
        return false;
    }
    constexpr int32_t kMenuY[9] = {0, 50, 60, 70, 80, 90, 120, 130, 140};
    Move(g, 60, kMenuY[mode]);
    PushInput(g, {InputKind::Down, MouseButton::Left, false, 60, int16_t(kMenuY[mode])});
    PushInput(g, {InputKind::Click, MouseButton::Left, false, 60, int16_t(kMenuY[mode])});
    PushInput(g, {InputKind::Up, MouseButton::Left, false, 60, int16_t(kMenuY[mode])});
    RunTick(g);
    Move(g, 240, 43);
    PushInput(g, {InputKind::Down, MouseButton::Left, false, 240, 43});
    RunTick(g);
    PushInput(g, {InputKind::Up, MouseButton::Left, false, 240, 43});
    Rules& b = g.rules;
    const ModeInfo& m = ModeOf(mode);
    const int32_t cells = CellsPerAttempt(m);
    for (int32_t j = 1; j <= 2; ++j) {
        for (int32_t c = 1; c <= cells; ++c) b.CellColour[j][c] = static_cast<int16_t>(2 + (j + c) % m.Colours);
        if (b.CellColour[j][1] == b.SecretCode[1]) b.CellColour[j][1] = static_cast<int16_t>(2 + (b.SecretCode[1] - 1) % m.Colours);
        b.CurrentAttempt = static_cast<int16_t>(j);
        RateIfFull(b);
    }
    Move(g, 400, 300);
    for (int i = 0; i < 90; ++i) RunTick(g);  // three seconds: the opening slide of a 3D board ends
    if (b.Mode != mode || !b.GameRunning || b.GameOver) {
        state.SkipWithError("the game is not in play in that mode");
        return false;
    }
    return true;
}

enum class Case { PointerOverBoard, HoverHopping, Scrolling3D, Jump3D, KeyFocus, KeyPlace, WholeFrame, CoachAnswered, CoachBusy };

void Press(Game& g, Key key) {
    InputEvent e{InputKind::KeyDown, MouseButton::Left, false, 400, 300};
    e.Key = KeyPress{key};
    PushInput(g, e);
}

// The pointer's place and buttons before tick `n` of a case.
void Steer(Game& g, Case what, int64_t n) {
    switch (what) {
        case Case::CoachBusy:
            g.coach.Posted = -1;  // the rating looks new: posted again
            [[fallthrough]];
        case Case::CoachAnswered:
        case Case::PointerOverBoard: {
            // A circle of 36 places about the board's middle, off the side edges.
            static const auto kCircle = [] {
                std::array<std::array<int16_t, 2>, 36> p{};
                for (int i = 0; i < 36; ++i) {
                    const double a = i * 3.14159265358979 / 18;
                    p[size_t(i)] = {int16_t(400 + 150 * std::cos(a)), int16_t(330 + 120 * std::sin(a))};
                }
                return p;
            }();
            const auto& p = kCircle[size_t(n % 36)];
            Move(g, p[0], p[1]);
            break;
        }
        case Case::HoverHopping:
            Move(g, n % 2 ? 240 : 320, 43);
            break;
        case Case::Scrolling3D:
            // Forty ticks at each edge in turn: the board slides all the time.
            Move(g, (n / 40) % 2 ? 5 : 795, 330);
            break;
        case Case::Jump3D: {
            const std::span<const NumberLine> lines = NumberLinesOf(g.rules.Mode);
            const NumberLine& line = lines.front();
            const int32_t a = n % 2 ? line.First : line.Last;
            const int32_t x = NumberX(line, a) + 8;
            if (n == 0) PushInput(g, {InputKind::Down, MouseButton::Left, false, int16_t(x), int16_t(line.Y + 4)});
            Move(g, x, line.Y + 4);
            break;
        }
        case Case::KeyFocus:
            Press(g, Key::Right);
            break;
        case Case::KeyPlace:
            Press(g, n % 2 ? Key::Backspace : Key::Digit1);
            break;
        case Case::WholeFrame:
            Move(g, n % 2 ? 240 : 320, 43);
            g.frame.Valid = false;
            break;
    }
}

void RunningBoardTick(benchmark::State& state, Case what) {
    const auto mode = static_cast<int32_t>(state.range(0));
    HeadlessMachine machine(ORBITEX_RUN_DIR);
    auto game = std::make_unique<Game>(machine);
    Game& g = *game;
    if (!StartGame(state, mode, machine, g)) return;
    if (what == Case::CoachAnswered || what == Case::CoachBusy) {
        g.settings.CoachOn = true;
        RunTick(g);
        for (int i = 0; i < 20000 && !g.coach.HasAnswer; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            RunTick(g);
        }
        if (!g.coach.HasAnswer) {
            state.SkipWithError("the coach did not answer");
            return;
        }
    }
    machine.KeepFrames(false);
    // The copied frames start on cache lines, as the game's frames do: left
    // to the heap (which placed them by the lengths of the paths built in),
    // one on a line and the other 16 bytes off made the copy up to a tenth
    // slower, and the ratio as much lower.
    std::vector<uint16_t, LineAligned<uint16_t>> from(kFrameBytes / 2, 0x5A5A), to(kFrameBytes / 2);
    int64_t n = 0, drawn = 0;
    const int32_t presentsBefore = machine.PresentCount();
    const int64_t pixelsBefore = machine.PresentedPixels();
    const auto tick = [&] {
#ifdef ORBITEX_BENCH_CALLGRIND
        CALLGRIND_TOGGLE_COLLECT;
#endif
        Steer(g, what, n++);
        RunTick(g);
#ifdef ORBITEX_BENCH_CALLGRIND
        CALLGRIND_TOGGLE_COLLECT;
#endif
    };
    const auto copy = [&] {
        std::memcpy(to.data(), from.data(), kFrameBytes);
        benchmark::DoNotOptimize(to.data());
    };
    const int reps = std::max(bench::RepetitionsFor(tick, 300), bench::RepetitionsFor(copy, 300));
    bench::PairedTimes times;
    for (auto _ : state) times.Pair(copy, tick, reps);
    times.Report(state, "memcpy", "tick");
    drawn = machine.PresentCount() - presentsBefore;
    state.counters["drawn"] = double(drawn) / double(std::max<int64_t>(n, 1));
    state.counters["presented_px"] = double(machine.PresentedPixels() - pixelsBefore) / double(std::max<int64_t>(n, 1));
    state.SetLabel(ModeOf(mode).Is3D ? "3D" : "2D");
}

void AllModes(benchmark::internal::Benchmark* b) { b->DenseRange(1, 8)->Iterations(300)->Unit(benchmark::kMicrosecond); }
void Modes3D(benchmark::internal::Benchmark* b) { b->DenseRange(6, 8)->Iterations(300)->Unit(benchmark::kMicrosecond); }

BENCHMARK_CAPTURE(RunningBoardTick, pointer_over_board, Case::PointerOverBoard)->Apply(AllModes);
BENCHMARK_CAPTURE(RunningBoardTick, hover_hopping, Case::HoverHopping)->Apply(AllModes);
BENCHMARK_CAPTURE(RunningBoardTick, scrolling_3d, Case::Scrolling3D)->Apply(Modes3D);
BENCHMARK_CAPTURE(RunningBoardTick, jump_3d, Case::Jump3D)->Apply(Modes3D);
BENCHMARK_CAPTURE(RunningBoardTick, key_focus, Case::KeyFocus)->Apply(AllModes);
BENCHMARK_CAPTURE(RunningBoardTick, key_place, Case::KeyPlace)->Apply(AllModes);
BENCHMARK_CAPTURE(RunningBoardTick, whole_frame, Case::WholeFrame)->Apply(AllModes);
BENCHMARK_CAPTURE(RunningBoardTick, coach_answered, Case::CoachAnswered)->Apply(AllModes);
BENCHMARK_CAPTURE(RunningBoardTick, coach_busy, Case::CoachBusy)->Apply(AllModes);

}  // namespace
}  // namespace orbitex
