// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a player is doing, per mode and repetition limit: games played, won
// (with the coach apart), lost and given up, the attempts each win took,
// streaks of wins, and the games last counted. Counting is by finished game:
// each carries its identity, and one already among the kept games is never
// counted again, so storing a game's record a second time (after a write that
// only seemed to fail, or a crash before its saved game was cleared) changes
// nothing.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orbitex {

// One row per mode and limit: (mode - 1) * 4 + limit.
constexpr int32_t kStatisticsRows = 32;
// The most attempts a board has.
constexpr int32_t kMostAttempts = 24;
// Games kept, newest first: the last 20 are shown; the rest only guard a late
// second store of a game against being counted twice.
constexpr int32_t kKeptGames = 100;
constexpr int32_t kShownGames = 20;
// No figure goes beyond this; it is far beyond any player.
constexpr int64_t kMostCount = 999999999999;
// The dates a record may carry: 1970-01-01 to 9999-12-31, in seconds.
constexpr int64_t kLatestEnd = 253402300799;

enum class GameResult { Won, Lost, GivenUp };

// One game that ended, as the statistics count it.
struct FinishedGame {
    uint64_t Id = 0;       // the game's identity (GameId.h), never 0
    int64_t EndedAt = 0;   // when it ended: seconds since 1970-01-01 00:00 UTC
    int32_t Mode = 1;      // 1..8
    int32_t Limit = 1;     // 1..4
    int32_t Attempts = 0;  // rated attempts: a win's; all of the board's when lost; those before giving up
    GameResult Result = GameResult::Won;
    bool Coached = false;  // the coach was on during the game
    friend bool operator==(const FinishedGame&, const FinishedGame&) = default;
};

struct ModeStatistics {
    int64_t Lost = 0;
    int64_t GivenUp = 0;
    std::array<int64_t, kMostAttempts + 1> Wins{};         // [k]: wins without the coach in k attempts
    std::array<int64_t, kMostAttempts + 1> CoachedWins{};  // [k]: wins with the coach in k attempts
    int64_t Streak = 0;  // wins in a row up to the last game, with or without the coach
    int64_t LongestStreak = 0;
    friend bool operator==(const ModeStatistics&, const ModeStatistics&) = default;
};

struct Statistics {
    std::array<ModeStatistics, kStatisticsRows + 1> Rows{};  // 1-based, by StatisticsRow
    std::vector<FinishedGame> Recent;                        // in the order counted, newest first; at most kKeptGames
    friend bool operator==(const Statistics&, const Statistics&) = default;
};

// The row of mode 1..8 and limit 1..4.
int32_t StatisticsRow(int32_t mode, int32_t limit);

int64_t WonAlone(const ModeStatistics& s);    // wins without the coach
int64_t WonCoached(const ModeStatistics& s);  // wins with the coach
int64_t Played(const ModeStatistics& s);      // every game counted
// The fewest attempts of a win without the coach; 0 when there is none.
int32_t BestAttempts(const ModeStatistics& s);
// The mean attempts of the wins without the coach, in hundredths, rounded
// half up; -1 when there is none.
int64_t AverageHundredths(const ModeStatistics& s);

// Whether `game` is one a board could have ended with: a mode and limit that
// exist, attempts that fit the result and the board, a date in range, an
// identity. False with the reason otherwise.
bool ValidFinishedGame(const FinishedGame& game, std::string& reason);

// Counts `game` into `stats` as the newest game: its row's figures and
// streaks, and the front of the kept games. False, changing nothing, when a
// kept game has its identity already (or, a programming error asserted in a
// debug build, the game is not valid).
bool CountGame(Statistics& stats, const FinishedGame& game);

// The table `orbitex --statistics` prints: tab-separated, a header line, then
// one line per mode and limit that has games, in order; best and average are
// of the wins without the coach, "-" when there is none.
std::string StatisticsTable(const Statistics& stats);

}  // namespace orbitex
