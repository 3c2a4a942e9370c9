// SPDX-License-Identifier: GPL-3.0-or-later
// Our colour-keyed copy against SDL_BlitSurface with a colour key and RLE (SDL's
// fastest keyed path), both on RGB565 surfaces onto one 800 x 600 target, timed
// in pairs (see Paired.h). Two uses:
//   whole:   each picture copied whole (cut to the screen);
//   sprites: every rectangle the game cuts from the picture (cells, glyphs,
//            buttons, slices, layout pieces) at spread-out places; SDL gets one
//            surface per sprite, as SDL programs keep them, so it never pays
//            for cutting a piece from the middle of an RLE sheet.
// Before timing, both sides' results are compared pixel for pixel.
// The `sdl/ours` counter is how many times faster ours is (median of the
// per-pair ratios), p10 and p90 its spread.
// A third family times the run copy against the same pictures unprepared (the
// per-pixel select the game used before the runs).

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BenchPictures.h"
#include "Paired.h"
#include "scene/Surface.h"

namespace orbitex {
namespace {

struct SdlSurface {
    SDL_Surface* s = nullptr;
    SdlSurface() = default;
    explicit SdlSurface(SDL_Surface* p) : s(p) {}
    SdlSurface(SdlSurface&& o) noexcept : s(o.s) { o.s = nullptr; }
    SdlSurface& operator=(SdlSurface&&) = delete;
    ~SdlSurface() {
        if (s) SDL_FreeSurface(s);
    }
};

// A copy of rectangle r of `picture` as its own keyed, RLE-encoded SDL surface.
SdlSurface SdlSprite(const Surface& picture, const Rect& r) {
    const int w = r.Right - r.Left, h = r.Bottom - r.Top;
    SdlSurface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 16, SDL_PIXELFORMAT_RGB565));
    if (!s.s) return s;
    for (int y = 0; y < h; ++y)
        std::copy_n(picture.Pixels.data() + size_t(r.Top + y) * size_t(picture.Width) + size_t(r.Left), w,
                    reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(s.s->pixels) + size_t(y) * size_t(s.s->pitch)));
    SDL_SetColorKey(s.s, SDL_TRUE, picture.ColourKey);
    SDL_SetSurfaceRLE(s.s, 1);
    return s;
}

struct Placed {
    Rect source;
    int32_t x, y;
};

// Where the k-th sprite goes: spread over the target, wholly on it.
Placed Place(const Rect& r, size_t k) {
    const int32_t w = r.Right - r.Left, h = r.Bottom - r.Top;
    return {r, int32_t(k * 97 % size_t(std::max(1, 800 - w))), int32_t(k * 61 % size_t(std::max(1, 600 - h)))};
}

Surface NoiseTarget() {
    Surface t;
    t.Resize(800, 600);
    uint32_t s = 99;
    for (uint16_t& p : t.Pixels) p = uint16_t((s = s * 1664525u + 1013904223u) >> 16);
    return t;
}

enum class Use { Whole, Sprites };

void OursAgainstSdlRle(benchmark::State& state, Use use) {
    const auto i = size_t(state.range(0));
    bool real = false;
    const Surface picture = bench::LoadBenchPicture(i, &real);
    std::vector<Placed> places;
    if (use == Use::Whole) {
        places.push_back({{0, 0, std::min(picture.Width, 800), std::min(picture.Height, 600)}, 0, 0});
    } else {
        const std::vector<Rect> sprites = bench::SpritesOf(i);
        for (size_t k = 0; k < sprites.size(); ++k) places.push_back(Place(sprites[k], k));
    }
    std::vector<SdlSurface> sdlSprites;
    for (const Placed& p : places) {
        sdlSprites.push_back(SdlSprite(picture, p.source));
        if (!sdlSprites.back().s) {
            state.SkipWithError(SDL_GetError());
            return;
        }
    }

    Surface target = NoiseTarget();
    const Surface start = target;
    SdlSurface sdlTarget(SDL_CreateRGBSurfaceWithFormatFrom(target.Pixels.data(), 800, 600, 16, 800 * 2, SDL_PIXELFORMAT_RGB565));
    const auto ours = [&] {
        for (const Placed& p : places) CopyKeyed(target, p.x, p.y, picture, p.source);
    };
    const auto sdl = [&] {
        for (size_t k = 0; k < places.size(); ++k) {
            const Placed& p = places[k];
            SDL_Rect src{0, 0, p.source.Right - p.source.Left, p.source.Bottom - p.source.Top};
            SDL_Rect dst{p.x, p.y, 0, 0};
            SDL_BlitSurface(sdlSprites[k].s, &src, sdlTarget.s, &dst);
        }
    };

    sdl();
    const PixelRoom bySdl = target.Pixels;
    target.Pixels = start.Pixels;
    ours();
    if (target.Pixels != bySdl) {
        state.SkipWithError("our copy and SDL's blit give different pixels");
        return;
    }

    const int reps = bench::RepetitionsFor(ours);
    bench::PairedTimes times;
    for (auto _ : state) times.Pair(ours, sdl, reps);
    times.Report(state, "ours", "sdl");
    int64_t pixels = 0;
    for (const Placed& p : places) pixels += int64_t(p.source.Right - p.source.Left) * (p.source.Bottom - p.source.Top);
    state.SetLabel(bench::ShortName(i) + (use == Use::Whole ? " whole " : " " + std::to_string(places.size()) + " sprites ") +
                   std::to_string(pixels) + " px" + (real ? "" : " (stand-in)"));
}

void RunsAgainstEachPixel(benchmark::State& state) {
    const auto i = size_t(state.range(0));
    bool real = false;
    const Surface picture = bench::LoadBenchPicture(i, &real);
    Surface unprepared;
    unprepared.Width = picture.Width;
    unprepared.Height = picture.Height;
    unprepared.Pixels = picture.Pixels;
    unprepared.ColourKey = picture.ColourKey;
    Surface target = NoiseTarget();
    const Rect r{0, 0, std::min(picture.Width, 800), std::min(picture.Height, 600)};
    const auto runs = [&] { CopyKeyed(target, 0, 0, picture, r); };
    const auto eachPixel = [&] { CopyKeyed(target, 0, 0, unprepared, r); };
    const int reps = bench::RepetitionsFor(runs);
    bench::PairedTimes times;
    for (auto _ : state) times.Pair(runs, eachPixel, reps);
    times.Report(state, "runs", "select");
    state.SetLabel(bench::ShortName(i) + (real ? "" : " (stand-in)"));
}

void Pictures(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < int(bench::kPictureCount); ++i) b->Arg(i);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(OursAgainstSdlRle, whole, Use::Whole)->Apply(Pictures);
BENCHMARK_CAPTURE(OursAgainstSdlRle, sprites, Use::Sprites)->Apply(Pictures);
BENCHMARK(RunsAgainstEachPixel)->Apply(Pictures);

}  // namespace
}  // namespace orbitex
