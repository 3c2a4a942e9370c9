// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The coach on a thread of its own, so that a tick never waits for it. The
// tick posts a request (a fixed-size copy) and polls for the answer in a later
// tick; neither call allocates, and neither waits longer than the worker takes
// to copy one answer. A newer request replaces an older one, and Cancel (a new
// game) drops both the waiting and the running request: their answers are
// never delivered. An answer whose count is only a lower bound is followed,
// for the same request, by a second one once the count is exact (or as far
// as the longer count got), unless a newer request comes first.
//
// The worker's working memory is allocated once, when it starts (its
// scratch, see Coach.h), so a long game does not grow the heap with it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "coach/Coach.h"

namespace orbitex {

class CoachWorker {
public:
    explicit CoachWorker(const CoachLimits& limits = {});
    ~CoachWorker();  // stops the running request and joins the thread
    CoachWorker(const CoachWorker&) = delete;
    CoachWorker& operator=(const CoachWorker&) = delete;

    // Hands a request over; an answer not yet picked up is dropped.
    void Post(const CoachRequest& request);
    // Copies the answer to the latest request once it is ready; true once per answer.
    bool Poll(CoachAnswer& answer);
    // Forgets the waiting and the running request and any answer not picked up.
    void Cancel();
    // True while a request waits or runs (its later count included).
    bool Busy();
    // The bytes of working memory held for the whole life of the worker.
    size_t ScratchBytes() const { return scratch_.Bytes(); }

private:
    void Serve();

    const CoachLimits limits_;
    CoachScratch scratch_;  // used by the worker's thread alone
    std::mutex mutex_;
    std::condition_variable wake_;
    CoachRequest waiting_;
    bool hasWaiting_ = false;
    bool running_ = false;
    CoachAnswer done_;
    bool hasDone_ = false;
    bool quit_ = false;
    // Moves on with every post, cancel and the end; the running request
    // stops once it no longer matches the one it was started under.
    std::atomic<uint32_t> generation_{0};
    std::thread thread_;  // last: starts once everything above exists
};

}  // namespace orbitex
