// SPDX-License-Identifier: GPL-3.0-or-later
// Presenting a changed frame through the game's own SDL path (SdlScreen), for
// each renderer and at four window sizes: 800 x 600 (pixel for pixel),
// 1024 x 768 (scaled linearly), 1600 x 1200 (doubled, nearest) and 1920 x
// 1080 (the common desktop in full screen: 1.8 times, linearly). Two cases:
// a button-sized change (two frames alternate that differ in one 96 x 32
// rectangle, presented with that rectangle) and a whole frame (two frames
// that differ everywhere). Each batch of presents is timed in turns with a
// batch of 960 KB memcpys, the copy of one frame, and the median ratio is
// reported with the game's CPU per present (the whole process's: OpenGL's
// software rasteriser works in threads of its own) and the X server's CPU per
// present, read from its /proc entry (ORBITEX_X_PID names it). Needs an X
// display: bench/present.sh runs it under an Xvfb of its own.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "../Paired.h"
#include "machine/Machine.h"
#include "platform/SdlScreen.h"
#include "scene/Surface.h"

namespace orbitex {
namespace {

constexpr Rect kButton{240, 40, 336, 72};

Surface Frame(uint32_t seed, bool onlyButton) {
    Surface f;
    f.Resize(800, 600);
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 800; ++x) {
            const bool inButton = x >= kButton.Left && x < kButton.Right && y >= kButton.Top && y < kButton.Bottom;
            const uint32_t s = onlyButton && !inButton ? 0 : seed;
            f.Pixels[size_t(y) * 800 + size_t(x)] = uint16_t((x * 37 + y * 91) ^ (s * 0x9E37u + uint32_t(x / 8 * y / 8)));
        }
    return f;
}

double ProcessCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

// The X server's user and system time so far, in microseconds; -1 unknown.
double ServerCpuMicros() {
    const char* pid = std::getenv("ORBITEX_X_PID");
    if (pid == nullptr) return -1;
    std::ifstream f(std::string("/proc/") + pid + "/stat");
    std::string stat;
    if (!std::getline(f, stat)) return -1;
    // The fields after the command's closing parenthesis; utime and stime are the 12th and 13th.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    unsigned long long ticks[2] = {0, 0};
    const char* p = stat.c_str() + close + 2;
    for (int field = 1; field <= 13 && *p; ++field) {
        const char* end = std::strchr(p, ' ');
        if (field >= 12) ticks[field - 12] = std::strtoull(p, nullptr, 10);
        if (end == nullptr) break;
        p = end + 1;
    }
    return double(ticks[0] + ticks[1]) * 1e6 / double(sysconf(_SC_CLK_TCK));
}

void Present(benchmark::State& state, RendererChoice choice, int width, int height, bool small) {
    SdlScreen screen;
    std::string error;
    if (!screen.Open(true, choice, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    SDL_Window* window = SDL_GetWindowFromID(screen.WindowId());
    SDL_SetWindowSize(window, width, height);
    int shownW = 0, shownH = 0;
    for (int i = 0; i < 100 && (shownW != width || shownH != height); ++i) {
        SDL_PumpEvents();
        SDL_GetWindowSize(window, &shownW, &shownH);
        SDL_Delay(5);
    }
    if (shownW != width || shownH != height) {
        state.SkipWithError("the window did not take the size asked for");
        return;
    }
    // The game presents one back buffer, changed in place: for the button,
    // its rectangle is taken from one picture or the other (a few hundred
    // pixels); a whole frame is one picture or the other.
    const Surface pictures[2] = {Frame(1, small), Frame(2, small)};
    Surface back = pictures[0];
    const FrameChange whole{};
    const FrameChange part{&kButton, 1, false};
    int64_t n = 0;
    const auto present = [&] {
        SDL_PumpEvents();
        const Surface& next = pictures[n % 2];
        if (small && n >= 2) {
            for (int32_t y = kButton.Top; y < kButton.Bottom; ++y)
                std::memcpy(&back.Pixels[size_t(y) * 800 + size_t(kButton.Left)], &next.Pixels[size_t(y) * 800 + size_t(kButton.Left)],
                            size_t(kButton.Right - kButton.Left) * 2);
            screen.Present(back, part);
        } else {
            screen.Present(small ? back : next, whole);
        }
        ++n;
    };
    for (int i = 0; i < 10; ++i) present();  // textures and caches in place
    std::vector<uint8_t> from(800 * 600 * 2, 0x5A), to(800 * 600 * 2);
    const auto copy = [&] {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
    };
    const int reps = 20;
    std::vector<double> gameUs, copyUs, ratio;
    const double server0 = ServerCpuMicros();
    int64_t presents = 0;
    for (auto _ : state) {
        double t0 = ProcessCpuMicros();
        for (int i = 0; i < reps; ++i) copy();
        const double c = (ProcessCpuMicros() - t0) / reps;
        t0 = ProcessCpuMicros();
        for (int i = 0; i < reps; ++i) present();
        const double p = (ProcessCpuMicros() - t0) / reps;
        presents += reps;
        copyUs.push_back(c);
        gameUs.push_back(p);
        ratio.push_back(p / std::max(c, 1e-3));
    }
    const double server1 = ServerCpuMicros();
    state.counters["game_us"] = bench::Quantile(gameUs, 0.5);
    state.counters["memcpy_us"] = bench::Quantile(copyUs, 0.5);
    state.counters["game/memcpy"] = bench::Quantile(ratio, 0.5);
    state.counters["p10"] = bench::Quantile(ratio, 0.1);
    state.counters["p90"] = bench::Quantile(ratio, 0.9);
    if (server0 >= 0 && server1 >= 0 && presents > 0) {
        state.counters["xserver_us"] = (server1 - server0) / double(presents);
        state.counters["xserver/memcpy"] = (server1 - server0) / double(presents) / std::max(bench::Quantile(copyUs, 0.5), 1e-3);
    }
    state.SetLabel(std::string(screen.RendererName()) + " " + std::to_string(width) + "x" + std::to_string(height) +
                   (small ? " button" : " whole"));
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int small : {1, 0}) b->Args({800, 600, small})->Args({1024, 768, small})->Args({1600, 1200, small})->Args({1920, 1080, small});
    b->Unit(benchmark::kMicrosecond)->Iterations(60)->UseRealTime();
}

void Software(benchmark::State& s) { Present(s, RendererChoice::Software, int(s.range(0)), int(s.range(1)), s.range(2) != 0); }
void Gpu(benchmark::State& s) { Present(s, RendererChoice::Gpu, int(s.range(0)), int(s.range(1)), s.range(2) != 0); }
void Auto(benchmark::State& s) { Present(s, RendererChoice::Auto, int(s.range(0)), int(s.range(1)), s.range(2) != 0); }
BENCHMARK(Software)->Apply(Sizes);
BENCHMARK(Gpu)->Apply(Sizes);
BENCHMARK(Auto)->Apply(Sizes);

}  // namespace
}  // namespace orbitex

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "present bench: %s\n", SDL_GetError());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
