// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/StatisticsPage.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

#include "rules/Modes.h"
#include "scene/HitBox.h"
#include "ui/PanelState.h"

namespace orbitex {

namespace {

// A line put together on the stack: the page runs every tick and must not allocate.
class Text {
public:
    // Takes only what still fits in the 96 characters and drops the rest without a sign, so a long
    // translation is cut rather than written past the buffer.
    Text& Add(std::string_view s) {
        const size_t n = std::min(s.size(), buf_.size() - length_);
        s.copy(buf_.data() + length_, n);
        length_ += n;
        return *this;
    }
    // An int64_t needs at most 20 characters with its sign, so 24 always hold it and the result of
    // to_chars needs no check; r.ptr marks where the digits end.
    Text& Number(int64_t v) {
        std::array<char, 24> digits{};
        const auto r = std::to_chars(digits.data(), digits.data() + digits.size(), v);
        return Add({digits.data(), static_cast<size_t>(r.ptr - digits.data())});
    }
    // Two digits, with a leading zero.
    Text& TwoDigits(int64_t v) {
        // Meant for values from 0 up: 5 becomes "05" and 12 stays "12". A negative value would get
        // the zero before its minus sign.
        if (v < 10) Add("0");
        return Number(v);
    }
    // `pattern` with "%d" replaced by `v`.
    Text& Format(std::string_view pattern, int64_t v) {
        // Only the first "%d" is replaced. The pattern is a translated text and is never handed to
        // a printf, so a pattern without "%d" is added whole and the number is simply left out.
        const size_t at = pattern.find("%d");
        if (at == std::string_view::npos) return Add(pattern);
        return Add(pattern.substr(0, at)).Number(v).Add(pattern.substr(at + 2));
    }
    // Points into this object's own buffer, so it must not outlive the Text. On a temporary, as in
    // ModeText(mode).View(), it holds until the end of that statement.
    std::string_view View() const { return {buf_.data(), length_}; }
    int32_t Size() const { return static_cast<int32_t>(length_); }

private:
    std::array<char, 96> buf_{};
    size_t length_ = 0;
};

constexpr int16_t kAdvance = 8;  // the small fonts' advance

// Queues `text` so that its last character stands in column `end` (from 0) of
// a grid of small characters starting at `x`.
void QueueRight(GlyphQueue& g, int32_t x, int32_t end, int16_t y, std::string_view text, int16_t font) {
    // A text of 3 characters with x 10 and end 30 is queued at 10 + 8 * 27 = 226. A text longer
    // than `end` would begin left of x.
    QueueText(g, static_cast<int16_t>(x + kAdvance * (end - static_cast<int32_t>(text.size()))), y, text, font);
}
// ... centred on `centre`.
void QueueCentred(GlyphQueue& g, int32_t centre, int16_t y, std::string_view text, int16_t font) {
    // Goes back half the text's width and one advance more: 20 characters centred on 597 are
    // queued at 597 - 8 - 80 = 509.
    QueueText(g, static_cast<int16_t>(centre - kAdvance - kAdvance * static_cast<int32_t>(text.size()) / 2), y, text,
              font);
}

// A mode as its board's size: "4 X 8", "3 X 3 X 16".
Text ModeText(int32_t mode) {
    const ModeInfo& m = ModeOf(mode);
    Text t;
    t.Number(m.CodeSize).Add(" X ");
    if (m.Is3D) t.Number(m.CodeSize).Add(" X ");
    t.Number(m.AttemptCount);
    return t;
}

// TRANSLATORS: the mark between the whole attempts and their hundredths.
constexpr const char* kDecimalMark = N_(",");

// Hundredths as "4,25"; "-" for none.
Text MeanText(int64_t hundredths, const Catalogue& texts) {
    Text t;
    // A negative value is the callers' sign for "no mean", so 0 is still shown as a number.
    if (hundredths < 0) return t.Add("-");
    // 405 splits into 4 and 5; without the leading zero it would read "4,5" instead of "4,05".
    return t.Number(hundredths / 100).Add(Tr(texts, kDecimalMark)).TwoDigits(hundredths % 100);
}

// A day as the page shows it, "2026-05-01" (UTC), from seconds since 1970.
Text DateOf(int64_t seconds) {
    // Days to the civil date, after Howard Hinnant's algorithm.
    const int64_t z = seconds / 86400 + 719468;
    // Days are counted from 1 March of year 0 in eras of 400 years, 146097 days each. Plain
    // division is enough while z is not negative. For 2026-05-01, z is 740042, which gives era 5
    // and day 9557 of that era.
    const int64_t era = z / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365: (9557 - 6) / 365 gives year 26 of the era.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, which puts the leap day at the year's end; five months from
    // March on have 153 days. Day 61 gives (305 + 2) / 153 = 2, which is May.
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close a year that began in March, so they belong to the next civil
    // year. In the example 26 + 5 * 400 stays 2026.
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    Text t;
    t.Number(year).Add("-").TwoDigits(month).Add("-").TwoDigits(day);
    return t;
}

// Indexed by the limit itself, 1 to 4; entry 0 only fills the place.
constexpr const char* kLimitTexts[5] = {"", N_("-1 MAL"), N_("-2 MAL"), N_("-3 MAL"), N_("-4 MAL")};

// The left column: this mode's figures, then a line per mode.
constexpr int16_t kLeftX = 10;
constexpr int16_t kHeaderY = 200;
constexpr int16_t kFiguresY = 214;
constexpr int16_t kLineStep = 10;
constexpr int32_t kFigureEnd = 30;  // the column the figures end in
constexpr int16_t kModesY = 316;

// The order is that of `values` in Figures, which takes its size from here: a label added or moved
// needs its value added or moved there too. The escape \xC4 ends before the N only because N is no
// hex digit; a letter from A to F after it would be read as part of the number.
constexpr const char* kFigureLabels[] = {
    N_("GESPIELT"),            N_("GEWONNEN OHNE TRAINER"), N_("GEWONNEN MIT TRAINER"),
    N_("VERLOREN"),            N_("AUFGEGEBEN"),            N_("BESTE OHNE TRAINER"),
    N_("MITTEL OHNE TRAINER"), N_("SERIE"),                 N_("L\xC4NGSTE SERIE"),
};

// The columns of the lines per mode: where each figure ends.
constexpr int32_t kPlayedEnd = 18, kWonEnd = 27, kBestEnd = 34, kMeanEnd = 42;

// The chart, on its screen at the right.
constexpr int16_t kScreenX = 597, kScreenY = 285;  // the centre of the chart's screen
constexpr int16_t kChartLeft = 420, kChartWidth = 360;
constexpr int16_t kBaseline = 352;  // the bars stand on it
constexpr int16_t kChartTitleY = 205;
// Keeps the bars of a short game from spreading over the full width; Chart centres what is left.
constexpr int16_t kWidestPitch = 45;
constexpr int16_t kScreenDepth = 96, kBarDepth = 97;  // over the plain ground, under the strips
constexpr int16_t kLegendY = 383;
constexpr int16_t kLastGamesY = 398;
constexpr int32_t kLastGamesShown = 7;
constexpr int16_t kRightX = 405;

// The values are also the tint numbers given to BarPiece and the indices of the legend in Chart,
// so the three must keep the same order.
enum BarTint { kAloneTint = 0, kCoachedTint = 1, kThisGameTint = 2 };

// Hands out the chart's slots in order.
class ChartSlots {
public:
    explicit ChartSlots(ObjectTable& t) : t_(t) {}
    void Place(int16_t piece, int16_t x, int16_t y, int16_t depth) {
        // Once the chart's slots are used up, further pieces are dropped, so the slots after them
        // are never touched.
        if (next_ > kChartLastSlot) return;
        PlaceObject(t_, next_++, {kLayoutKind, 1, piece, 0, x, y, depth});
    }
    // The rest of the chart's slots are freed: a smaller chart than the last.
    void FreeRest() {
        // Starts at the first slot not handed out, so it must run after the last Place. The test s
        // > 0 ends the loop if the 16-bit counter wraps from 32767 to a negative number.
        for (int16_t s = next_; s <= kChartLastSlot && s > 0; ++s)
            if (t_.ObjUsed[s] > 0) ResetObject(t_, s);
    }

private:
    ObjectTable& t_;
    // A new ChartSlots is made on each run of the page, so the same chart puts its pieces into the
    // same slots again.
    int16_t next_ = kChartFirstSlot;
};

// A segment of a bar from `bottom` up, `height` pixels tall, from parts of
// powers of two, the tallest at the bottom.
void Segment(ChartSlots& slots, int16_t left, int16_t bottom, int32_t height, BarTint tint) {
    // The bits of `height` choose the parts. A height of 13 on 352 takes parts of 8, 4 and 1, with
    // tops at 344, 340 and 339. Height 0 places nothing, and bits from kBarParts up are ignored,
    // so the height must stay below 1 << kBarParts.
    int32_t top = bottom;
    for (int32_t part = sheets::kBarParts - 1; part >= 0; --part) {
        const int32_t h = 1 << part;
        if ((height & h) == 0) continue;
        top -= h;
        // An object is placed by its centre, hence half the width and half the part's height.
        slots.Place(sheets::BarPiece(tint, part), static_cast<int16_t>(left + sheets::kBarWidth / 2),
                    static_cast<int16_t>(top + h / 2), kBarDepth);
    }
}

// Rounds to the nearest pixel, with `most` reaching exactly kBarTallest. A count above 0 gets at
// least one pixel, so a single win beside hundreds still shows.
int32_t Scaled(int64_t count, int64_t most) {
    if (count <= 0 || most <= 0) return 0;
    return static_cast<int32_t>(std::max<int64_t>(1, (count * sheets::kBarTallest + most / 2) / most));
}

// `marked` is the attempt count whose bar is tinted for this game, 0 for none; k begins at 1, so 0
// matches no bar.
void Chart(const ModeStatistics& row, int32_t mode, int32_t marked, const Catalogue& texts, ChartSlots& slots,
           GlyphQueue& g) {
    slots.Place(sheets::kChartScreenPiece, kScreenX, kScreenY, kScreenDepth);
    QueueCentred(g, kScreenX, kChartTitleY, Tr(texts, "VERSUCHE DER GEWINNE"), kFontPlain);
    const int32_t attempts = ModeOf(mode).AttemptCount;
    // The highest sum of both kinds of win sets the scale, since the two are stacked in one bar.
    int64_t most = 0;
    for (int32_t k = 1; k <= attempts; ++k)
        most = std::max(most, row.Wins[size_t(k)] + row.CoachedWins[size_t(k)]);
    // With 16 attempts the pitch is 360 / 16 = 22 and the 8 pixels left over are halved, so the
    // bars start at 424. With 6 it is held at 45 and they start at 465.
    const int32_t pitch = std::min<int32_t>(kWidestPitch, kChartWidth / attempts);
    const int32_t start = kChartLeft + (kChartWidth - pitch * attempts) / 2;
    for (int32_t k = 1; k <= attempts; ++k) {
        const auto left = static_cast<int16_t>(start + (k - 1) * pitch + (pitch - sheets::kBarWidth) / 2);
        const int32_t centre = left + sheets::kBarWidth / 2;
        // The attempt count under its bar.
        Text label;
        label.Number(k);
        // The 2 added to the size moves the label one more advance to the left, as QueueCentred
        // does with kAdvance.
        QueueText(g, static_cast<int16_t>(centre - 1 - sheets::kNarrowDigitAdvance * (label.Size() + 2) / 2),
                  kBaseline + 4, label.View(), kFontDigits);
        const int64_t alone = row.Wins[size_t(k)], coached = row.CoachedWins[size_t(k)];
        // An attempt count without wins keeps its label but gets neither bar nor number.
        if (alone + coached == 0) continue;
        // The whole bar is scaled from the sum and the coached part is what remains above `low`.
        // Scaling both parts apart could round them to a bar of another height than the total.
        int32_t total = Scaled(alone + coached, most);
        int32_t low = std::min(Scaled(alone, most), total);
        // Rounding may leave the coached wins no pixel; they then take one from the part below. In
        // a bar one pixel tall only the coached tint is left.
        if (coached > 0 && low == total) low = std::max(0, total - 1);
        // The marked bar is of one tint over its full height and does not show the split.
        if (k == marked) {
            Segment(slots, left, kBaseline, total, kThisGameTint);
        } else {
            Segment(slots, left, kBaseline, low, kAloneTint);
            Segment(slots, left, static_cast<int16_t>(kBaseline - low), total - low, kCoachedTint);
        }
        Text count;
        count.Number(alone + coached);
        QueueText(g, static_cast<int16_t>(centre - 1 - sheets::kNarrowDigitAdvance * (count.Size() + 2) / 2),
                  static_cast<int16_t>(kBaseline - total - 9), count.View(), kFontDigits);
    }
    if (most == 0) QueueCentred(g, kScreenX, kScreenY - 4, Tr(texts, "NOCH KEIN GEWINN"), kFontDarkGreen);

    // The legend under the screen: a swatch of each tint and what it counts.
    constexpr const char* kLegend[sheets::kBarTints] = {N_("OHNE TRAINER"), N_("MIT TRAINER"), N_("DIESES SPIEL")};
    constexpr int16_t kLegendX[sheets::kBarTints] = {412, 540, 668};
    // The third tint is explained only when a bar is marked, as it otherwise does not occur in the
    // chart.
    for (int32_t tint = 0; tint < (marked > 0 ? sheets::kBarTints : sheets::kBarTints - 1); ++tint) {
        slots.Place(sheets::BarPiece(tint, 3), static_cast<int16_t>(kLegendX[tint] + sheets::kBarWidth / 2),
                    static_cast<int16_t>(kLegendY + 3), kBarDepth);
        QueueText(g, static_cast<int16_t>(kLegendX[tint] + sheets::kBarWidth - 2), kLegendY, Tr(texts, kLegend[tint]),
                  kFontGreen);
    }
}

void Figures(const ModeStatistics& row, int32_t mode, int32_t limit, const Catalogue& texts, GlyphQueue& g) {
    Text header;
    // Add copies the characters at once, so the view of the temporary ModeText is no longer needed
    // when the statement ends.
    header.Add(Tr(texts, "SPIELART")).Add(" ").Add(ModeText(mode).View()).Add(",  ");
    header.Format(Tr(texts, "FARBWIEDERHOLUNG %d"), limit);
    QueueText(g, kLeftX, kHeaderY, header.View(), kFontPlain);
    const int32_t best = BestAttempts(row);
    Text values[std::size(kFigureLabels)];
    values[0].Number(Played(row));
    values[1].Number(WonAlone(row));
    values[2].Number(WonCoached(row));
    values[3].Number(row.Lost);
    values[4].Number(row.GivenUp);
    // A best of 0 means there is none yet and is shown as "-".
    if (best > 0) values[5].Number(best);
    else values[5].Add("-");
    values[6] = MeanText(AverageHundredths(row), texts);
    values[7].Number(row.Streak);
    values[8].Number(row.LongestStreak);
    for (size_t i = 0; i < std::size(kFigureLabels); ++i) {
        const auto y = static_cast<int16_t>(kFiguresY + kLineStep * static_cast<int32_t>(i));
        QueueText(g, kLeftX, y, Tr(texts, kFigureLabels[i]), kFontGreen);
        QueueRight(g, kLeftX, kFigureEnd, y, values[i].View(), kFontPlain);
    }
}

void Modes(const Statistics& stats, int32_t current, const Catalogue& texts, GlyphQueue& g) {
    QueueText(g, kLeftX, kModesY, Tr(texts, "ALLE SPIELARTEN"), kFontPlain);
    const auto heads = static_cast<int16_t>(kModesY + 12);
    QueueText(g, kLeftX, heads, Tr(texts, "SPIELART"), kFontDarkGreen);
    QueueRight(g, kLeftX, kPlayedEnd, heads, Tr(texts, "GESPIELT"), kFontDarkGreen);
    QueueRight(g, kLeftX, kWonEnd, heads, Tr(texts, "GEWONNEN"), kFontDarkGreen);
    QueueRight(g, kLeftX, kBestEnd, heads, Tr(texts, "BESTE"), kFontDarkGreen);
    QueueRight(g, kLeftX, kMeanEnd, heads, Tr(texts, "MITTEL"), kFontDarkGreen);
    for (int32_t mode = 1; mode <= kModeCount; ++mode) {
        int64_t played = 0, won = 0, alone = 0, attempts = 0;
        int32_t best = 0;
        // Adds up the four repetition limits, as a line here stands for a mode whatever its limit.
        for (int32_t limit = 1; limit <= 4; ++limit) {
            const ModeStatistics& s = stats.Rows[size_t(StatisticsRow(mode, limit))];
            played += Played(s);
            won += WonAlone(s) + WonCoached(s);
            alone += WonAlone(s);
            // Weighs each attempt count by its wins without the coach. Coached wins count in `won`
            // but not in the mean, which is divided by `alone`.
            for (int32_t k = 1; k <= kMostAttempts; ++k) attempts += k * s.Wins[size_t(k)];
            const int32_t b = BestAttempts(s);
            // 0 stands for "none yet", so it must not win the comparison as the smallest number.
            if (b > 0 && (best == 0 || b < best)) best = b;
        }
        const auto y = static_cast<int16_t>(heads + 12 + kLineStep * (mode - 1));
        const int16_t font = mode == current ? kFontPlain : kFontGreen;
        QueueText(g, kLeftX, y, ModeText(mode).View(), font);
        Text p, w, b;
        p.Number(played);
        w.Number(won);
        if (best > 0) b.Number(best);
        else b.Add("-");
        QueueRight(g, kLeftX, kPlayedEnd, y, p.View(), font);
        QueueRight(g, kLeftX, kWonEnd, y, w.View(), font);
        QueueRight(g, kLeftX, kBestEnd, y, b.View(), font);
        // The mean in hundredths, rounded by adding half the divisor: wins in 4, 4 and 5 attempts
        // give (200 * 13 + 3) / 6 = 433, shown as "4,33". Without such a win -1 is passed, which
        // avoids dividing by 0 and shows "-".
        QueueRight(g, kLeftX, kMeanEnd, y, MeanText(alone > 0 ? (200 * attempts + alone) / (2 * alone) : -1, texts).View(),
                   font);
    }
}

void LastGames(const Statistics& stats, const Catalogue& texts, GlyphQueue& g) {
    QueueText(g, kRightX, kLastGamesY, Tr(texts, "LETZTE SPIELE"), kFontPlain);
    if (stats.Recent.empty()) {
        QueueText(g, kRightX, static_cast<int16_t>(kLastGamesY + 12), Tr(texts, "NOCH KEINE SPIELE"), kFontDarkGreen);
        return;
    }
    // Takes the games from the front of Recent, so the order kept there decides which seven are
    // shown.
    const int32_t shown = std::min<int32_t>(kLastGamesShown, static_cast<int32_t>(stats.Recent.size()));
    for (int32_t i = 0; i < shown; ++i) {
        const FinishedGame& f = stats.Recent[size_t(i)];
        const auto y = static_cast<int16_t>(kLastGamesY + 12 + kLineStep * i);
        const int16_t font = i == 0 ? kFontPlain : kFontGreen;
        QueueText(g, kRightX, y, DateOf(f.EndedAt).View(), font);
        // The columns are counted in characters from kRightX: the date fills 10, so the mode
        // begins at 11. The result begins at 34 and its longest German word has 10 letters, which
        // leaves 45 for the coach's letter.
        QueueText(g, kRightX + 11 * kAdvance, y, ModeText(f.Mode).View(), font);
        // The limit is used as an index without a check, so a stored game must carry one from 1 to
        // 4.
        QueueText(g, kRightX + 22 * kAdvance, y, Tr(texts, kLimitTexts[f.Limit]), font);
        Text a;
        a.Number(f.Attempts);
        QueueRight(g, kRightX, 33, y, a.View(), font);
        // Whatever is neither won nor lost is shown as given up. N_ leaves the German text as it
        // is; the translation is looked up when the line is queued.
        const char* result = f.Result == GameResult::Won    ? N_("GEWONNEN")
                             : f.Result == GameResult::Lost ? N_("VERLOREN")
                                                            : N_("AUFGEGEBEN");
        QueueText(g, kRightX + 34 * kAdvance, y, Tr(texts, result), font);
        // TRANSLATORS: one letter after a game the coach was on for (TRAINER).
        if (f.Coached) QueueText(g, kRightX + 45 * kAdvance, y, Tr(texts, "T"), font);
    }
}

// The winners' box: the lowscore summary's screen in the top strip.
constexpr HitBox kWinnersBox{608, 22, 795, 146};

constexpr int16_t kNoticeX = 288;
constexpr int16_t kNoticeY = 114;
constexpr const char* kNoticeText = N_("STATISTIK NICHT GESPEICHERT");

}  // namespace

void StatisticsPage(const Statistics& stats, const Rules& rules, const FinishedGame& lastWin, const Catalogue& texts,
                    ObjectTable& t, GlyphQueue& glyphs) {
    // TRANSLATORS: six characters, blanks included, so the heading stays centred.
    QueueText(glyphs, 245, 110, Tr(texts, "BILANZ"), kFontLargeGold);
    // Mode and limit choose the row of the table, so values out of range fall back to 1 before
    // they are used as an index.
    const int32_t mode = rules.Mode >= 1 && rules.Mode <= kModeCount ? rules.Mode : 1;
    const int32_t limit = rules.BoardRepeatLimit >= 1 && rules.BoardRepeatLimit <= 4 ? rules.BoardRepeatLimit : 1;
    const ModeStatistics& row = stats.Rows[size_t(StatisticsRow(mode, limit))];
    // The last win is marked only in the chart it belongs to: after a change of mode or limit the
    // page shows another row, where its attempt count would mean nothing. An Id of 0 stands for no
    // win.
    const bool won = lastWin.Id != 0 && lastWin.Result == GameResult::Won && lastWin.Mode == mode && lastWin.Limit == limit;
    const int32_t marked = won ? lastWin.Attempts : 0;
    Figures(row, mode, limit, texts, glyphs);
    Modes(stats, mode, texts, glyphs);
    ChartSlots slots(t);
    Chart(row, mode, marked, texts, slots, glyphs);
    // Must follow Chart: called before it, this would free all the chart's slots.
    slots.FreeRest();
    LastGames(stats, texts, glyphs);
}

void RemoveStatisticsChart(ObjectTable& t) {
    // Chart always puts its screen into the first slot, so an unused first slot means that no
    // chart stands and the loop can be spared.
    if (t.ObjUsed[kChartFirstSlot] <= 0) return;
    for (int16_t s = kChartFirstSlot; s <= kChartLastSlot && s > 0; ++s)
        if (t.ObjUsed[s] > 0) ResetObject(t, s);
}

void StatisticsNotice(bool unsaved, const Catalogue& texts, GlyphQueue& glyphs) {
    if (!unsaved) return;
    const std::string_view shown = Tr(texts, kNoticeText);
    // kNoticeX suits the German text; another length moves the start by half an advance per
    // character. A text of 20 characters instead of 27 begins 7 * 8 / 2 = 28 pixels further right,
    // a longer one further left.
    const auto fewer = static_cast<int32_t>(std::string_view(kNoticeText).size()) - static_cast<int32_t>(shown.size());
    QueueText(glyphs, static_cast<int16_t>(kNoticeX + fewer * kAdvance / 2), kNoticeY, shown, kFontGreen);
}

bool OverWinnersBox(int32_t x, int32_t y) { return StrictlyInside(kWinnersBox, x, y); }

}  // namespace orbitex
