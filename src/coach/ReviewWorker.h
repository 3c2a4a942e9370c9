// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The review of a finished game on a thread of its own, so that a tick never
// waits for it: the tick posts the game (a fixed-size copy) and polls for the
// rows done so far in later ticks; neither call allocates, and neither waits
// longer than the worker takes to copy the rows. A newer game replaces an
// older one, and Cancel drops it: its rows are never delivered.

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "coach/GameReview.h"

namespace orbitex {

// The rows of one game's review as far as they are done.
struct ReviewRows {
    uint32_t Ticket = 0;  // the poster's number for the game
    int32_t Size = 0;     // rows the game has
    int32_t Done = 0;     // rows 1 .. Done are worked out
    std::array<ReviewRow, kCoachAttempts + 1> Rows{};
};

// The rows of `game` in full, in the caller's thread.
void ReviewNow(const CoachRequest& game, const ReviewLimits& limits, ReviewRows& out);

class ReviewWorker {
public:
    explicit ReviewWorker(const ReviewLimits& limits = {});
    ~ReviewWorker();  // stops the running review and joins the thread
    ReviewWorker(const ReviewWorker&) = delete;
    ReviewWorker& operator=(const ReviewWorker&) = delete;

    // Starts on `game`; its Ticket comes back with the rows.
    void Post(const CoachRequest& game);
    // Copies the rows of the game posted last when more of them are done than
    // `into` holds; true when it copied.
    bool Poll(ReviewRows& into);
    // Forgets the game posted and its rows.
    void Cancel();
    // True while a game waits or is being reviewed, or rows are done that no
    // Poll has copied yet.
    bool Busy();

private:
    void Serve();

    const ReviewLimits limits_;
    std::mutex mutex_;
    std::condition_variable wake_;
    CoachRequest waiting_;
    bool hasWaiting_ = false;
    bool running_ = false;
    ReviewRows done_;
    bool hasDone_ = false;
    bool fresh_ = false;  // done_ holds rows no Poll has copied
    bool quit_ = false;
    // Moves on with every post, cancel and the end; the running review stops
    // once it no longer matches the one it was started under.
    std::atomic<uint32_t> generation_{0};
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace orbitex
