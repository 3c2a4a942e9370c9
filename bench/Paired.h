// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Two ways of doing the same work, timed in turns in one process: this machine
// is shared and its speed drifts by a factor of two within minutes, so separate
// benchmark rows compare different moments. Each pair runs both sides back to
// back (their order alternating), and the ratio is taken per pair; the median
// ratio and its spread are what count. The floor itself can differ from one
// process to the next (a 960 KB memcpy took either about 25 or about 35 µs
// here, same binary, same load, its buffers at the same addresses), so a
// ratio is worth comparing only over several runs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

namespace orbitex::bench {

// CPU time of this thread in microseconds.
inline double ThreadCpuMicros() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

inline double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const double at = q * double(v.size() - 1);
    const auto lo = size_t(std::floor(at));
    const size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - double(lo));
}

// How many repetitions make one timed sample at least `micros` long, judged
// from one run of `work`.
template <typename Work>
int RepetitionsFor(Work&& work, double micros = 20) {
    work();  // warm the caches and any lazy set-up
    const double t0 = ThreadCpuMicros();
    work();
    const double once = std::max(ThreadCpuMicros() - t0, 0.05);
    return std::clamp(int(std::ceil(micros / once)), 1, 10000);
}

class PairedTimes {
public:
    // Runs one pair: `a` and `b`, each `reps` times, in alternating order.
    template <typename A, typename B>
    void Pair(A&& a, B&& b, int reps) {
        double ta, tb;
        if (pairs_ % 2 == 0) {
            ta = Time(a, reps);
            tb = Time(b, reps);
        } else {
            tb = Time(b, reps);
            ta = Time(a, reps);
        }
        ++pairs_;
        a_.push_back(ta);
        b_.push_back(tb);
        ratio_.push_back(tb / std::max(ta, 1e-6));
    }

    // Medians per unit of work (µs), and the median ratio b / a with its 10th
    // and 90th percentiles.
    void Report(benchmark::State& state, const std::string& aName, const std::string& bName) const {
        state.counters[aName + "_us"] = Quantile(a_, 0.5);
        state.counters[bName + "_us"] = Quantile(b_, 0.5);
        state.counters[bName + "/" + aName] = Quantile(ratio_, 0.5);
        state.counters["p10"] = Quantile(ratio_, 0.1);
        state.counters["p90"] = Quantile(ratio_, 0.9);
        state.counters["pairs"] = double(ratio_.size());
    }

private:
    template <typename Work>
    static double Time(Work& work, int reps) {
        const double t0 = ThreadCpuMicros();
        for (int i = 0; i < reps; ++i) {
            work();
            benchmark::ClobberMemory();
        }
        return (ThreadCpuMicros() - t0) / reps;
    }

    std::vector<double> a_, b_, ratio_;
    long pairs_ = 0;
};

}  // namespace orbitex::bench
