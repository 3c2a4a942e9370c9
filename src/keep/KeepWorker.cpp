// SPDX-License-Identifier: GPL-3.0-or-later
#include "keep/KeepWorker.h"

#include <utility>

#include "keep/SavedGameStore.h"
#include "machine/Machine.h"

namespace orbitex {

// Writes and clears kept files by jobs, on the worker's own thread or, in lockstep, within the
// caller's Submit. Submit queues a job and wakes Loop, which takes the front one, runs it through
// RunKeepJob with the mutex released, and stores the outcome until Take collects it. The mutex
// guards the queue, the outcomes and the two flags, but not the file work itself, so a caller that
// wants the files must call Finish first.
KeepOutcome RunKeepJob(const KeepJob& job, Machine& files) {
    KeepOutcome out;
    out.Kind = job.Kind;
    switch (job.Kind) {
        case KeepJobKind::WriteSettings:
            out.Done = WriteSettings(job.Settings, files, out.Error);
            break;
        case KeepJobKind::SaveGame:
            out.Done = SaveGame(job.Slot, job.Game, files, out.Error);
            break;
        case KeepJobKind::ClearGame:
            out.Done = ClearSavedGame(job.Slot, files, out.Error);
            break;
        case KeepJobKind::StoreStatistics: {
            out.Statistics = job.Statistics;
            out.Done = StoreStatistics(out.Statistics, files, out.Error);
            // A game without a slot leaves here, as SaveGame answers slot 0 with an error that
            // would be added to the store's own.
            if (job.Slot == 0) break;
            std::string error;
            // The slot's own fault is said apart; the store's outcome stands.
            const bool keep = !out.Done && job.Game.Id != 0 && job.Game.rules.GameRunning && job.Game.rules.GameOver;
            const bool slotDone = keep ? SaveGame(job.Slot, job.Game, files, error)
                                       : ClearSavedGame(job.Slot, files, error);
            // Error can hold text while Done is true: a store that succeeds and a slot that cannot
            // be cleared give exactly that.
            if (!slotDone) out.Error += (out.Error.empty() ? "" : "; ") + error;
            break;
        }
    }
    return out;
}

KeepWorker::KeepWorker(Machine& files, bool lockstep) : files_(files), lockstep_(lockstep) {
    // The thread is the last member declared, so the mutex, queue and flags that Loop uses exist
    // before it starts.
    if (!lockstep_) thread_ = std::thread([this] { Loop(); });
}

KeepWorker::~KeepWorker() {
    if (!thread_.joinable()) return;
    {
        // Set under the mutex, so that the flag cannot slip in between Loop's test of it and its
        // going to sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void KeepWorker::Submit(KeepJob job) {
    if (lockstep_) {
        KeepOutcome out = RunKeepJob(job, files_);
        std::lock_guard<std::mutex> lock(mutex_);
        outcomes_.push_back(std::move(out));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        bool replaced = false;
        if (job.Kind == KeepJobKind::WriteSettings) {
            // Settings stand apart from the other files: the newest replaces a waiting one wherever it waits.
            for (KeepJob& waiting : jobs_) {
                // The job being run has already left the queue and cannot be replaced. Two
                // settings writes merged here give one outcome.
                if (waiting.Kind != KeepJobKind::WriteSettings) continue;
                waiting = std::move(job);
                replaced = true;
                break;
            }
        } else if (job.Kind == KeepJobKind::SaveGame && !jobs_.empty() && jobs_.back().Kind == KeepJobKind::SaveGame &&
                   jobs_.back().Slot == job.Slot) {
            // A save waiting last is overtaken by this one; one behind a clear or a store keeps its place.
            jobs_.back() = std::move(job);
            replaced = true;
        }
        if (!replaced) jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

bool KeepWorker::Busy() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return running_ || !jobs_.empty() || !outcomes_.empty();
}

std::vector<KeepOutcome> KeepWorker::Take() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(outcomes_, {});
}

void KeepWorker::Finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return !running_ && jobs_.empty(); });
}

void KeepWorker::Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        // The queue is tested rather than stop_, so jobs still waiting at destruction are run
        // first.
        if (jobs_.empty()) return;  // stopping, with nothing left to do
        KeepJob job = std::move(jobs_.front());
        jobs_.pop_front();
        // Raised before the mutex is released; otherwise Finish could see an empty queue while
        // this job still uses the files.
        running_ = true;
        lock.unlock();
        KeepOutcome out = RunKeepJob(job, files_);
        lock.lock();
        outcomes_.push_back(std::move(out));
        running_ = false;
        done_.notify_all();
    }
}

}  // namespace orbitex
