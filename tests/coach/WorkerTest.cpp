// SPDX-License-Identifier: GPL-3.0-or-later
// The coach's worker thread: it delivers the answer to the latest request,
// drops what was cancelled or replaced, shuts down in the middle of a long
// request, and the calls a tick makes never allocate.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <new>
#include <random>
#include <thread>

#include "CoachTestSupport.h"
#include "coach/CoachWorker.h"

namespace {
// Allocations are counted per thread: the worker allocates freely on its
// own, and only the calling (tick) thread must not. Every form of new and
// delete that the library uses goes through malloc and free here, so that a
// sanitizer sees them paired.
thread_local bool counting = false;
thread_local long allocations = 0;
}  // namespace

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace orbitex {
namespace {

// Polls like a tick would, every few milliseconds, for at most `seconds`.
bool WaitForAnswer(CoachWorker& w, CoachAnswer& a, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (w.Poll(a)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

CoachRequest SmallRequest(uint32_t ticket) {
    std::mt19937 random(ticket);
    CoachRequest r;
    r.Board = BoardOfMode(1, 4);
    r.Ticket = ticket;
    const CoachCode secret = test::Secret(r.Board, random);
    test::Rated(r, test::AnyCode(r.Board, random), secret);
    return r;
}

// A request that would take far longer than any test: the largest board,
// counted without bounds.
CoachRequest EndlessRequest(uint32_t ticket) {
    std::mt19937 random(ticket);
    CoachRequest r;
    r.Board = BoardOfMode(8, 4);
    r.Ticket = ticket;
    const CoachCode secret = test::Secret(r.Board, random);
    test::Rated(r, test::AnyCode(r.Board, random), secret);
    return r;
}

CoachLimits Endless() {
    CoachLimits l;
    l.PlanNodes = ~0ull;
    l.CountNodes = ~0ull;
    return l;
}

TEST(CoachWorker, DeliversTheAnswerToTheLatestRequest) {
    CoachWorker w;
    CoachAnswer a;
    EXPECT_FALSE(w.Poll(a));
    const CoachRequest first = SmallRequest(1), second = SmallRequest(2);
    w.Post(first);
    w.Post(second);  // replaces the first at once
    ASSERT_TRUE(WaitForAnswer(w, a, 60));
    EXPECT_EQ(a.Ticket, 2u);
    const CoachAnswer direct = Analyse(second);
    EXPECT_EQ(a.Count, direct.Count);
    EXPECT_EQ(a.Suggestion, direct.Suggestion);
    EXPECT_FALSE(w.Poll(a));  // once per answer
    w.Post(first);
    ASSERT_TRUE(WaitForAnswer(w, a, 60));
    EXPECT_EQ(a.Ticket, 1u);
}

TEST(CoachWorker, CancelDropsTheRunningRequestAndServesTheNext) {
    CoachWorker w(Endless());
    w.Post(EndlessRequest(7));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(w.Busy());
    w.Cancel();  // a new game
    // The running request notices within a thousand cells placed.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (w.Busy() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(w.Busy());
    CoachAnswer a;
    EXPECT_FALSE(w.Poll(a));

    CoachWorker quick;
    quick.Post(SmallRequest(8));
    quick.Cancel();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(quick.Poll(a));  // cancelled before or after it was done: never delivered
    quick.Post(SmallRequest(9));
    ASSERT_TRUE(WaitForAnswer(quick, a, 60));
    EXPECT_EQ(a.Ticket, 9u);
}

TEST(CoachWorker, ANewRequestStopsTheRunningOne) {
    CoachWorker w(Endless());
    w.Post(EndlessRequest(3));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    CoachRequest small = SmallRequest(4);
    w.Post(small);  // the endless one must give way, or this never comes
    CoachAnswer a;
    // Under the endless limits the small board is still counted in full.
    ASSERT_TRUE(WaitForAnswer(w, a, 60));
    EXPECT_EQ(a.Ticket, 4u);
    EXPECT_TRUE(a.Exact);
}

TEST(CoachWorker, ShutsDownInTheMiddleOfARequest) {
    auto w = std::make_unique<CoachWorker>(Endless());
    w->Post(EndlessRequest(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(w->Busy());
    w.reset();  // returns once the thread has stopped; a hang fails the test by its time-out
    SUCCEED();
}

TEST(CoachWorker, TheTickSideNeverAllocates) {
    CoachWorker w;
    const CoachRequest requests[] = {SmallRequest(11), SmallRequest(12), EndlessRequest(13)};
    CoachAnswer a;
    long worst = 0;
    const auto tick = [&](auto&& call) {
        allocations = 0;
        counting = true;
        call();
        counting = false;
        worst = std::max(worst, allocations);
    };
    for (const CoachRequest& r : requests) {
        tick([&] { w.Post(r); });
        for (int i = 0; i < 20; ++i) {
            tick([&] { w.Poll(a); });
            tick([&] { w.Busy(); });
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        tick([&] { w.Cancel(); });
    }
    tick([&] { w.Post(requests[0]); });
    bool answered = false;
    for (int i = 0; i < 6000 && !answered; ++i) {
        tick([&] { answered = w.Poll(a); });
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(answered);
    EXPECT_EQ(worst, 0);
}

}  // namespace
}  // namespace orbitex
