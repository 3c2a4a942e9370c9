// A tick allocates nothing: every table is fixed, and the few numbers shown as
// text are short enough for the string's own buffer.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "TestSupport.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

// Counts every allocation while `counting` is set; malloc and free underneath.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace orbitex {
namespace {

TEST(Allocation, PlayingTicksAllocateNothing) {
    const std::string folder = test::MakePictureFolder();
    test::HeadlessGame h(folder);
    Game& g = *h.game;
    h.Tick(12);
    ASSERT_TRUE(g.shell.TimerEnabled) << g.shell.StartUpError;

    // START, then sweep the pointer over the palette and the first attempt with
    // the button held, hovering buttons and menus on the way.
    const struct {
        int x, y;
    } path[] = {{240, 43}, {400, 485}, {184, 252}, {184, 300}, {184, 348}, {184, 396},
                {60, 50},  {653, 520}, {320, 43},  {400, 300}, {560, 43},  {321, 348}};
    long worst = 0;
    const auto countedTick = [&] {
        h.machine.Waves().clear();  // the replay tool empties it the same way each tick
        allocations = 0;
        counting = true;
        RunTick(g);
        counting = false;
        worst = std::max<long>(worst, allocations);
    };
    for (const auto& p : path) {
        const auto x = static_cast<int16_t>(p.x), y = static_cast<int16_t>(p.y);
        PushInput(g, {InputKind::Move, MouseButton::Left, false, x, y});
        PushInput(g, {InputKind::Down, MouseButton::Left, false, x, y});
        for (int i = 0; i < 3; ++i) countedTick();
        PushInput(g, {InputKind::Click, MouseButton::Left, false, x, y});
        PushInput(g, {InputKind::Up, MouseButton::Left, false, x, y});
        countedTick();
        if (g.shell.QuitRequested) break;
    }
    EXPECT_EQ(worst, 0);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace orbitex
