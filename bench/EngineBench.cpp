// SPDX-License-Identifier: GPL-3.0-or-later
// One full frame tick of a busy screen that changes every tick: 600 used
// objects of every size the game draws (background, layout pieces, buttons,
// cells of all grids, 3D slices, rating balls), each at the depth the game
// gives its kind, and 2000 queued glyphs in every font. The page step of the
// tick is replaced by queueing the text, because the tick clears the glyph
// queue first; the rest runs in the tick's own order, drawing every time as a
// changed frame does.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchPictures.h"
#include "platform/HeadlessMachine.h"
#include "scene/ObjectTable.h"
#include "scene/ObjectUpdate.h"
#include "scene/SceneRenderer.h"
#include "shell/FrameTick.h"
#include "shell/Game.h"
#include "sound/SoundCues.h"
#include "sound/SoundPlayback.h"
#include "text/GlyphDrawing.h"
#include "text/GlyphQueue.h"

namespace orbitex {
namespace {

struct Busy {
    HeadlessMachine machine{ORBITEX_RUN_DIR};
    std::unique_ptr<Game> game = std::make_unique<Game>(machine);
    bool realPictures = true;
};

// A small deterministic generator for positions and choices.
struct Lcg {
    uint32_t s = 12345;
    int32_t Next(int32_t m) {
        s = s * 1664525u + 1013904223u;
        return int32_t((uint64_t(s >> 8) * uint32_t(m)) >> 24);
    }
};

void Place(Game& g, int16_t slot, int16_t kind, int16_t image, int16_t piece, int16_t state, int16_t slice,
           int32_t x, int32_t y, int32_t depth) {
    ObjectTable& t = g.objects;
    t.ObjUsed[slot] = 1;
    t.ObjKind[slot] = kind;
    t.ObjImage[slot] = image;
    t.ObjPiece[slot] = piece;
    t.ObjState[slot] = state;
    t.ObjSlice[slot] = slice;
    t.ObjX[slot] = int16_t(x);
    t.ObjY[slot] = int16_t(y);
    t.ObjDepth[slot] = int16_t(depth);
    if (slot > t.LastSlot) t.LastSlot = slot;
}

void Build(Busy& b) {
    Game& g = *b.game;
    CreateGame(g);
    for (int i = 0; i <= 10; ++i) RunTick(g);
    if (!g.shell.StartUpError.empty()) {
        // No generated pictures: stand-ins of the same sizes.
        b.realPictures = false;
        for (size_t i = 0; i < bench::kPictureCount; ++i) {
            const sheets::PictureSheet& p = sheets::kPictures[i];
            Surface s = bench::LoadBenchPicture(i);
            if (p.Font != 0) g.fonts.Picture[size_t(p.Font)] = std::move(s);
            else g.images.Entry[size_t(p.Kind)][size_t(p.Number)] = std::move(s);
        }
    }
    ResetAllObjects(g.objects);
    Lcg r;
    int16_t slot = 0;
    Place(g, ++slot, kBackgroundKind, 1, 1, 1, 0, 400, 259, kBackgroundDepth);
    for (int16_t p = 1; p <= 5; ++p) Place(g, ++slot, kLayoutKind, 1, p, 1, 0, 400, 300, kPanelDepth);
    while (slot < 30)
        Place(g, ++slot, kButtonKind, 1, int16_t(1 + r.Next(6)), 1, 0, 40 + r.Next(720), 30 + r.Next(540), kButtonDepth);
    constexpr int32_t kGrid[5] = {0, 48, 38, 33, 30};
    while (slot < 380) {
        const auto image = int16_t(1 + r.Next(4));
        const int32_t half = kGrid[image] / 2;
        // Some cells stick out over an edge, as the 3D scroller moves them.
        const int32_t x = r.Next(10) == 0 ? -half / 2 : half + r.Next(800 - 2 * half);
        Place(g, ++slot, kCellKind, image, int16_t(1 + r.Next(3)), int16_t(1 + r.Next(7)), 0, x,
              half + r.Next(600 - 2 * half), kBoardDepth);
    }
    while (slot < 480)
        Place(g, ++slot, kCellKind, 5, int16_t(1 + r.Next(3)), int16_t(1 + r.Next(10)), int16_t(1 + r.Next(5)),
              30 + r.Next(740), 30 + r.Next(540), kBoardDepth);
    while (slot < 600)
        Place(g, ++slot, kRatingBallKind, 1, int16_t(1 + r.Next(2)), int16_t(1 + r.Next(3)), 0, 10 + r.Next(780),
              10 + r.Next(580), kRatingBallDepth);
}

// 2000 glyphs: 100 calls of 20 characters, most in the small fonts, some large,
// some of those blended.
void QueueBusyText(Game& g) {
    static constexpr const char* kLine = "SPIEL L\xC4UFT 01234567";
    for (int i = 0; i < 100; ++i) {
        const int kind = i % 20;
        int16_t font = int16_t(kind < 14 ? (kind % 3 == 0 ? 1 : kind % 3 == 1 ? 6 : 7) : kind < 18 ? (kind % 2 ? 2 : 4) : 3);
        const int16_t alpha = int16_t(font == 2 || font == 4 ? (i % 3) * 100 : 0);
        const int16_t advance = int16_t(font == 3 ? 40 : font == 2 || font == 4 ? 15 : 8);
        const auto x = int16_t((i * 37) % (800 - 21 * advance > 0 ? 800 - 21 * advance : 1));
        const auto y = int16_t((i * 53) % 560);
        QueueText(g.glyphs, x, y, kLine, font, alpha);
    }
}

void FullTick600Objects2000Glyphs(benchmark::State& state) {
    auto b = std::make_unique<Busy>();
    Build(*b);
    Game& g = *b->game;
    for (auto _ : state) {
        ClearGlyphQueue(g.glyphs);
        QueueBusyText(g);
        PressedButtons pressed;
        UpdateObjects(g.objects, {g.mouse.MouseX, g.mouse.MouseY, g.mouse.LeftDown || g.mouse.RightDown}, pressed);
        g.mouse.ClickPending = false;
        ListSceneCopies(g.objects, g.images, g.backBuffer, g.frame.Scene);
        ClearUncovered(g.frame.Scene, g.backBuffer, 0);
        DrawCopies(g.frame.Scene, g.backBuffer);
        DrawGlyphs(g.glyphs, g.fonts, g.backBuffer);
        PlaySoundCues(g.cues, g.settings.SoundOn, g.settings.SoundVolume, *g.machine);
        ClearCues(g.cues);
        g.machine->Present(g.backBuffer, FrameChange{});
        ++g.shell.TickCount;
        benchmark::DoNotOptimize(b->machine.LastFrame().Pixels.data());
    }
    DrawList list{};
    state.counters["objects"] = 600;
    state.counters["drawn"] = BuildDrawList(g.objects, g.backBuffer.Width, list);
    state.counters["glyphs"] = g.glyphs.Count;
    state.SetLabel(b->realPictures ? "generated pictures" : "stand-in pictures");
}
BENCHMARK(FullTick600Objects2000Glyphs)->Unit(benchmark::kMicrosecond);

// The real tick on the idle board the game starts with, for comparison: its
// frame does not change, so nothing is drawn or presented.
void IdleBoardTick(benchmark::State& state) {
    HeadlessMachine machine(ORBITEX_RUN_DIR);
    auto game = std::make_unique<Game>(machine);
    CreateGame(*game);
    for (int i = 0; i <= 10; ++i) RunTick(*game);
    if (!game->shell.StartUpError.empty()) {
        state.SkipWithError(game->shell.StartUpError.c_str());
        return;
    }
    for (auto _ : state) RunTick(*game);
}
BENCHMARK(IdleBoardTick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace orbitex
