// SPDX-License-Identifier: GPL-3.0-or-later
#include "coach/CoachWorker.h"

namespace orbitex {

CoachWorker::CoachWorker(const CoachLimits& limits) : limits_(limits), scratch_(limits), thread_([this] { Serve(); }) {}

CoachWorker::~CoachWorker() {
    {
        // The flag is set under the mutex; otherwise the wake-up could fall between the worker's
        // test of quit_ and its going to sleep, and the join would wait forever.
        const std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        // The token held by a running Analyse or CountOn reports a stop from here on, so the join
        // need not wait for a full count.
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
    // running_ is left to the worker, so Busy can stay true for a while after a cancel.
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
            // Read under the same lock that takes the request, so that any later Post or Cancel
            // leaves a different number behind.
            generation = generation_.load();
        }
        const StopToken stop{&generation_, generation};
        const CoachAnswer answer = Analyse(request, limits_, stop, scratch_);
        const bool countOn = !answer.Exact && answer.HasSuggestion && limits_.LaterCountNodes > 0;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            // Post and Cancel move the generation under this mutex too, so no outdated answer can
            // slip in between this test and the store.
            const bool current = !answer.Stopped && generation_.load() == generation;
            if (current) {
                done_ = answer;
                hasDone_ = true;
            }
            if (!current || !countOn) {
                running_ = false;
                continue;
            }
        }
        const CoachAnswer later = CountOn(request, answer, limits_.LaterCountNodes, stop);
        const std::lock_guard<std::mutex> lock(mutex_);
        running_ = false;
        // A second lower bound is worth delivering only if it is higher, say 5000 after 2000. It
        // overwrites the first answer if that was not picked up.
        if (!later.Stopped && generation_.load() == generation && (later.Exact || later.Count > answer.Count)) {
            done_ = later;
            hasDone_ = true;
        }
    }
}

}  // namespace orbitex
