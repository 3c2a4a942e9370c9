// SPDX-License-Identifier: GPL-3.0-or-later
#include "keep/StatisticsFile.h"

#include <array>
#include <unordered_set>

#include "keep/GameId.h"
#include "keep/KeptText.h"
#include "rules/Modes.h"

namespace orbitex {

namespace {

// Writes the statistics as text lines and reads them back, refusing any file whose lines or
// figures do not fit together. EncodeStatistics puts the rows first and then the kept games;
// DecodeStatistics demands the same order, hands each line to ReadRow or ReadGame, and ends with
// Consistent, which compares the games with the rows. Both line readers take words in turn through
// Words, which also forms the reason for a refusal. Dates pass through DateText and ParseDate,
// built on one pair of calendar conversions. The caller's statistics are replaced only after all
// checks have passed.
constexpr std::string_view kKind = "statistics";
constexpr int64_t kDay = 86400;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and
// back (the well-known era arithmetic: 400 years are 146097 days).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // January and February count as the end of the year before, which puts the leap day last in
    // the year, where it shifts no other month.
    y -= m <= 2;
    // Plain division does for the era because years here are never negative; ParseDate admits none
    // before 1970.
    const int64_t era = y / 400;
    const int64_t yoe = y - era * 400;
    // Day of the year from 1 March, which is 0. Five months from March have 153 days, and the
    // fraction spreads the 30s and 31s rightly: 1 January is month 10, so (1530 + 2) / 5 = 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 moves day 0 to 1970-01-01. That date has year 1969 after the shift, era 4, year of
    // era 369, day of year 306 and day of era 135080; 4 * 146097 + 135080 - 719468 is 0.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d) {
    z += 719468;
    const int64_t era = z / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months from March as 0, so 10 and 11 are January and February. They belong to the next
    // calendar year, which is why the year gets one more below.
    const int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2);
}

// Fills up with zeros on the left; a longer number is left whole, never cut.
std::string Padded(int64_t v, size_t width) {
    std::string s = std::to_string(v);
    return std::string(width > s.size() ? width - s.size() : 0, '0') + s;
}

// A fixed-width field of digits.
bool Digits(std::string_view text, size_t at, size_t width, int64_t& v) {
    v = 0;
    // No bound is checked here, so the text must reach to at + width; ParseDate has made sure of
    // its 20 characters beforehand.
    for (size_t i = at; i < at + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    return true;
}

// These words must be the ones ReadGame compares with, or a written game could not be read again.
const char* ResultWord(GameResult r) {
    switch (r) {
        case GameResult::Won:
            return "won";
        case GameResult::Lost:
            return "lost";
        case GameResult::GivenUp:
            return "given-up";
    }
    return "";
}

// Each figure brings its own leading blank, so the text joins straight onto "wins" or "coached".
// Index 0 is left out, as no win takes 0 attempts, and `count` ends the list at the mode's own
// board.
std::string Figures(const std::array<int64_t, kMostAttempts + 1>& a, int32_t count) {
    std::string s;
    for (int32_t k = 1; k <= count; ++k) {
        s += ' ';
        s += std::to_string(a[size_t(k)]);
    }
    return s;
}

// The words of a line, each either a fixed keyword or a value, read in turn.
class Words {
public:
    // Keeps references to both, so the line and the reason must outlive this object.
    Words(const KeptLine& line, std::string& reason) : line_(line), reason_(reason) {}
    size_t Left() const { return line_.Words.size() - at_; }
    // Moves on only when the word matches; at a fault the position stays, and the reason tells
    // what stood there instead.
    bool Key(std::string_view key) {
        if (at_ < line_.Words.size() && line_.Words[at_] == key) {
            ++at_;
            return true;
        }
        return Fail("expected " + Quoted(key) +
                    (at_ < line_.Words.size() ? ", found " + Quoted(line_.Words[at_]) : " at the line's end"));
    }
    bool Number(std::string_view what, int64_t lo, int64_t hi, int64_t& v) {
        if (at_ < line_.Words.size() && ParseKeptNumber(line_.Words[at_], lo, hi, v)) {
            ++at_;
            return true;
        }
        return Fail(std::string(what) + " is a number " + std::to_string(lo) + ".." + std::to_string(hi));
    }
    // The next word, empty past the line's end.
    std::string_view Word() { return at_ < line_.Words.size() ? line_.Words[at_++] : std::string_view(); }
    // Its result is false in every case, so that callers can report and give up in one `return` or
    // at the end of an || chain.
    bool Fail(const std::string& what) {
        reason_ = AtLine(line_, what);
        return false;
    }
    bool Done() { return at_ == line_.Words.size() || Fail("more words than the line has"); }

private:
    const KeptLine& line_;
    std::string& reason_;
    // Words taken so far. It moves only while a word is left, so it never passes the size and
    // Left() cannot wrap around below 0.
    size_t at_ = 0;
};

// Entries at 0 and beyond `count` are not in the line and keep the zeros they started with, which
// the sums over the whole array count on.
bool ReadFigures(Words& w, std::string_view key, int32_t count, std::array<int64_t, kMostAttempts + 1>& a) {
    if (!w.Key(key)) return false;
    for (int32_t k = 1; k <= count; ++k) {
        int64_t v = 0;
        if (!w.Number(std::string(key) + " in " + std::to_string(k) + " attempts", 0, kMostCount, v)) return false;
        a[size_t(k)] = v;
    }
    return true;
}

bool ReadRow(const KeptLine& line, Statistics& s, int32_t& index, std::string& reason) {
    Words w(line, reason);
    int64_t mode = 0, limit = 0;
    if (!w.Key("row") || !w.Key("mode") || !w.Number("the mode", 1, kModeCount, mode) || !w.Key("limit") ||
        !w.Number("the limit", 1, 4, limit))
        return false;
    // Mode and limit have just been held to their ranges, so the index lies within Rows.
    index = StatisticsRow(int32_t(mode), int32_t(limit));
    ModeStatistics& r = s.Rows[size_t(index)];
    const int32_t board = ModeOf(int32_t(mode)).AttemptCount;
    // The keywords must follow the order EncodeStatistics writes. The chain stops at the first
    // fault, so the reason is that of the first word that did not fit. By then part of the row may
    // be filled, and the caller has to drop it.
    if (!w.Key("lost") || !w.Number("lost", 0, kMostCount, r.Lost) || !w.Key("given-up") ||
        !w.Number("given up", 0, kMostCount, r.GivenUp) || !w.Key("streak") ||
        !w.Number("the streak", 0, kMostCount, r.Streak) || !w.Key("longest") ||
        !w.Number("the longest streak", 0, kMostCount, r.LongestStreak) || !ReadFigures(w, "wins", board, r.Wins) ||
        !ReadFigures(w, "coached", board, r.CoachedWins) || !w.Done())
        return false;
    // EncodeStatistics leaves such rows out, so one found here was not written by it.
    if (Played(r) == 0) return w.Fail("a row without games");
    if (r.Streak > r.LongestStreak) return w.Fail("the streak is longer than the longest");
    // Wins with and without the coach both lengthen a streak, so both are added: 3 wins alone and
    // 2 coached allow a longest streak of 5 at most.
    if (r.LongestStreak > WonAlone(r) + WonCoached(r)) return w.Fail("the longest streak is longer than the wins");
    return true;
}

bool ReadGame(const KeptLine& line, FinishedGame& g, std::string& reason) {
    Words w(line, reason);
    int64_t mode = 0, limit = 0, attempts = 0;
    if (!w.Key("game") || !w.Key("id")) return false;
    if (!ParseGameId(w.Word(), g.Id)) return w.Fail("the identity is 16 hexadecimal digits, not all 0");
    if (!w.Key("ended")) return false;
    if (!ParseDate(w.Word(), g.EndedAt)) return w.Fail("the date is written 2024-05-01T14:03:05Z");
    if (!w.Key("mode") || !w.Number("the mode", 1, kModeCount, mode) || !w.Key("limit") ||
        !w.Number("the limit", 1, 4, limit) || !w.Key("result"))
        return false;
    // Taken without a check for the line's end: past it the word is empty, matches no result and
    // is refused below.
    const std::string_view result = w.Word();
    if (result == "won")
        g.Result = GameResult::Won;
    else if (result == "lost")
        g.Result = GameResult::Lost;
    else if (result == "given-up")
        g.Result = GameResult::GivenUp;
    else
        return w.Fail("the result is won, lost or given-up");
    if (!w.Key("attempts") || !w.Number("the attempt count", 0, kMostAttempts, attempts) || !w.Key("coach"))
        return false;
    // Asked first so that a missing word gets a reason of its own, apart from a wrong one.
    if (w.Left() == 0) return w.Fail("whether the coach was on is missing");
    const std::string_view coach = w.Word();
    if (coach != "yes" && coach != "no") return w.Fail("whether the coach was on is yes or no");
    if (!w.Done()) return false;
    g.Coached = coach == "yes";
    g.Mode = int32_t(mode);
    g.Limit = int32_t(limit);
    g.Attempts = int32_t(attempts);
    std::string why;
    // The count was only held to 0..24 above. Here it must also fit the result and the mode's own
    // board, and the date must not be too late.
    if (!ValidFinishedGame(g, why)) return w.Fail(why);
    return true;
}

// The kept games must be among what the figures count, and the streaks must
// agree with the row's newest games: the kept games are the last counted, so
// a row's first kept game is its last game.
bool Consistent(const Statistics& s, std::string& reason) {
    // The figures the kept games alone would give, per row. They may be lower than the file's,
    // since older games have dropped off the list, but never higher.
    std::array<ModeStatistics, kStatisticsRows + 1> kept{};
    std::array<bool, kStatisticsRows + 1> streakClosed{};
    std::array<int64_t, kStatisticsRows + 1> headWins{};
    // Goes from newest to oldest, so the wins counted into headWins are those since the row's last
    // loss or game given up. Won, won, lost, won gives 2.
    for (const FinishedGame& g : s.Recent) {
        const auto row = size_t(StatisticsRow(g.Mode, g.Limit));
        ModeStatistics& k = kept[row];
        if (g.Result == GameResult::Won) {
            ++(g.Coached ? k.CoachedWins : k.Wins)[size_t(g.Attempts)];
            if (!streakClosed[row]) ++headWins[row];
        } else {
            ++(g.Result == GameResult::Lost ? k.Lost : k.GivenUp);
            streakClosed[row] = true;
        }
    }
    for (int32_t row = 1; row <= kStatisticsRows; ++row) {
        const ModeStatistics& k = kept[size_t(row)];
        const ModeStatistics& r = s.Rows[size_t(row)];
        // Turns StatisticsRow around: row 10 gives 9 / 4 + 1 = mode 3 and 9 % 4 + 1 = limit 2.
        const std::string which =
            "mode " + std::to_string((row - 1) / 4 + 1) + " limit " + std::to_string((row - 1) % 4 + 1);
        // A kept game whose row is not in the file fails here too, because the row's figures are
        // then all 0.
        bool within = k.Lost <= r.Lost && k.GivenUp <= r.GivenUp;
        for (int32_t a = 0; a <= kMostAttempts; ++a)
            within = within && k.Wins[size_t(a)] <= r.Wins[size_t(a)] &&
                     k.CoachedWins[size_t(a)] <= r.CoachedWins[size_t(a)];
        if (!within) {
            reason = "the kept games of " + which + " are more than its figures count";
            return false;
        }
        // With a loss among its kept games the streak is known exactly;
        // otherwise it is at least the wins kept.
        const bool exact = streakClosed[size_t(row)];
        // After won, won, lost the streak must be 2. With just two wins kept it may be 2 or more,
        // as the wins before them may no longer be listed.
        if (exact ? r.Streak != headWins[size_t(row)] : r.Streak < headWins[size_t(row)]) {
            reason = "the streak of " + which + " does not follow from its newest games";
            return false;
        }
    }
    return true;
}

}  // namespace

// Needs seconds of 0 or more, because division and remainder round toward zero. 90061 is day 1 and
// 3661 seconds, so 1970-01-02T01:01:01Z.
std::string DateText(int64_t seconds) {
    int64_t y = 0, m = 0, d = 0;
    CivilFromDays(seconds / kDay, y, m, d);
    const int64_t t = seconds % kDay;
    return Padded(y, 4) + "-" + Padded(m, 2) + "-" + Padded(d, 2) + "T" + Padded(t / 3600, 2) + ":" +
           Padded(t / 60 % 60, 2) + ":" + Padded(t % 60, 2) + "Z";
}

bool ParseDate(std::string_view text, int64_t& seconds) {
    // YYYY-MM-DDTHH:MM:SSZ
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return false;
    int64_t y, mo, d, h, mi, s;
    if (!Digits(text, 0, 4, y) || !Digits(text, 5, 2, mo) || !Digits(text, 8, 2, d) || !Digits(text, 11, 2, h) ||
        !Digits(text, 14, 2, mi) || !Digits(text, 17, 2, s))
        return false;
    // The day's upper end is left to the conversion below, which knows the length of each month.
    if (y < 1970 || mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || s > 59) return false;
    // A day past the month's end runs on into the next month: 29 February 2023 gets the number of
    // 1 March, comes back as day 1 of month 3 and so differs from what was written.
    const int64_t days = DaysFromCivil(y, mo, d);
    int64_t cy, cm, cd;
    CivilFromDays(days, cy, cm, cd);
    if (cd != d || cm != mo) return false;  // 31 April, 29 February of a common year
    seconds = days * kDay + h * 3600 + mi * 60 + s;
    return true;
}

std::vector<uint8_t> EncodeStatistics(const Statistics& stats) {
    KeptWriter w(kKind);
    w.Comment("How the player of Orbitex is doing: a row per mode and limit with games, then the last games counted,");
    w.Comment("newest first. Each game adds itself under the file's lock; the lines are told in kept-files.md.");
    for (int32_t mode = 1; mode <= kModeCount; ++mode) {
        const int32_t board = ModeOf(mode).AttemptCount;
        for (int32_t limit = 1; limit <= 4; ++limit) {
            const ModeStatistics& r = stats.Rows[size_t(StatisticsRow(mode, limit))];
            // A mode and limit never played get no line; on reading, their row simply stays at
            // zeros.
            if (Played(r) == 0) continue;
            w.Line("row mode " + std::to_string(mode) + " limit " + std::to_string(limit) + " lost " +
                   std::to_string(r.Lost) + " given-up " + std::to_string(r.GivenUp) + " streak " +
                   std::to_string(r.Streak) + " longest " + std::to_string(r.LongestStreak) + " wins" +
                   Figures(r.Wins, board) + " coached" + Figures(r.CoachedWins, board));
        }
    }
    // Written in list order, newest first. DecodeStatistics appends them as they come, so the
    // order survives a round trip.
    for (const FinishedGame& g : stats.Recent) {
        w.Line("game id " + GameIdText(g.Id) + " ended " + DateText(g.EndedAt) + " mode " + std::to_string(g.Mode) +
               " limit " + std::to_string(g.Limit) + " result " + ResultWord(g.Result) + " attempts " +
               std::to_string(g.Attempts) + " coach " + (g.Coached ? "yes" : "no"));
    }
    return w.End();
}

bool DecodeStatistics(std::span<const uint8_t> bytes, Statistics& stats, std::string& reason) {
    std::vector<KeptLine> lines;
    if (!SplitKeptFile(bytes, kKind, kStatisticsMaxBytes, lines, reason)) return false;
    // Collects everything read, half-read rows included, and is dropped at any refusal, leaving
    // `stats` as it was.
    Statistics s;
    int32_t lastRow = 0;
    std::unordered_set<uint64_t> ids;
    for (const KeptLine& line : lines) {
        const std::string_view key = line.Words[0];
        if (key == "row") {
            // Rows must be over before the first game.
            if (!s.Recent.empty()) {
                reason = AtLine(line, "a row after the games");
                return false;
            }
            int32_t row = 0;
            if (!ReadRow(line, s, row, reason)) return false;
            // Rows count from 1, so the first always passes the starting 0. Asking for a strictly
            // higher number catches both a repeated row and one out of order.
            if (row <= lastRow) {
                reason = AtLine(line, "the rows go by mode and limit, each once");
                return false;
            }
            lastRow = row;
        } else if (key == "game") {
            // Tested before the line is read: with 100 games held, the next game line is refused
            // whatever it says.
            if (s.Recent.size() == size_t(kKeptGames)) {
                reason = AtLine(line, "more than " + std::to_string(kKeptGames) + " games");
                return false;
            }
            FinishedGame g;
            if (!ReadGame(line, g, reason)) return false;
            // CountGame tells games apart by identity, so two alike in one file cannot both be
            // games it counted.
            if (!ids.insert(g.Id).second) {
                reason = AtLine(line, "a second game with the identity " + GameIdText(g.Id));
                return false;
            }
            s.Recent.push_back(g);
        } else {
            reason = AtLine(line, "no line " + Quoted(key) + " belongs in the statistics");
            return false;
        }
    }
    // Has to wait until the last line, as it weighs all the games against all the rows.
    if (!Consistent(s, reason)) return false;
    stats = s;
    return true;
}

}  // namespace orbitex
