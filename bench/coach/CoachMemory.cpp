// SPDX-License-Identifier: GPL-3.0-or-later
// The coach's memory through whole games: the worker thread is made as the
// game makes it, then seeded games of a mode are played through it as the
// board plays them (a request posted after every rating, polled until its
// answer, later counts included, the suggestion taken as the next attempt,
// now and then an attempt of the player's own). Prints the peak resident
// memory of the process before the first game and after the last (VmHWM),
// and the working memory the worker holds for its whole life.
// Usage: orbitex_coach_memory [MODE] [GAMES]   (default: 8, 8; the limits in turn)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "coach/CoachWorker.h"

namespace {

long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::string(key).size());
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace orbitex;
    const int mode = argc > 1 ? std::atoi(argv[1]) : 8;
    const int games = argc > 2 ? std::atoi(argv[2]) : 8;
    if (mode < 1 || mode > 8 || games < 1) {
        std::fputs("usage: orbitex_coach_memory [MODE 1..8] [GAMES]\n", stderr);
        return 2;
    }
    const long before = StatusKb("VmHWM:");
    CoachWorker worker;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const long started = StatusKb("VmHWM:");
    std::mt19937 random(1234);
    int ratings = 0;
    double slowest = 0;
    for (int game = 0; game < games; ++game) {
        const CoachBoard b = BoardOfMode(mode, 1 + game % 4);
        std::uniform_int_distribution<int> colour(2, b.Colours + 1);
        const auto anyCode = [&] {
            CoachCode c{};
            for (int32_t i = 0; i < CellsOf(b); ++i) c[static_cast<size_t>(i)] = static_cast<int16_t>(colour(random));
            return c;
        };
        CoachCode secret;
        do secret = anyCode();
        while (!KeepsLimit(b, secret));
        CoachRequest r;
        r.Board = b;
        for (int turn = 0; turn < b.AttemptCount; ++turn) {
            r.Ticket = static_cast<uint32_t>(1000 * game + turn);
            const auto t0 = std::chrono::steady_clock::now();
            worker.Post(r);
            CoachAnswer a;
            while (!worker.Poll(a) || a.Ticket != r.Ticket) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            // As a player who thinks: the later count may come meanwhile.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            CoachAnswer later;
            if (worker.Poll(later) && later.Ticket == r.Ticket) a = later;
            const CoachCode attempt = turn % 5 == 1 || !a.HasSuggestion ? anyCode() : a.Suggestion;
            const RatingCounts rating = Rate(KeyOf(b, attempt), KeyOf(b, secret));
            ++ratings;
            if (rating.Gold == CellsOf(b)) break;
            AddAttempt(r, {attempt.data(), static_cast<size_t>(CellsOf(b))}, rating);
        }
    }
    const long after = StatusKb("VmHWM:");
    std::printf(
        "mode %d, %d games, %d ratings: peak RSS %.1f MiB before the worker, %.1f MiB with it, %.1f MiB after "
        "the games (%.1f MiB grown by them); the worker's working memory %.1f MiB; slowest answer %.0f ms "
        "(wall clock)\n",
        mode, games, ratings, before / 1024.0, started / 1024.0, after / 1024.0, (after - started) / 1024.0,
        static_cast<double>(worker.ScratchBytes()) / (1024.0 * 1024.0), 1e3 * slowest);
    return 0;
}
