// SPDX-License-Identifier: GPL-3.0-or-later
#include "keep/Statistics.h"

#include <algorithm>
#include <cassert>

#include "rules/Modes.h"

namespace orbitex {

namespace {

// Counts finished games into rows of figures and works out what is shown from them. CountGame
// checks a game with ValidFinishedGame, looks for its identity among the kept games, then raises
// the figures of the row StatisticsRow gives and puts the game at the front. Totals, best and
// average are not stored but summed anew from the win counts each time, so they cannot drift from
// them. StatisticsTable builds its text from those same functions.
int64_t Sum(const std::array<int64_t, kMostAttempts + 1>& a) {
    int64_t n = 0;
    for (const int64_t v : a) n += v;
    return n;
}

// Stops at kMostCount instead of going past it, which keeps the figure within the range the
// statistics file accepts when read.
void Add(int64_t& figure) { figure = std::min(figure + 1, kMostCount); }

}  // namespace

// Mode 1 limit 1 gives 1 and mode 3 limit 2 gives 10; row 0 is never given. The assert is gone in
// a release build, so callers must pass values in range.
int32_t StatisticsRow(int32_t mode, int32_t limit) {
    assert(mode >= 1 && mode <= kModeCount && limit >= 1 && limit <= 4);
    return (mode - 1) * 4 + limit;
}

int64_t WonAlone(const ModeStatistics& s) { return Sum(s.Wins); }
int64_t WonCoached(const ModeStatistics& s) { return Sum(s.CoachedWins); }
int64_t Played(const ModeStatistics& s) { return WonAlone(s) + WonCoached(s) + s.Lost + s.GivenUp; }

// Goes up from one attempt and stops at the first count above 0; coached wins do not enter.
int32_t BestAttempts(const ModeStatistics& s) {
    for (int32_t k = 1; k <= kMostAttempts; ++k)
        if (s.Wins[size_t(k)] > 0) return k;
    return 0;
}

int64_t AverageHundredths(const ModeStatistics& s) {
    const int64_t wins = WonAlone(s);
    if (wins == 0) return -1;
    // At most 24 * 10^12 attempts: far inside 64 bits, even times 200.
    int64_t attempts = 0;
    for (int32_t k = 1; k <= kMostAttempts; ++k) attempts += k * s.Wins[size_t(k)];
    // Adding half the divisor before dividing rounds half up in whole numbers: 33 attempts in 8
    // wins are 412.5 hundredths, and (6600 + 8) / 16 gives 413.
    return (200 * attempts + wins) / (2 * wins);
}

bool ValidFinishedGame(const FinishedGame& g, std::string& reason) {
    if (g.Id == 0) {
        reason = "a game without an identity";
        return false;
    }
    if (g.Mode < 1 || g.Mode > kModeCount) {
        reason = "no mode " + std::to_string(g.Mode);
        return false;
    }
    if (g.Limit < 1 || g.Limit > 4) {
        reason = "no repetition limit " + std::to_string(g.Limit);
        return false;
    }
    if (g.EndedAt < 0 || g.EndedAt > kLatestEnd) {
        reason = "a date out of range";
        return false;
    }
    // Looked up only now that the mode is known to exist.
    const int32_t board = ModeOf(g.Mode).AttemptCount;
    // On a board of 10 attempts a win takes 1 to 10, a loss exactly 10, and giving up 0 to 9, as
    // the tenth would have ended the game.
    const bool fits = g.Result == GameResult::Won    ? g.Attempts >= 1 && g.Attempts <= board
                      : g.Result == GameResult::Lost ? g.Attempts == board
                                                     : g.Attempts >= 0 && g.Attempts < board;
    if (!fits) {
        reason = std::to_string(g.Attempts) + " attempts cannot " +
                 (g.Result == GameResult::Won    ? "win"
                  : g.Result == GameResult::Lost ? "lose"
                                                 : "be given up") +
                 " a game of mode " + std::to_string(g.Mode) + ", which has " + std::to_string(board);
        return false;
    }
    return true;
}

bool CountGame(Statistics& stats, const FinishedGame& g) {
    // A game no board could have ended with is the caller's fault; it must
    // not write past a row.
    std::string reason;
    const bool valid = ValidFinishedGame(g, reason);
    assert(valid);
    if (!valid) return false;
    // Comes before any figure is touched, so a repeated game leaves everything as it was.
    for (const FinishedGame& kept : stats.Recent)
        if (kept.Id == g.Id) return false;

    ModeStatistics& row = stats.Rows[size_t(StatisticsRow(g.Mode, g.Limit))];
    switch (g.Result) {
        case GameResult::Won:
            // The coach decides which array counts the win, but the streak below grows either way.
            Add((g.Coached ? row.CoachedWins : row.Wins)[size_t(g.Attempts)]);
            Add(row.Streak);
            // Needed only here, since a streak grows by wins alone.
            row.LongestStreak = std::max(row.LongestStreak, row.Streak);
            break;
        case GameResult::Lost:
            Add(row.Lost);
            row.Streak = 0;
            break;
        case GameResult::GivenUp:
            Add(row.GivenUp);
            row.Streak = 0;
            break;
    }
    // Inserted first and trimmed after: with 100 kept, the new game makes 101 and the oldest drops
    // off the end.
    stats.Recent.insert(stats.Recent.begin(), g);
    if (stats.Recent.size() > size_t(kKeptGames)) stats.Recent.pop_back();
    return true;
}

std::string StatisticsTable(const Statistics& stats) {
    std::string out = "mode\tlimit\tplayed\twon\twon_coach\tlost\tgiven_up\tbest\taverage\tstreak\tlongest\n";
    for (int32_t mode = 1; mode <= kModeCount; ++mode) {
        for (int32_t limit = 1; limit <= 4; ++limit) {
            const ModeStatistics& s = stats.Rows[size_t(StatisticsRow(mode, limit))];
            if (Played(s) == 0) continue;
            const int32_t best = BestAttempts(s);
            const int64_t average = AverageHundredths(s);
            std::string mean = "-";
            if (average >= 0) {
                const int64_t cents = average % 100;
                // Hundredths below 10 need their leading zero: 405 becomes "4.05", not "4.5".
                mean = std::to_string(average / 100) + (cents < 10 ? ".0" : ".") + std::to_string(cents);
            }
            out += std::to_string(mode) + '\t' + std::to_string(limit) + '\t' + std::to_string(Played(s)) + '\t' +
                   std::to_string(WonAlone(s)) + '\t' + std::to_string(WonCoached(s)) + '\t' + std::to_string(s.Lost) +
                   '\t' + std::to_string(s.GivenUp) + '\t' + (best > 0 ? std::to_string(best) : "-") + '\t' + mean +
                   '\t' + std::to_string(s.Streak) + '\t' + std::to_string(s.LongestStreak) + '\n';
        }
    }
    return out;
}

}  // namespace orbitex
