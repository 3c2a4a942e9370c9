// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowscore/LowscorePage.h"

#include <algorithm>
#include <cassert>
#include <initializer_list>

#include "rules/Modes.h"
#include "scene/HitBox.h"
#include "text/DecimalText.h"
#include "text/TextLine.h"

namespace orbitex {

namespace {

// Lines put together on the stack: the page and the summary run every tick
// and must not allocate.
using Line = TextLine<64>;

constexpr int16_t kMaxNameLength = 7;
constexpr int16_t kHighlight = 128;

// The page, top to bottom, in the order its lines are queued.
enum class LineKind { Fixed, Cells, Rank, Won, Name, Alphabet };

struct LowscoreLine {
    LineKind Kind;
    int16_t X, Y, Font, Alpha;
    const char* Text;
};

constexpr LowscoreLine kPage[] = {
    {LineKind::Fixed, 305, 120, kFontLargeGreen, 0, N_(" LOWSCORE ")},
    // Under the title, in the status box: the game was won, and in how many.
    {LineKind::Won, 400, 150, kFontLargeIce, 0, nullptr},
    {LineKind::Rank, 230, 200, kFontLargeGreen, 0, nullptr},
    {LineKind::Fixed, 170, 240, kFontLargeGreen, 0, N_("BITTE AUF BUCHSTABEN KLICKEN.")},
    {LineKind::Fixed, 170, 260, kFontLargeGreen, 0, N_("<NEU>  : EINGABE KORRIGIEREN")},
    {LineKind::Fixed, 170, 280, kFontLargeGreen, 0, N_("<ENTER>: EINGABE BEST\xC4TIGEN")},
    // Under the seven cells that follow "NAME: ": typed letters cover them one by one.
    {LineKind::Cells, 170, 320, kFontLargeGreen, kHighlight, "      _______"},
    // TRANSLATORS: six characters, as here: the seven cells of the name follow.
    {LineKind::Name, 170, 320, kFontLargeGreen, 0, N_("NAME: ")},
    {LineKind::Alphabet, 129, 360, kFontLargeGreen, 0, nullptr},
    {LineKind::Fixed, 190, 450, kFontLargeGold, 0, N_("GAME OVER")},
};

// Letter k is queued at 129 + 20k, so its glyph begins one advance (15) right
// of that; it is hit strictly inside its 20-pixel box, which leaves the box
// edges to no letter.
constexpr int32_t kLetterStep = 20;
constexpr int32_t kLetterBoxLeft = 144;
constexpr int32_t kLetterBoxTop = 360;
constexpr int32_t kLetterBoxHeight = 20;

// What a key or a click says to the name.
void Execute(const Command& c, NameEntryState& entry) {
    switch (c.Kind) {
        case CommandKind::AddLetter:
            // Letters past the seventh are ignored without a word.
            if (entry.NameLength < kMaxNameLength && c.Value > 0 && c.Value < 256) {
                entry.NameEntry.push_back(static_cast<char>(c.Value));  // at most seven: within the string's own buffer
                ++entry.NameLength;
            }
            break;
        case CommandKind::EraseLetter:
            if (entry.NameLength > 0) {
                entry.NameEntry.pop_back();
                --entry.NameLength;
            }
            break;
        default:
            break;
    }
}

void Alphabet(const TickInput& input, NameEntryState& entry, const LowscoreLine& line, GlyphQueue& glyphs) {
    for (int32_t k = 0; k < 26; ++k) {
        const int32_t left = kLetterBoxLeft + kLetterStep * k;
        const bool over = StrictlyInside({left + 0.0, kLetterBoxTop + 0.0, left + 0.0 + kLetterStep,
                                          kLetterBoxTop + 0.0 + kLetterBoxHeight},
                                         input.MouseX, input.MouseY);
        const char letter = static_cast<char>('A' + k);
        if (over && input.ClickPending) Execute({CommandKind::AddLetter, letter}, entry);
        QueueText(glyphs, static_cast<int16_t>(line.X + kLetterStep * k), line.Y, std::string_view(&letter, 1),
                  line.Font, over ? kHighlight : line.Alpha);
    }
}

int32_t RowOfBoard(const Rules& r) {
    const int32_t row = LowscoreRow(r.Mode, r.BoardRepeatLimit);
    assert(row >= 1 && row <= kLowscoreRows);
    return row;
}

// The status box's line after a failed write. Centred over the box's middle
// (x 400), above the board's two lines and the page's title; a translation
// keeps the centre.
constexpr const char* kNotSavedText = N_("LOWSCORE NICHT GESPEICHERT");
constexpr int16_t kNotSavedX = 288;
constexpr int16_t kNotSavedY = 104;

constexpr const char* kRankLabels[kLowscorePlaces + 1] = {"", "1.", "2.", "3.", "4.", "5.", "6.", "7."};

}  // namespace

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

void LowscorePage(const TickInput& input, const Commands& commands, const Rules& rules, LowscoreTable& table,
                  NameEntryState& entry, const Catalogue& texts, GlyphQueue& glyphs) {
    const int32_t attempts = entry.Attempts;
    if (!entry.LowscoreEntered) {
        // The file is written only when a name is confirmed.
        entry.LowscoreRank = InsertLowscore(table, RowOfBoard(rules), attempts);
        entry.LowscoreEntered = entry.LowscoreRank > 0;
    }
    // The keys' letters came before the pointer's click of this tick.
    for (const Command& c : commands) Execute(c, entry);
    for (const LowscoreLine& line : kPage) {
        switch (line.Kind) {
            case LineKind::Fixed:
                QueueText(glyphs, line.X, line.Y, Tr(texts, line.Text), line.Font, line.Alpha);
                break;
            case LineKind::Cells:  // the same in every language
                QueueText(glyphs, line.X, line.Y, line.Text, line.Font, line.Alpha);
                break;
            case LineKind::Rank: {
                Line text;
                // One attempt is one VERSUCH, not VERSUCHE.
                // TRANSLATORS: the place in the table, then the attempts: one in the first text, more in the second.
                text.Format(attempts == 1 ? Tr(texts, "%d. PLATZ  %d VERSUCH") : Tr(texts, "%d. PLATZ  %d VERSUCHE"),
                            {entry.LowscoreRank, attempts});
                QueueText(glyphs, line.X, line.Y, text.View(), line.Font, line.Alpha);
                break;
            }
            case LineKind::Won: {
                Line text;
                // TRANSLATORS: the won game's attempts; it must fit the status box in large letters (21 at most).
                text.Format(attempts == 1 ? Tr(texts, "GEWONNEN: 1 VERSUCH") : Tr(texts, "GEWONNEN: %d VERSUCHE"),
                            {attempts});
                // Centred on the box's middle, in any language.
                const int32_t advance = sheets::FontOf(line.Font).Advance;
                const auto length = static_cast<int32_t>(text.View().size());
                const auto x = static_cast<int16_t>(line.X - advance - advance * length / 2);
                QueueText(glyphs, x, line.Y, text.View(), line.Font, line.Alpha);
                break;
            }
            case LineKind::Name: {
                Line text;
                text << Tr(texts, line.Text) << entry.NameEntry;
                QueueText(glyphs, line.X, line.Y, text.View(), line.Font, line.Alpha);
                break;
            }
            case LineKind::Alphabet:
                Alphabet(input, entry, line, glyphs);
                break;
        }
    }
}

void UnsavedNotice(bool unsaved, const Catalogue& texts, GlyphQueue& glyphs) {
    if (!unsaved) return;
    const std::string_view shown = Tr(texts, kNotSavedText);
    const auto fewer = static_cast<int32_t>(std::string_view(kNotSavedText).size()) - static_cast<int32_t>(shown.size());
    QueueText(glyphs, static_cast<int16_t>(kNotSavedX + fewer * sheets::FontOf(kFontGreen).Advance / 2), kNotSavedY,
              shown, kFontGreen);
}

void BeginNameEntry(NameEntryState& entry, int32_t attempts) {
    entry.Attempts = attempts;
    ClearNameEntry(entry);
}

void ClearNameEntry(NameEntryState& entry) {
    entry.NameEntry.clear();
    entry.NameLength = 0;
}

LowscoreEntry ConfirmNameEntry(NameEntryState& entry, const Rules& rules) {
    if (entry.NameEntry.empty()) entry.NameEntry.assign(1, '-');
    return {RowOfBoard(rules), entry.LowscoreRank, entry.Attempts, entry.NameEntry};
}

void LowscoreSummary(int32_t mode, const Rules& r, const LowscoreTable& table, const Catalogue& texts, GlyphQueue& q) {
    const int32_t row = LowscoreRow(mode, r.BoardRepeatLimit);
    if (mode < 1 || mode > kModeCount || row < 1 || row > kLowscoreRows) return;  // no board built yet

    QueueText(q, 650, 30, Tr(texts, "  SIEGER"), kFontPlain);
    const bool is3D = ModeOf(mode).Is3D;
    Line size;
    if (is3D) {
        size.Format(Tr(texts, "F\xDCR %d X %d X %d"), {r.CodeSize, r.CodeSize, r.AttemptCount});
    } else {
        size.Format(Tr(texts, "F\xDCR %d X %d"), {r.CodeSize, r.AttemptCount});
    }
    QueueText(q, is3D ? 635 : 655, 40, size.View(), kFontDarkGreen);
    Line limit;
    limit.Format(Tr(texts, "FARBWIEDERHOLUNG %d"), {r.BoardRepeatLimit});
    QueueText(q, 620, 50, limit.View(), kFontDarkGreen);

    for (int32_t i = 1; i <= kLowscorePlaces; ++i) {
        const auto y = static_cast<int16_t>(65 + 10 * i);
        const int16_t font = i == 1 ? kFontGreen : kFontDarkGreen;
        QueueText(q, 630, y, kRankLabels[i], font);
        QueueText(q, 650, y, table.LowscoreNames[static_cast<size_t>(row)][static_cast<size_t>(i)], font);
        const ScoreText score(table.LowscoreScores[static_cast<size_t>(row)][static_cast<size_t>(i)]);
        if (!score.View().empty()) QueueText(q, 700, y, score.View(), font);
    }
}

}  // namespace orbitex
