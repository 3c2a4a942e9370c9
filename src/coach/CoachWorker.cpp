// SPDX-License-Identifier: GPL-3.0-or-later
#include "coach/CoachWorker.h"

namespace orbitex {

// Runs one analysis at a time on a background thread and keeps at most one request waiting and one
// answer ready. Both slots are guarded by the mutex, but the analysis runs outside it, so callers
// are not held up. Post, Cancel and the destructor raise the generation number, which stops a
// running analysis and marks its answer as stale.
CoachWorker::CoachWorker(const CoachLimits& limits) : limits_(limits), thread_([this] { Serve(); }) {}

CoachWorker::~CoachWorker() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex, so that the worker cannot miss it between testing its condition and
        // falling asleep.
        quit_ = true;
        generation_.fetch_add(1);
    }
    wake_.notify_one();
    thread_.join();
}

void CoachWorker::Post(const CoachRequest& request) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        waiting_ = request;
        hasWaiting_ = true;
        hasDone_ = false;
        generation_.fetch_add(1);
    }
    wake_.notify_one();
}

bool CoachWorker::Poll(CoachAnswer& answer) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!hasDone_) return false;
    answer = done_;
    hasDone_ = false;
    return true;
}

void CoachWorker::Cancel() {
    const std::lock_guard<std::mutex> lock(mutex_);
    hasWaiting_ = false;
    hasDone_ = false;
    generation_.fetch_add(1);
}

bool CoachWorker::Busy() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return hasWaiting_ || running_;
}

void CoachWorker::Serve() {
    CoachRequest request;
    for (;;) {
        uint32_t generation = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || hasWaiting_; });
            if (quit_) return;
            request = waiting_;
            hasWaiting_ = false;
            running_ = true;
            generation = generation_.load();
        }
        const CoachAnswer answer = Analyse(request, limits_, StopToken{&generation_, generation});
        const std::lock_guard<std::mutex> lock(mutex_);
        running_ = false;
        // A Post or Cancel can slip in after Analyse returns and before the lock is taken, so the
        // generation is compared once more.
        if (!answer.Stopped && generation_.load() == generation) {
            done_ = answer;
            hasDone_ = true;
        }
    }
}

}  // namespace orbitex
