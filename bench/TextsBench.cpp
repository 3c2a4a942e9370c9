// SPDX-License-Identifier: GPL-3.0-or-later
// What the languages cost. The tick with the help page shown (the page with
// the most lines, every one looked up in the catalogue, besides the panel's
// labels and the menus), pointer resting, in German as written and in English
// from the catalogue; and the start-up's one-time reading of the English
// catalogue: parsing the .mo file and converting it to the glyph encoding.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/HeadlessMachine.h"
#include "shell/FrameTick.h"
#include "shell/Game.h"

namespace orbitex {
namespace {

const std::string kEnglishFile = std::string(ORBITEX_RUN_DIR) + "/locale/en/LC_MESSAGES/orbitex.mo";

bool ReadEnglish(benchmark::State& state, std::vector<uint8_t>& bytes) {
    std::string error;
    if (ReadWholeFile(kEnglishFile, bytes, error)) return true;
    state.SkipWithError((kEnglishFile + ": " + error).c_str());
    return false;
}

void HelpPageTick(benchmark::State& state) {
    const bool english = state.range(0) == 1;
    HeadlessMachine machine(ORBITEX_RUN_DIR);
    auto game = std::make_unique<Game>(machine);
    Game& g = *game;
    if (english) {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!ReadEnglish(state, bytes)) return;
        if (!Catalogue::FromMo(bytes, g.texts, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    machine.SetClock(45296789);
    CreateGame(g);
    for (int i = 0; i <= 10; ++i) RunTick(g);
    if (!g.shell.StartUpError.empty()) {
        state.SkipWithError(g.shell.StartUpError.c_str());
        return;
    }
    PushInput(g, {InputKind::Move, MouseButton::Left, false, 147, 520});  // HILFE
    PushInput(g, {InputKind::Down, MouseButton::Left, false, 147, 520});
    RunTick(g);
    PushInput(g, {InputKind::Up, MouseButton::Left, false, 147, 520});
    PushInput(g, {InputKind::Move, MouseButton::Left, false, 400, 590});
    for (int i = 0; i < 5; ++i) RunTick(g);
    machine.KeepFrames(false);
    for (auto _ : state) {
        machine.Waves().clear();
        RunTick(g);
        benchmark::DoNotOptimize(g.glyphs.Count);
    }
    state.SetLabel(std::string(english ? "English" : "German") + ", " + std::to_string(g.glyphs.Log.CallCount) +
                   " texts queued");
    state.counters["misses"] = g.texts.Misses();
}
BENCHMARK(HelpPageTick)->ArgName("english")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void LoadEnglishCatalogue(benchmark::State& state) {
    std::vector<uint8_t> bytes;
    if (!ReadEnglish(state, bytes)) return;
    for (auto _ : state) {
        Catalogue texts;
        std::string error;
        if (!Catalogue::FromMo(bytes, texts, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(texts);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(LoadEnglishCatalogue)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orbitex
