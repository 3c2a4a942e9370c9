// Uploading and presenting a changed frame through the game's own SDL path
// (SdlScreen), for each renderer and at three window sizes: 800 x 600 (pixel
// for pixel), 1024 x 768 (scaled linearly) and 1600 x 1200 (doubled, nearest).
// Two different frames alternate, so every present is of a changed frame.
// CPU time is the whole process's (OpenGL's software rasteriser works in
// threads of its own); the X server's share is not in it. Needs an X display:
// bench/present.sh runs it under an Xvfb of its own.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "platform/SdlScreen.h"
#include "scene/Surface.h"

namespace orbitex {
namespace {

Surface Frame(uint32_t seed) {
    Surface f;
    f.Resize(800, 600);
    for (int32_t y = 0; y < 600; ++y)
        for (int32_t x = 0; x < 800; ++x)
            f.Pixels[size_t(y) * 800 + size_t(x)] = uint16_t((x * 37 + y * 91) ^ (seed * 0x9E37u + uint32_t(x / 8 * y / 8)));
    return f;
}

void Present(benchmark::State& state, RendererChoice choice, int width, int height) {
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
    const Surface frames[2] = {Frame(1), Frame(2)};
    for (int i = 0; i < 10; ++i) screen.Present(frames[i % 2]);  // textures and caches in place
    int64_t n = 0;
    for (auto _ : state) {
        SDL_PumpEvents();
        screen.Present(frames[n++ % 2]);
    }
    state.SetLabel(std::string(screen.RendererName()) + " " + std::to_string(width) + "x" + std::to_string(height));
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Args({800, 600})->Args({1024, 768})->Args({1600, 1200});
    b->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
}

void Software(benchmark::State& s) { Present(s, RendererChoice::Software, int(s.range(0)), int(s.range(1))); }
void Gpu(benchmark::State& s) { Present(s, RendererChoice::Gpu, int(s.range(0)), int(s.range(1))); }
void Auto(benchmark::State& s) { Present(s, RendererChoice::Auto, int(s.range(0)), int(s.range(1))); }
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
