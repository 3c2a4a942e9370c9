#include "lowscore/LowscorePage.h"

#include <algorithm>
#include <cassert>
#include <string>

#include "game/Modes.h"
#include "lowscore/LowscoreFile.h"
#include "shell/Game.h"
#include "text/DecimalText.h"
#include "text/GlyphQueue.h"

namespace orbitex {

namespace {

// A line of text put together on the stack: the page and the summary run every
// tick and must not allocate.
class Line {
public:
    Line& operator<<(std::string_view s) {
        const size_t n = std::min(s.size(), buf_.size() - length_);
        s.copy(buf_.data() + length_, n);
        length_ += n;
        return *this;
    }
    Line& operator<<(int32_t v) { return *this << DecimalText(v).View(); }
    std::string_view View() const { return {buf_.data(), length_}; }

private:
    std::array<char, 64> buf_{};
    size_t length_ = 0;
};

constexpr int16_t kMaxNameLength = 7;
constexpr int16_t kHighlight = 128;

// The page, top to bottom, in the order its lines are queued.
enum class PageLine { Fixed, Rank, Name, Alphabet };

struct PageRow {
    PageLine what;
    int16_t x, y, font, alpha;
    const char* text;
};

constexpr PageRow kPage[] = {
    {PageLine::Fixed, 305, 120, kFontLargeGreen, 0, " LOWSCORE "},
    {PageLine::Rank, 230, 200, kFontLargeGreen, 0, nullptr},
    {PageLine::Fixed, 170, 240, kFontLargeGreen, 0, "BITTE AUF BUCHSTABEN KLICKEN."},
    {PageLine::Fixed, 170, 260, kFontLargeGreen, 0, "<NEU>  : EINGABE KORRIGIEREN"},
    {PageLine::Fixed, 170, 280, kFontLargeGreen, 0, "<ENTER>: EINGABE BEST\xC4TIGEN"},
    // Under the seven cells that follow "NAME: ": typed letters cover them one by one.
    {PageLine::Fixed, 170, 320, kFontLargeGreen, kHighlight, "      _______"},
    {PageLine::Name, 170, 320, kFontLargeGreen, 0, "NAME: "},
    {PageLine::Alphabet, 129, 360, kFontLargeGreen, 0, nullptr},
    {PageLine::Fixed, 190, 450, kFontLargeGold, 0, "GAME OVER"},
};

// Letter k is queued at 129 + 20k, so its glyph begins one advance (15) right
// of that; it is hit strictly inside its 20-pixel box, which leaves the box
// edges to no letter.
constexpr int32_t kLetterStep = 20;
constexpr int32_t kLetterBoxLeft = 144;
constexpr int32_t kLetterBoxTop = 360;
constexpr int32_t kLetterBoxHeight = 20;

void Alphabet(Game& game, const PageRow& row) {
    LowscoreState& ls = game.lowscores;
    const MouseState& mouse = game.mouse;
    for (int32_t k = 0; k < 26; ++k) {
        const int32_t left = kLetterBoxLeft + kLetterStep * k;
        const bool over = left < mouse.MouseX && mouse.MouseX < left + kLetterStep && kLetterBoxTop < mouse.MouseY &&
                          mouse.MouseY < kLetterBoxTop + kLetterBoxHeight;
        const char letter = static_cast<char>('A' + k);
        // Letters past the seventh are ignored without a word.
        if (over && mouse.ClickPending && ls.NameLength < kMaxNameLength) {
            ls.NameEntry.push_back(letter);  // at most seven: within the string's own buffer
            ++ls.NameLength;
        }
        QueueText(game.glyphs, static_cast<int16_t>(row.x + kLetterStep * k), row.y, std::string_view(&letter, 1),
                  row.font, over ? kHighlight : row.alpha);
    }
}

int32_t RowOfBoard(const Rules& r) {
    const int32_t row = LowscoreRow(r.Mode, r.BoardRepeatLimit);
    assert(row >= 1 && row < kLowscoreRows);
    return row;
}

constexpr const char* kRankLabels[kLowscorePlaces + 1] = {"", "1.", "2.", "3.", "4.", "5.", "6.", "7."};

}  // namespace

int32_t InsertLowscore(LowscoreState& table, int32_t row, int32_t attempts) {
    auto& names = table.LowscoreNames[static_cast<size_t>(row)];
    auto& scores = table.LowscoreScores[static_cast<size_t>(row)];
    // The first place whose score is greater; the file keeps no order, so
    // every place is looked at, from the last up.
    int32_t rank = 0;
    for (int32_t c = kLowscorePlaces; c >= 1; --c)
        if (attempts < scores[static_cast<size_t>(c)]) rank = c;
    if (rank == 0) return 0;
    for (int32_t c = kLowscorePlaces; c > rank; --c) {
        names[static_cast<size_t>(c)] = names[static_cast<size_t>(c - 1)];
        scores[static_cast<size_t>(c)] = scores[static_cast<size_t>(c - 1)];
    }
    names[static_cast<size_t>(rank)].assign(1, '-');  // not = "-": g++ 12 warns falsely at -O3
    scores[static_cast<size_t>(rank)] = attempts;
    return rank;
}

ScoreText::ScoreText(int32_t score) {
    constexpr int32_t kTooLarge = 10000000;
    if (score >= kTooLarge) return;
    // Six blanks below 10, one fewer for every further digit; a negative
    // score counts as below 10.
    int blanks = 6;
    for (int32_t limit = 10; blanks > 0 && score >= limit; limit *= 10) --blanks;
    for (int i = 0; i < blanks; ++i) buf_[length_++] = ' ';
    const DecimalText number(score);
    const std::string_view digits = number.View();
    digits.copy(buf_.data() + length_, digits.size());
    length_ += digits.size();
}

void LowscorePage(Game& game) {
    LowscoreState& ls = game.lowscores;
    const Rules& r = game.rules;
    // The board page hands over with CurrentAttempt set to the attempts the game took.
    const int32_t attempts = r.CurrentAttempt;
    if (!ls.LowscoreEntered) {
        // The file is written only when a name is confirmed.
        ls.LowscoreRank = InsertLowscore(ls, RowOfBoard(r), attempts);
        ls.LowscoreEntered = ls.LowscoreRank > 0;
    }
    for (const PageRow& row : kPage) {
        switch (row.what) {
            case PageLine::Fixed:
                QueueText(game.glyphs, row.x, row.y, row.text, row.font, row.alpha);
                break;
            case PageLine::Rank: {
                Line line;
                line << ls.LowscoreRank << ". PLATZ  " << attempts << " VERSUCHE";
                QueueText(game.glyphs, row.x, row.y, line.View(), row.font, row.alpha);
                break;
            }
            case PageLine::Name: {
                Line line;
                line << row.text << ls.NameEntry;
                QueueText(game.glyphs, row.x, row.y, line.View(), row.font, row.alpha);
                break;
            }
            case PageLine::Alphabet:
                Alphabet(game, row);
                break;
        }
    }
}

void ClearNameEntry(Game& game) {
    game.lowscores.NameEntry.clear();
    game.lowscores.NameLength = 0;
}

void ConfirmNameEntry(Game& game) {
    LowscoreState& ls = game.lowscores;
    const Rules& r = game.rules;
    const auto row = static_cast<size_t>(RowOfBoard(r));
    if (ls.NameEntry.empty()) ls.NameEntry.assign(1, '-');
    if (ls.LowscoreRank >= 1 && ls.LowscoreRank <= kLowscorePlaces) {
        const auto place = static_cast<size_t>(ls.LowscoreRank);
        ls.LowscoreScores[row][place] = r.CurrentAttempt;
        ls.LowscoreNames[row][place] = ls.NameEntry;
    }
    // A failed write costs nothing but the file: the old table stays on disk,
    // the new one in memory, and the next confirmed name writes it again.
    std::string error;
    if (!WriteLowscores(ls, *game.machine, error))
        game.machine->Report(error + "; the new entry is kept in memory and saved with the next confirmed name");
}

void LowscoreSummary(Game& game) {
    const Rules& r = game.rules;
    const int32_t mode = game.settings.GameMode;
    const int32_t row = LowscoreRow(mode, r.BoardRepeatLimit);
    if (mode < 1 || mode > kModeCount || row < 1 || row >= kLowscoreRows) return;  // no board built yet
    GlyphQueue& q = game.glyphs;

    QueueText(q, 650, 30, "  SIEGER", kFontPlain);
    const bool is3D = ModeOf(mode).Is3D;
    Line size;
    size << "F\xDCR " << r.CodeSize << " X ";
    if (is3D) size << r.CodeSize << " X ";
    size << r.AttemptCount;
    QueueText(q, is3D ? 635 : 655, 40, size.View(), kFontDarkGreen);
    Line limit;
    limit << "FARBWIEDERHOLUNG " << r.BoardRepeatLimit;
    QueueText(q, 620, 50, limit.View(), kFontDarkGreen);

    const LowscoreState& ls = game.lowscores;
    for (int32_t i = 1; i <= kLowscorePlaces; ++i) {
        const auto y = static_cast<int16_t>(65 + 10 * i);
        const int16_t font = i == 1 ? kFontGreen : kFontDarkGreen;
        QueueText(q, 630, y, kRankLabels[i], font);
        QueueText(q, 650, y, ls.LowscoreNames[static_cast<size_t>(row)][static_cast<size_t>(i)], font);
        const ScoreText score(ls.LowscoreScores[static_cast<size_t>(row)][static_cast<size_t>(i)]);
        if (!score.View().empty()) QueueText(q, 700, y, score.View(), font);
    }
}

}  // namespace orbitex
