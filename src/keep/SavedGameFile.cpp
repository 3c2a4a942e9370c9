// SPDX-License-Identifier: GPL-3.0-or-later
#include "keep/SavedGameFile.h"

#include <array>
#include <cassert>
#include <string_view>

#include "keep/GameId.h"
#include "keep/KeptText.h"
#include "rules/Modes.h"
#include "rules/Rating.h"

namespace orbitex {

namespace {

// Turns a game in progress into text and back. EncodeSavedGame writes the lines in a fixed order,
// and DecodeSavedGame takes them in that same order through Reader, so a change to one needs the
// matching change in the other. Decoding does not copy ratings into the board: it sets up the
// rules with the file's mode, limit and code, places each attempt's balls, lets the rules rate
// them, and compares the result with what was written. All of this happens on a local game, which
// replaces the caller's only after the last line has passed.
constexpr std::string_view kKind = "saved-game";

// The words of a line of the file, read in order.
class Reader {
public:
    // Keeps a reference, so the lines must outlive the reader.
    explicit Reader(const std::vector<KeptLine>& lines) : lines_(lines) {}
    bool AtEnd() const { return next_ == lines_.size(); }
    // Needs a line to be left; callers test AtEnd first.
    const KeptLine& Peek() const { return lines_[next_]; }
    // The next line, which must begin with `key`.
    const KeptLine* Take(std::string_view key, std::string& reason) {
        if (AtEnd()) {
            reason = "the line " + Quoted(key) + " is missing";
            return nullptr;
        }
        const KeptLine& line = lines_[next_];
        if (line.Words[0] != key) {
            reason = AtLine(line, "expected the line " + Quoted(key) + ", found " + Quoted(line.Words[0]));
            return nullptr;
        }
        // Moves on only when the key fits, so a refused line stays the next one.
        ++next_;
        return &line;
    }

private:
    const std::vector<KeptLine>& lines_;
    size_t next_ = 0;
};

// Reads `count` colours from words[first..], each lo..hi, into cells 1..count.
bool ReadCells(const KeptLine& line, size_t first, int32_t count, int64_t lo, int64_t hi, Row<int16_t, 50>& cells,
               std::string& reason) {
    // The caller must have checked the number of words, since they are indexed unchecked. With
    // first = 1, ball 1 is word 1, just after the key.
    for (int32_t c = 1; c <= count; ++c) {
        int64_t v = 0;
        const std::string_view word = line.Words[first + size_t(c - 1)];
        if (!ParseKeptNumber(word, lo, hi, v)) {
            // Only the current attempt is read with the empty hole as its lowest value, and only
            // then does the reason mention it.
            reason = AtLine(line, "ball " + std::to_string(c) + " is " + Quoted(word) + ", not a colour " +
                                      std::to_string(lo) + ".." + std::to_string(hi) + " of the mode" +
                                      (lo == kEmptyHole ? " (1: an empty hole)" : ""));
            return false;
        }
        cells[size_t(c)] = int16_t(v);
    }
    return true;
}

// The colour that occurs more than `limit` times in the code, 2D in the whole
// row, 3D within one column (the limit spans no columns); 0 when none does.
int32_t OverLimit(const ModeInfo& m, const Row<int16_t, 50>& code, int32_t limit) {
    const int32_t n = m.CodeSize;
    // A 2D code is one group of all its balls; a 3D code is n columns of n balls, counted apart.
    const int32_t groups = m.Is3D ? n : 1;
    for (int32_t d = 1; d <= groups; ++d) {
        // Starts afresh for each group. It is indexed by the colour itself, so the code must have
        // been through ReadCells first.
        std::array<int32_t, 64> seen{};
        for (int32_t k = 1; k <= n; ++k) {
            // Cells of a column lie n apart: with n = 4, column 2 is cells 2, 6, 10 and 14.
            const int16_t colour = m.Is3D ? code[size_t(n * (k - 1) + d)] : code[size_t(k)];
            // Returns at the first ball too many: with a limit of 2, at the third of its colour.
            if (++seen[size_t(colour)] > limit) return colour;
        }
    }
    return 0;
}

std::string Counts(const RatingCounts& c, bool is3D) {
    std::string s = "gold " + std::to_string(c.Gold) + " silver " + std::to_string(c.Silver);
    if (is3D) s += " bronze " + std::to_string(c.Bronze);
    return s;
}

std::string Cells(const Row<int16_t, 50>& cells, int32_t count) {
    std::string s;
    for (int32_t c = 1; c <= count; ++c) {
        s += ' ';
        s += std::to_string(cells[size_t(c)]);
    }
    return s;
}

}  // namespace

int32_t MaxBoardShift(int32_t mode) {
    const ModeInfo& m = ModeOf(mode);
    // Two spacings more than the attempts take: a board of 10 attempts may slide 12 spacings
    // either way.
    return m.Is3D ? m.Spacing * (m.AttemptCount + 2) : 0;
}

std::vector<uint8_t> EncodeSavedGame(const SavedGame& game) {
    const Rules& r = game.rules;
    const ModeInfo& m = ModeOf(r.Mode);
    const int32_t cells = CellsPerAttempt(m);
    // An identity of 0 would be written without complaint in a release build, but the file would
    // be refused when read back.
    assert(r.GameRunning && game.Id != 0);
    assert(game.BoardShift >= -MaxBoardShift(r.Mode) && game.BoardShift <= MaxBoardShift(r.Mode));
    assert(game.SelectedColour == 0 ||
           (game.SelectedColour >= kFirstColour && game.SelectedColour < kFirstColour + m.Colours));

    KeptWriter w(kKind);
    w.Comment("A game of Orbitex in progress, kept so that it survives any end of the program. It holds the");
    w.Comment("secret code. Its lines are told in kept-files.md; the ratings are checked, never believed.");
    w.Line("id " + GameIdText(game.Id));
    w.Line("mode " + std::to_string(r.Mode));
    w.Line("limit " + std::to_string(r.BoardRepeatLimit));
    w.Line("code" + Cells(r.SecretCode, cells));
    // The attempts before the current one are the rated ones. The second bound keeps j on the
    // board should CurrentAttempt stand beyond the last attempt.
    for (int32_t j = 1; j < r.CurrentAttempt && j <= r.AttemptCount; ++j) {
        const RatingCounts c{r.GoldCount[size_t(j)], r.SilverCount[size_t(j)], r.BronzeCount[size_t(j)]};
        w.Line("attempt" + Cells(r.CellColour[size_t(j)], cells) + " " + Counts(c, m.Is3D));
    }
    // Left out once the game is over; the decoder refuses an ended game that has this line.
    if (!r.GameOver) w.Line("current" + Cells(r.CellColour[size_t(r.CurrentAttempt)], cells));
    w.Line("selected " + std::to_string(game.SelectedColour));
    w.Line(std::string("coached ") + (game.Coached ? "yes" : "no"));
    w.Line("shift " + std::to_string(game.BoardShift));
    return w.End();
}

bool DecodeSavedGame(std::span<const uint8_t> bytes, SavedGame& game, std::string& reason) {
    std::vector<KeptLine> lines;
    if (!SplitKeptFile(bytes, kKind, kSavedGameMaxBytes, lines, reason)) return false;
    Reader in(lines);
    // Built apart from the caller's game, so a refusal at any line leaves that one as it was.
    SavedGame g;
    const KeptLine* line = nullptr;
    int64_t v = 0;

    if (!(line = in.Take("id", reason))) return false;
    // The count is tested first, as a line may consist of its key alone.
    if (line->Words.size() != 2 || !ParseGameId(line->Words[1], g.Id)) {
        reason = AtLine(*line, "the game's identity is 16 hexadecimal digits, not all 0");
        return false;
    }
    if (!(line = in.Take("mode", reason))) return false;
    if (line->Words.size() != 2 || !ParseKeptNumber(line->Words[1], 1, kModeCount, v)) {
        reason = AtLine(*line, "no such mode: the modes are 1.." + std::to_string(kModeCount));
        return false;
    }
    // Copied out at once, because v is used again for each number that follows.
    const int32_t mode = int32_t(v);
    const ModeInfo& m = ModeOf(mode);
    const int32_t cells = CellsPerAttempt(m);
    const int64_t lastColour = kFirstColour + m.Colours - 1;
    if (!(line = in.Take("limit", reason))) return false;
    if (line->Words.size() != 2 || !ParseKeptNumber(line->Words[1], 1, 4, v)) {
        reason = AtLine(*line, "no such repetition limit: the limits are 1..4");
        return false;
    }
    Rules& r = g.rules;
    // The steps follow those of a new game: reset the board for its mode and limit, set the code,
    // start play, then make the moves. The file's code takes the place of a newly drawn one.
    ResetRules(r, mode, int32_t(v));

    if (!(line = in.Take("code", reason))) return false;
    // The key counts as a word too: a code of 16 balls is a line of 17 words.
    if (line->Words.size() != size_t(cells) + 1) {
        reason = AtLine(*line, "the code of mode " + std::to_string(mode) + " has " + std::to_string(cells) + " balls");
        return false;
    }
    if (!ReadCells(*line, 1, cells, kFirstColour, lastColour, r.SecretCode, reason)) return false;
    // ReadCells has only checked each ball by itself; this looks at how they repeat, within a
    // column in 3D and over the whole row in 2D.
    if (const int32_t colour = OverLimit(m, r.SecretCode, r.BoardRepeatLimit)) {
        reason = AtLine(*line, "the code holds colour " + std::to_string(colour) + " more often than the limit " +
                                   std::to_string(r.BoardRepeatLimit) + (m.Is3D ? " allows in a column" : " allows"));
        return false;
    }
    StartPlay(r);

    // Every attempt placed and rated as the board does it; the written
    // rating must be the one the rules give.
    const size_t ratingWords = m.Is3D ? 6 : 4;
    // Runs until a line with another key, so the number of attempts is not written anywhere. The
    // game may end on the way, by a win or by the last attempt.
    while (!in.AtEnd() && in.Peek().Words[0] == "attempt") {
        line = in.Take("attempt", reason);
        // Tested before any ball is placed, as an ended game has no attempt left to place them in.
        if (r.GameOver) {
            reason = AtLine(*line, r.GameWon ? "an attempt after the winning one"
                                             : "more attempts than the " + std::to_string(r.AttemptCount) +
                                                   " of mode " + std::to_string(mode));
            return false;
        }
        // A metal is two words, its name and its count. A 3D attempt of 16 balls has 1 + 16 + 6 =
        // 23 words, and a 2D one of 4 balls has 1 + 4 + 4 = 9.
        if (line->Words.size() != 1 + size_t(cells) + ratingWords) {
            reason =
                AtLine(*line, "an attempt of mode " + std::to_string(mode) + " is " + std::to_string(cells) +
                                  " balls and its rating (" + (m.Is3D ? "gold, silver, bronze" : "gold, silver") + ")");
            return false;
        }
        // Kept from before the rating, so that the counts are read from this attempt whatever
        // RateIfFull does to CurrentAttempt.
        const int32_t j = r.CurrentAttempt;
        Row<int16_t, 50> placed{};
        if (!ReadCells(*line, 1, cells, kFirstColour, lastColour, placed, reason)) return false;
        // Placed through the rules' own move, as in play, instead of being written into the row
        // directly.
        for (int32_t c = 1; c <= cells; ++c) PlaceColour(r, c, placed[size_t(c)]);
        RatingCounts written;
        const std::array<std::string_view, 3> metals = {"gold", "silver", "bronze"};
        std::array<int32_t*, 3> into = {&written.Gold, &written.Silver, &written.Bronze};
        for (size_t k = 0; k < ratingWords / 2; ++k) {
            // With 4 balls, "gold" is word 5 and its count word 6, "silver" word 7 and its count
            // word 8. A count may not exceed the number of balls.
            const size_t at = 1 + size_t(cells) + 2 * k;
            if (line->Words[at] != metals[k] || !ParseKeptNumber(line->Words[at + 1], 0, cells, v)) {
                reason = AtLine(*line, "the rating is written " +
                                           std::string(m.Is3D ? "gold G silver S bronze B" : "gold G silver S"));
                return false;
            }
            *into[k] = int32_t(v);
        }
        // The row is full by now: ReadCells accepted a real colour for every cell, none of them an
        // empty hole.
        const RateOutcome rated = RateIfFull(r);
        assert(rated.Rated);
        (void)rated;
        const RatingCounts worked{r.GoldCount[size_t(j)], r.SilverCount[size_t(j)], r.BronzeCount[size_t(j)]};
        // In 2D no word sets written.Bronze, which keeps its initial value and is compared along
        // with the others.
        if (!(worked == written)) {
            reason = AtLine(*line, "attempt " + std::to_string(j) + " is rated " + Counts(written, m.Is3D) +
                                       ", but its balls against the code give " + Counts(worked, m.Is3D));
            return false;
        }
    }

    if (!r.GameOver) {
        if (!(line = in.Take("current", reason))) return false;
        if (line->Words.size() != size_t(cells) + 1) {
            reason = AtLine(*line,
                            "an attempt of mode " + std::to_string(mode) + " has " + std::to_string(cells) + " holes");
            return false;
        }
        Row<int16_t, 50> placed{};
        // Unlike the rated attempts, this row may have empty holes, so the range starts at
        // kEmptyHole.
        if (!ReadCells(*line, 1, cells, kEmptyHole, lastColour, placed, reason)) return false;
        bool open = false;
        for (int32_t c = 1; c <= cells; ++c) {
            if (placed[size_t(c)] == kEmptyHole)
                open = true;
            else
                PlaceColour(r, c, placed[size_t(c)]);
        }
        // At least one hole must be open. Play rates an attempt once it is full, so a full row
        // here could not have come from a game that was still waiting for a ball.
        if (!open) {
            reason = AtLine(*line, "the current attempt is full, so it would have been rated");
            return false;
        }
    } else if (!in.AtEnd() && in.Peek().Words[0] == "current") {
        // The line would be refused below in any case, as "selected" is expected next; this gives
        // the reason that fits.
        reason = AtLine(in.Peek(), "the game has ended: it has no current attempt");
        return false;
    }

    if (!(line = in.Take("selected", reason))) return false;
    // Two ranges are tried because 0 stands apart from the colours: any number between 0 and
    // kFirstColour, such as the empty hole, is refused.
    if (line->Words.size() != 2 ||
        !(ParseKeptNumber(line->Words[1], 0, 0, v) || ParseKeptNumber(line->Words[1], kFirstColour, lastColour, v))) {
        reason = AtLine(*line, "the picked colour is 0 (none) or a colour " + std::to_string(kFirstColour) + ".." +
                                   std::to_string(lastColour) + " of the mode");
        return false;
    }
    g.SelectedColour = int32_t(v);
    if (!(line = in.Take("coached", reason))) return false;
    if (line->Words.size() != 2 || (line->Words[1] != "yes" && line->Words[1] != "no")) {
        reason = AtLine(*line, "whether the coach was on is yes or no");
        return false;
    }
    g.Coached = line->Words[1] == "yes";
    if (!(line = in.Take("shift", reason))) return false;
    // For a 2D mode this is 0, which narrows the range below to 0 alone.
    const int32_t most = MaxBoardShift(mode);
    if (line->Words.size() != 2 || !ParseKeptNumber(line->Words[1], -most, most, v)) {
        reason = AtLine(*line, m.Is3D ? "the board's slide is a number of pixels within " + std::to_string(-most) +
                                            ".." + std::to_string(most)
                                      : "a 2D board is never slid: its slide is 0");
        return false;
    }
    g.BoardShift = int32_t(v);
    // Catches a repeated or unknown line at the end; one further up has already failed where
    // another key was expected.
    if (!in.AtEnd()) {
        reason = AtLine(in.Peek(), "no line " + Quoted(in.Peek().Words[0]) + " belongs here");
        return false;
    }
    game = g;
    return true;
}

}  // namespace orbitex
