// SPDX-License-Identifier: GPL-3.0-or-later
// The coach's review of a finished game per mode, as the review's thread works
// it out on one core: games that use every attempt of their board and are
// lost, played three ways: random codes, one colour per attempt in turn, and
// the coach's suggestion with one cell changed (close, and often impossible).
// Each iteration reviews one game; the counters give the processor time of
// the whole review and of its first row, and how many rows came out with
// both their counts exact.

#include <benchmark/benchmark.h>

#include <random>

#include "Paired.h"
#include "coach/GameReview.h"

namespace orbitex {
namespace {

using bench::ThreadCpuMicros;

enum Kind { kRandom, kOneColour, kNearCoach };

CoachCode AnyCode(const CoachBoard& b, std::mt19937& random) {
    std::uniform_int_distribution<int> colour(2, b.Colours + 1);
    CoachCode c{};
    for (int32_t i = 0; i < CellsOf(b); ++i) c[size_t(i)] = int16_t(colour(random));
    return c;
}

// A game of `kind` that uses all of the board's attempts without finding the code.
CoachRequest LongGame(int32_t mode, int32_t limit, Kind kind) {
    const CoachBoard b = BoardOfMode(mode, limit);
    std::mt19937 random(unsigned(1000 * mode + 10 * limit + kind));
    CoachCode secret;
    do secret = AnyCode(b, random);
    while (!KeepsLimit(b, secret));
    CoachRequest r;
    r.Board = b;
    const RatingKey code = KeyOf(b, secret);
    while (r.Rated < b.AttemptCount) {
        CoachCode a{};
        switch (kind) {
            case kRandom: a = AnyCode(b, random); break;
            case kOneColour:
                for (int32_t i = 0; i < CellsOf(b); ++i) a[size_t(i)] = int16_t(2 + r.Rated % b.Colours);
                break;
            case kNearCoach: {
                a = Suggest(r).Suggestion;
                const auto cell = size_t(random() % unsigned(CellsOf(b)));
                a[cell] = int16_t(2 + (a[cell] - 2 + 1 + int(random() % unsigned(b.Colours - 1))) % b.Colours);
                break;
            }
        }
        if (a == secret) a[0] = int16_t(a[0] == 2 ? 3 : 2);
        AddAttempt(r, {a.data(), size_t(CellsOf(b))}, Rate(KeyOf(b, a), code));
    }
    return r;
}

void Review(benchmark::State& state) {
    const auto mode = int32_t(state.range(0)), limit = int32_t(state.range(1));
    const auto kind = Kind(state.range(2));
    const CoachRequest game = LongGame(mode, limit, kind);
    double total = 0, first = 0;
    int64_t exact = 0;
    for (auto _ : state) {
        GameReview review(game);
        const double t0 = ThreadCpuMicros();
        review.Step();
        first = (ThreadCpuMicros() - t0) / 1e6;
        ReviewAll(review);
        total = (ThreadCpuMicros() - t0) / 1e6;
        exact = 0;
        for (int32_t j = 1; j <= review.Done(); ++j)
            exact += review.Row(j).Before.Exact && review.Row(j).After.Exact ? 1 : 0;
        benchmark::DoNotOptimize(review.Row(review.Done()));
    }
    state.counters["attempts"] = double(game.Rated);
    state.counters["total_s"] = total;
    state.counters["first_row_s"] = first;
    state.counters["exact_rows"] = double(exact);
}

void Games(benchmark::internal::Benchmark* b) {
    for (int mode = 1; mode <= 8; ++mode) b->Args({mode, 4, kRandom});
    for (const int kind : {kRandom, kOneColour, kNearCoach})
        for (const int limit : {1, 4})
            if (kind != kRandom || limit != 4) b->Args({8, limit, kind});
    b->Args({5, 1, kNearCoach})->Args({7, 4, kNearCoach});
    b->ArgNames({"mode", "limit", "kind"})->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK(Review)->Apply(Games);

}  // namespace
}  // namespace orbitex
