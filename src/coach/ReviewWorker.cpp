// SPDX-License-Identifier: GPL-3.0-or-later
#include "coach/ReviewWorker.h"

namespace orbitex {

namespace {

// Fills rows 1 to Done only; the ticket and the later rows keep what they held, so the caller sets
// the ticket and a reader must stop at Done.
void CopyRows(const GameReview& review, ReviewRows& out) {
    out.Size = review.Size();
    out.Done = review.Done();
    // A row may sharpen the one before it, so all done rows are copied.
    for (int32_t j = 1; j <= review.Done(); ++j) out.Rows[static_cast<size_t>(j)] = review.Row(j);
}

}  // namespace

void ReviewNow(const CoachRequest& game, const ReviewLimits& limits, ReviewRows& out) {
    GameReview review(game, limits);
    ReviewAll(review);
    out.Ticket = game.Ticket;
    CopyRows(review, out);
}

ReviewWorker::ReviewWorker(const ReviewLimits& limits) : limits_(limits), thread_([this] { Serve(); }) {}

// Raising the generation makes the running review's stop token go stale, so the join need not wait
// for the whole review. quit_ changes under the mutex because the worker tests it there before it
// sleeps.
ReviewWorker::~ReviewWorker() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
        generation_.fetch_add(1);
    }
    wake_.notify_one();
    thread_.join();
}

void ReviewWorker::Post(const CoachRequest& game) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        waiting_ = game;
        hasWaiting_ = true;
        hasDone_ = false;
        generation_.fetch_add(1);
    }
    wake_.notify_one();
}

bool ReviewWorker::Poll(ReviewRows& into) {
    const std::lock_guard<std::mutex> lock(mutex_);
    // With the same ticket and size, only a higher Done is news: a caller holding 2 rows gets a
    // copy at 3, but not at 2. fresh_ drops here too, or Busy would stay true for rows the caller
    // already has.
    if (!hasDone_ || (done_.Ticket == into.Ticket && done_.Done <= into.Done && done_.Size == into.Size)) {
        fresh_ = false;
        return false;
    }
    into = done_;
    fresh_ = false;
    return true;
}

void ReviewWorker::Cancel() {
    const std::lock_guard<std::mutex> lock(mutex_);
    hasWaiting_ = false;
    hasDone_ = false;
    fresh_ = false;
    generation_.fetch_add(1);
}

bool ReviewWorker::Busy() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return hasWaiting_ || running_ || fresh_;
}

void ReviewWorker::Serve() {
    CoachRequest game;
    for (;;) {
        uint32_t generation = 0;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return quit_ || hasWaiting_; });
            if (quit_) return;
            game = waiting_;
            hasWaiting_ = false;
            running_ = true;
            // Read under the lock that takes the game, so a Post or Cancel from here on makes the
            // counter differ from this value.
            generation = generation_.load();
            // The game's size shows at once, before its first row.
            done_ = ReviewRows{};
            done_.Ticket = game.Ticket;
            done_.Size = game.Rated;
            hasDone_ = true;
            fresh_ = true;
        }
        const StopToken stop{&generation_, generation};
        GameReview review(game, limits_);
        while (review.Step(stop)) {
            const std::lock_guard<std::mutex> lock(mutex_);
            // A Post or Cancel may have come in after Step returned; without this second look,
            // rows of the dropped game would be written back and offered to Poll.
            if (generation_.load() != generation) break;
            CopyRows(review, done_);
            hasDone_ = true;
            fresh_ = true;
        }
        // Leaving the loop by its break has already released the inner lock, so the mutex can be
        // taken again here.
        const std::lock_guard<std::mutex> lock(mutex_);
        running_ = false;
    }
}

}  // namespace orbitex
