// Our colour-keyed copy against SDL_BlitSurface with a colour key, both on
// RGB565 surfaces, on the game's own pictures: the whole picture (cut to the
// screen) and a 48 x 48 sprite from its middle, onto an 800 x 600 target. The
// RLE variant is SDL's fastest keyed path, for reference.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "BenchPictures.h"
#include "scene/Surface.h"

namespace orbitex {
namespace {

enum class Size { Whole, Sprite };

Rect RectOf(const Surface& s, Size size) {
    if (size == Size::Whole) return {0, 0, std::min(s.Width, 800), std::min(s.Height, 600)};
    const int32_t w = std::min(s.Width, 48), h = std::min(s.Height, 48);
    const int32_t left = (s.Width - w) / 2, top = (s.Height - h) / 2;
    return {left, top, left + w, top + h};
}

void Label(benchmark::State& state, size_t i, const Rect& r, bool real) {
    state.SetLabel(std::string(bench::kBenchPictures[i].path).substr(4) + " " + std::to_string(r.Right - r.Left) + "x" +
                   std::to_string(r.Bottom - r.Top) + (real ? "" : " (stand-in)"));
    state.SetItemsProcessed(state.iterations() * int64_t(r.Right - r.Left) * (r.Bottom - r.Top));
}

void OurCopyKeyed(benchmark::State& state, Size size) {
    const auto i = size_t(state.range(0));
    bool real = false;
    const Surface picture = bench::LoadBenchPicture(i, &real);
    Surface target;
    target.Resize(800, 600);
    target.Fill(0x1234);
    const Rect r = RectOf(picture, size);
    for (auto _ : state) {
        CopyKeyed(target, 0, 0, picture, r);
        benchmark::ClobberMemory();
    }
    Label(state, i, r, real);
}

void SdlBlitKeyed(benchmark::State& state, Size size, bool rle) {
    const auto i = size_t(state.range(0));
    bool real = false;
    Surface picture = bench::LoadBenchPicture(i, &real);
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(picture.Pixels.data(), picture.Width, picture.Height, 16,
                                                           picture.Width * 2, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 16, SDL_PIXELFORMAT_RGB565);
    if (!from || !to) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_FillRect(to, nullptr, 0x1234);
    SDL_SetColorKey(from, SDL_TRUE, picture.ColourKey);
    if (rle) SDL_SetSurfaceRLE(from, 1);
    const Rect r = RectOf(picture, size);
    SDL_Rect src{r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top};
    for (auto _ : state) {
        SDL_Rect dst{0, 0, 0, 0};
        SDL_BlitSurface(from, &src, to, &dst);
        benchmark::ClobberMemory();
    }
    Label(state, i, r, real);
    SDL_FreeSurface(to);
    SDL_FreeSurface(from);
}

void Pictures(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < int(bench::kBenchPictures.size()); ++i) b->Arg(i);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(OurCopyKeyed, whole, Size::Whole)->Apply(Pictures);
BENCHMARK_CAPTURE(SdlBlitKeyed, whole, Size::Whole, false)->Apply(Pictures);
BENCHMARK_CAPTURE(SdlBlitKeyed, whole_rle, Size::Whole, true)->Apply(Pictures);
BENCHMARK_CAPTURE(OurCopyKeyed, sprite, Size::Sprite)->Apply(Pictures);
BENCHMARK_CAPTURE(SdlBlitKeyed, sprite, Size::Sprite, false)->Apply(Pictures);
BENCHMARK_CAPTURE(SdlBlitKeyed, sprite_rle, Size::Sprite, true)->Apply(Pictures);

}  // namespace
}  // namespace orbitex
