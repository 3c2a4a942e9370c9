// SPDX-License-Identifier: GPL-3.0-or-later
// The coach per mode, as the game asks it after every rating: the count with
// the suggestion (Analyse, what the worker runs) and the suggestion alone.
// The positions are those after every rating of seeded games at every limit
// in turn, in which the coach's suggestions are played against random
// secrets, and now and then (one attempt in four) a random attempt as a
// player's own; as many positions as the second argument asks (1000 by
// default: `--benchmark_filter=Coach/count_and_suggestion/8/` for one mode).
// Each benchmark iteration analyses all positions of its mode once; the
// counters give the processor time per rating (median, 90th and 99th
// percentile, largest) and how many counts were exact.

#include <benchmark/benchmark.h>

#include <map>
#include <random>
#include <utility>
#include <vector>

#include "Paired.h"
#include "coach/Coach.h"

namespace orbitex {
namespace {

using bench::Quantile;
using bench::ThreadCpuMicros;

std::span<const int16_t> Cells(const CoachBoard& b, const CoachCode& c) { return {c.data(), size_t(CellsOf(b))}; }

// `count` positions of seeded games of the mode.
const std::vector<CoachRequest>& Positions(int32_t mode, int32_t count) {
    static std::map<std::pair<int32_t, int32_t>, std::vector<CoachRequest>> cache;
    auto& positions = cache[{mode, count}];
    if (!positions.empty()) return positions;
    std::mt19937 random(unsigned(100 * mode + 7));
    for (int game = 0; int32_t(positions.size()) < count; ++game) {
        const CoachBoard b = BoardOfMode(mode, 1 + game % 4);
        std::uniform_int_distribution<int> colour(2, b.Colours + 1);
        const auto anyCode = [&] {
            CoachCode c{};
            for (int32_t i = 0; i < CellsOf(b); ++i) c[size_t(i)] = int16_t(colour(random));
            return c;
        };
        CoachCode secret;
        do secret = anyCode();
        while (!KeepsLimit(b, secret));
        CoachRequest r;
        r.Board = b;
        for (int turn = 0; int32_t(positions.size()) < count; ++turn) {
            const CoachCode attempt = random() % 4 == 0 ? anyCode() : Suggest(r).Suggestion;
            const RatingCounts rating = Rate(KeyOf(b, attempt), KeyOf(b, secret));
            if (rating.Gold == CellsOf(b) || !AddAttempt(r, Cells(b, attempt), rating)) break;
            positions.push_back(r);
        }
    }
    return positions;
}

void Coach(benchmark::State& state, bool withCount) {
    const auto mode = int32_t(state.range(0));
    const std::vector<CoachRequest>& positions = Positions(mode, int32_t(state.range(1)));
    std::vector<double> millis;
    int64_t exact = 0;
    CoachScratch scratch;
    for (auto _ : state) {
        millis.clear();
        exact = 0;
        for (const CoachRequest& r : positions) {
            const double t0 = ThreadCpuMicros();
            const CoachAnswer a = withCount ? Analyse(r, {}, {}, scratch) : Suggest(r);
            millis.push_back((ThreadCpuMicros() - t0) / 1000);
            exact += a.Exact ? 1 : 0;
            benchmark::DoNotOptimize(a);
        }
    }
    state.counters["ratings"] = double(positions.size());
    state.counters["median_ms"] = Quantile(millis, 0.5);
    state.counters["p90_ms"] = Quantile(millis, 0.9);
    state.counters["p99_ms"] = Quantile(millis, 0.99);
    state.counters["max_ms"] = Quantile(millis, 1.0);
    if (withCount) state.counters["exact"] = double(exact) / double(std::max<size_t>(positions.size(), 1));
}

void Modes(benchmark::internal::Benchmark* b) {
    for (int mode = 1; mode <= 8; ++mode) b->Args({mode, 1000});
    b->Iterations(1)->Unit(benchmark::kMillisecond);
}

// The worker's second answer where the first count was a lower bound: the
// count walked on for the later bound (CoachLimits::LaterCountNodes); how
// many of the positions then have an exact count, and its processor time.
void LaterCount(benchmark::State& state) {
    const auto mode = int32_t(state.range(0));
    const std::vector<CoachRequest>& positions = Positions(mode, int32_t(state.range(1)));
    const CoachLimits limits;
    std::vector<double> millis;
    int64_t exactFirst = 0, exactLater = 0;
    for (auto _ : state) {
        millis.clear();
        exactFirst = exactLater = 0;
        for (const CoachRequest& r : positions) {
            const CoachAnswer a = Analyse(r, limits);
            exactFirst += a.Exact ? 1 : 0;
            if (a.Exact) {
                ++exactLater;
                continue;
            }
            const double t0 = ThreadCpuMicros();
            const CoachAnswer later = CountOn(r, a, limits.LaterCountNodes);
            millis.push_back((ThreadCpuMicros() - t0) / 1000);
            exactLater += later.Exact ? 1 : 0;
        }
    }
    const double n = double(std::max<size_t>(positions.size(), 1));
    state.counters["ratings"] = n;
    state.counters["exact_first"] = double(exactFirst) / n;
    state.counters["exact_later"] = double(exactLater) / n;
    state.counters["later_median_ms"] = Quantile(millis, 0.5);
    state.counters["later_max_ms"] = Quantile(millis, 1.0);
}
BENCHMARK(LaterCount)->Args({5, 300})->Args({7, 300})->Args({8, 300})->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(Coach, count_and_suggestion, true)->Apply(Modes);
BENCHMARK_CAPTURE(Coach, suggestion, false)->Apply(Modes);

// The rating itself, attempt against code, on the smallest and largest boards.
void Rating(benchmark::State& state) {
    const CoachBoard b = BoardOfMode(int32_t(state.range(0)), 4);
    std::mt19937 random(9);
    std::uniform_int_distribution<int> colour(2, b.Colours + 1);
    std::vector<RatingKey> keys;
    for (int i = 0; i < 1024; ++i) {
        CoachCode c{};
        for (int32_t k = 0; k < CellsOf(b); ++k) c[size_t(k)] = int16_t(colour(random));
        keys.push_back(KeyOf(b, c));
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Rate(keys[i & 1023], keys[(i * 7 + 3) & 1023]));
        ++i;
    }
}
BENCHMARK(Rating)->Arg(1)->Arg(5)->Arg(6)->Arg(8);

}  // namespace
}  // namespace orbitex
