// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ReviewPage.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "coach/Coach.h"
#include "coach/CoachTexts.h"
#include "coach/ReviewSplit.h"
#include "rules/Modes.h"
#include "scene/HitBox.h"
#include "text/TextLine.h"

namespace orbitex {

namespace {

using sheets::MarkGlyph;

constexpr int16_t kAdvance = 8;  // the small fonts
constexpr int16_t kMark = sheets::FontOf(sheets::kFontMarks).Cell;
constexpr int16_t kGap = 8;

// The heading box holds the title, the chart and its legend.
constexpr int16_t kBoxMiddle = 400;
// Four blocks share the heading box from top to bottom: title at 98, plot from 112 to 160, its
// ticks down to 166, legend at 172. Moving one means checking its neighbours.
constexpr int16_t kTitleY = 98;
// The plot area for values alone, 282 by 48 pixels. Chart draws the axes and ticks outside it, up
// to 10 pixels left of kPlotLeft and 6 below kPlotBottom, so these limits must leave that margin.
constexpr int16_t kPlotLeft = 266, kPlotRight = 548, kPlotTop = 112, kPlotBottom = 160;
constexpr int16_t kLegendY = 172;
// The table on the ground below, and the three lines under it; the last one
// ends above the lower strip's plates.
constexpr int16_t kLeft = 8;
// kRowsBottom is the y at which the last line of text may start, not an edge below it. LayoutOf
// counts rows on that basis, which is why it adds 1 after dividing.
constexpr int16_t kGroupY = 190, kHeadY = 200, kRowsTop = 212, kRowsBottom = 442, kLineHeight = 10;
constexpr int16_t kSummaryY = 452, kLegendLineY = 472;
// The right limit of the page. LayoutOf gives up the one-line table when its columns would pass
// it, and PageTurner places its arrows back from it.
constexpr int16_t kRight = 792;

// The texts, in German; their translations are looked up by them.
namespace t {
constexpr const char* kWon = N_("ANALYSE: GEWONNEN MIT %d VERSUCHEN");
constexpr const char* kWonInOne = N_("ANALYSE: GEWONNEN MIT 1 VERSUCH");
constexpr const char* kLost = N_("ANALYSE: VERLOREN NACH %d VERSUCHEN");
constexpr const char* kGivenUp = N_("ANALYSE: AUFGEGEBEN NACH %d VERSUCHEN");
constexpr const char* kGivenUpAfterOne = N_("ANALYSE: AUFGEGEBEN NACH 1 VERSUCH");
constexpr const char* kGivenUpAtOnce = N_("ANALYSE: AUFGEGEBEN OHNE VERSUCH");
constexpr const char* kYou = N_("DU");
constexpr const char* kScale = N_("CODES, LOGARITHMISCH");
constexpr const char* kYourGame = N_("DEIN SPIEL");
// The escape is one byte for one glyph. Widths on this page are worked out as size() times the
// advance, so a text with two bytes for a letter would be measured too wide.
constexpr const char* kPossible = N_("M\xD6GLICHE CODES");
constexpr const char* kTheCoach = N_("DER TRAINER");
constexpr const char* kNumber = N_("NR");
constexpr const char* kAttempt = N_("VERSUCH");
constexpr const char* kRating = N_("WERTUNG");
constexpr const char* kBefore = N_("VORHER");
constexpr const char* kAfter = N_("NACHHER");
constexpr const char* kCodesBefore = N_("CODES VORHER");
constexpr const char* kCodesAfter = N_("CODES NACHHER");
constexpr const char* kBits = N_("BITS");
constexpr const char* kExpected = N_("ERWARTET");
constexpr const char* kChoice = N_("WAHL");
constexpr const char* kCoachsChoice = N_("WAHL DES TRAINERS");
constexpr const char* kCoachExpects = N_("ERWARTET: TRAINER");
constexpr const char* kYouExpect = N_("ERWARTET: DU");
// TRANSLATORS: the first %d attempts of the second %d could not have been the code.
constexpr const char* kCouldNotWin = N_("%d VON %d VERSUCHEN KONNTEN NICHT MEHR DER CODE SEIN");
constexpr const char* kOneCouldNotWin = N_("1 VON %d VERSUCHEN KONNTE NICHT MEHR DER CODE SEIN");
constexpr const char* kAllCouldWin = N_("JEDER VERSUCH KONNTE NOCH DER CODE SEIN");
// TRANSLATORS: the two %s are numbers of bits, as 2.31.
constexpr const char* kInformation = N_("INFORMATION JE VERSUCH: DU %s BITS, DER TRAINER IM MITTEL %s BITS");
constexpr const char* kAbout = N_("CA. ");
constexpr const char* kExpectedMeans = N_("ERWARTET: SO VIELE CODES BLIEBEN IM MITTEL.");
constexpr const char* kAtLeast = N_("MINDESTENS");
constexpr const char* kEstimated = N_("GESCH\xC4TZT");
constexpr const char* kPage = N_("SEITE %d/%d");
}  // namespace t

// A glyph of the marks font as a string for QueueText.
struct MarkText {
    // View() points at this member, so the view lasts only as long as the object. The helpers
    // below use a temporary, which lives until the end of the statement that queues the glyph.
    char Byte;
    explicit MarkText(int glyph) : Byte(sheets::MarkByte(glyph)) {}
    std::string_view View() const { return {&Byte, 1}; }
};

// Text whose first glyph begins at `left` (QueueText puts it one advance on).
void Put(GlyphQueue& q, int32_t left, int32_t y, std::string_view text, int16_t font) {
    const int16_t advance = sheets::FontOf(font).Advance;
    QueueText(q, static_cast<int16_t>(left - advance), static_cast<int16_t>(y), text, font);
}
// `right` is the edge just after the last character's advance: three small letters with right =
// 100 begin at 76. Numbers of different lengths in a column therefore line up at their last digit.
void PutRight(GlyphQueue& q, int32_t right, int32_t y, std::string_view text, int16_t font) {
    Put(q, right - static_cast<int32_t>(text.size()) * sheets::FontOf(font).Advance, y, text, font);
}
void PutCentred(GlyphQueue& q, int32_t middle, int32_t y, std::string_view text, int16_t font) {
    Put(q, middle - static_cast<int32_t>(text.size()) * sheets::FontOf(font).Advance / 2, y, text, font);
}
// A mark standing among small letters on the line at `y`; a 9-pixel mark
// one pixel above them is centred on their 7.
void PutMark(GlyphQueue& q, int32_t left, int32_t y, int glyph, bool centred = true) {
    Put(q, left, y - (centred ? 1 : 0), MarkText(glyph).View(), kFontMarks);
}
// A chart mark whose middle stands on (x, y).
void PutPoint(GlyphQueue& q, int32_t x, int32_t y, int glyph) {
    Put(q, x - sheets::kMarkMiddle, y - sheets::kMarkMiddle, MarkText(glyph).View(), kFontMarks);
}

// Counts decimal digits, with 1 for zero: 1296 goes to 129, 12 and 1, giving 4. LayoutOf uses it
// to size the count columns.
int32_t Digits(uint64_t v) {
    int32_t d = 1;
    while (v >= 10) {
        v /= 10;
        ++d;
    }
    return d;
}

// Where each column of the table begins, for one game.
struct Layout {
    bool TwoLines = false;  // the coach's side on a line of its own under each attempt
    // Cells is the number in one attempt, Side the code's length or, in 3D, the side of the
    // square. PutCode needs both to split a square into columns.
    int32_t Cells = 0, Side = 0;
    bool Is3D = false;
    int32_t Metals = 2;
    int32_t CodeWidth = 0, NumberWidth = 0;
    // All of these are left edges in pixels. Right-aligned contents get their right edge by adding
    // NumberWidth or kBitsWidth, so a column's drawing and its reserved width must use the same
    // constant.
    int32_t Nr = 0, Code = 0, Rating = 0, Before = 0, After = 0, Bits = 0, PlayerLeft = 0, Mark = 0, Choice = 0,
            CoachLeft = 0;
    int32_t RowHeight = kLineHeight;
    int32_t RowsPerPage = 1;
};

constexpr int32_t kMetalWidth = kMark + 2 * kAdvance;  // a metal and its count
constexpr int32_t kBitsWidth = kMark + 5 * kAdvance;   // "~12.34"
constexpr int32_t kColumnGap = 4;                      // between the columns of a 3D square

// A column is as wide as its contents or its translated heading, whichever is more: a 36-pixel
// code under a seven-letter heading gets 56. With content 0 it gives the heading's width alone.
int32_t Wider(int32_t content, const Catalogue& texts, const char* heading) {
    return std::max<int32_t>(content, static_cast<int32_t>(Tr(texts, heading).size()) * kAdvance);
}

// Lays the table out from left to right, first with the coach's side beside the attempt, then, if
// that passes kRight, with it on a second line. The result depends on the mode, the size of the
// board's code space and the language, so one game can have different layouts in different
// languages.
Layout LayoutOf(const Rules& r, uint64_t codes, const Catalogue& texts) {
    Layout l;
    const ModeInfo& m = ModeOf(r.Mode);
    l.Is3D = m.Is3D;
    l.Side = m.CodeSize;
    l.Cells = CellsPerAttempt(m);
    l.Metals = RatingBallsOf(m);
    // A 3D square is written as Side groups of Side balls with a gap between groups, so there is
    // one gap fewer than there are groups: side 3 has nine balls and two gaps.
    l.CodeWidth = l.Cells * kMark + (l.Is3D ? (l.Side - 1) * kColumnGap : 0);
    // Room for the largest count, the whole board's, and a sign before it.
    l.NumberWidth = kMark + Digits(codes) * kAdvance;
    const int32_t rating = l.Metals * kMetalWidth;
    // Sets the columns while it measures them and returns the right end of the last one. If that
    // does not fit, the two-line layout below sets each of these positions again, so nothing of
    // the attempt remains.
    const auto single = [&] {
        int32_t x = kLeft;
        l.Nr = x;
        // Two advances hold a two-digit attempt number. PutRow aligns the number to the right end
        // of the same two advances.
        x += 2 * kAdvance + kGap;
        l.Code = x;
        x += Wider(l.CodeWidth, texts, t::kAttempt) + kGap;
        l.Rating = x;
        x += Wider(rating, texts, t::kRating) + kGap;
        l.Before = x;
        x += Wider(l.NumberWidth, texts, t::kBefore) + kGap;
        l.After = x;
        x += Wider(l.NumberWidth, texts, t::kAfter) + kGap;
        l.Bits = x;
        x += Wider(kBitsWidth, texts, t::kBits) + kGap;
        l.PlayerLeft = x;
        x += Wider(l.NumberWidth, texts, t::kExpected) + kColumnGap;
        l.Mark = x;
        x += kMark + kGap + kGap;
        l.Choice = x;
        x += Wider(l.CodeWidth, texts, t::kChoice) + kGap;
        l.CoachLeft = x;
        x += Wider(l.NumberWidth, texts, t::kExpected);
        return x;
    };
    if (single() <= kRight) {
        // Lines start at 212, 222 and so on to 442: 230 / 10 + 1 = 24 rows.
        l.RowsPerPage = (kRowsBottom - kRowsTop) / l.RowHeight + 1;
        return l;
    }
    // The coach's choice under the attempt, its expectation under the count
    // before and the player's under the count after.
    l.TwoLines = true;
    l.RowHeight = 2 * kLineHeight;
    int32_t x = kLeft;
    l.Nr = x;
    x += 2 * kAdvance + kGap;
    // From here on two fields share one x, since the player's and the coach's entries stand under
    // each other. PutRow then moves only the y for the second line.
    l.Code = l.Choice = x;
    x += Wider(l.CodeWidth, texts, t::kCoachsChoice) + kGap;
    l.Rating = x;
    x += Wider(rating, texts, t::kRating) + kGap;
    l.Before = l.CoachLeft = x;
    // This column carries two headings, one per heading line, so it must fit the wider of them as
    // well as the numbers.
    x += std::max(Wider(l.NumberWidth, texts, t::kCodesBefore), Wider(0, texts, t::kCoachExpects)) + kGap;
    l.After = l.PlayerLeft = x;
    x += std::max(Wider(l.NumberWidth, texts, t::kCodesAfter), Wider(0, texts, t::kYouExpect)) + kGap;
    l.Bits = x;
    x += Wider(kBitsWidth, texts, t::kBits) + kColumnGap;
    l.Mark = x;
    // A row's second line must also start by kRowsBottom, so one line height comes off first: 220
    // / 20 + 1 = 12 rows, the last at 432 with its second line at 442.
    l.RowsPerPage = (kRowsBottom - kLineHeight - kRowsTop) / l.RowHeight + 1;
    return l;
}

// A code as small balls; a 3D square column by column, front first.
void PutCode(GlyphQueue& q, const Layout& l, int32_t left, int32_t y, const int16_t* cells) {
    std::array<char, kRatingCells> balls{};
    if (!l.Is3D) {
        // The colour number is used directly as the glyph index, so the balls in the marks font
        // must stand in the order of the colour numbers.
        for (int32_t c = 0; c < l.Cells; ++c) balls[static_cast<size_t>(c)] = sheets::MarkByte(cells[c]);
        Put(q, left, y - 1, {balls.data(), static_cast<size_t>(l.Cells)}, kFontMarks);
        return;
    }
    for (int32_t d = 0; d < l.Side; ++d) {
        // Cells are stored height by height, front to back, so a column takes every Side-th cell.
        // In a square of side 3 the column d = 1 is made of the cells 1, 4 and 7, counted from 0.
        for (int32_t h = 0; h < l.Side; ++h) balls[static_cast<size_t>(h)] = sheets::MarkByte(cells[l.Side * h + d]);
        Put(q, left + d * (l.Side * kMark + kColumnGap), y - 1, {balls.data(), static_cast<size_t>(l.Side)},
            kFontMarks);
    }
}

// A count: exact, or a lower bound after its sign.
void PutCount(GlyphQueue& q, int32_t left, int32_t width, int32_t y, const ReviewCount& c) {
    TextLine<24> line;
    line << c.Value;
    const int32_t right = left + width;
    // Colour carries the same message as the sign: bright green for an exact count, dark green for
    // a bound.
    PutRight(q, right, y, line.View(), c.Exact ? kFontGreen : kFontDarkGreen);
    // The sign stands one advance before the first digit, wherever that falls: with right = 200
    // and a five-digit count the digits begin at 160 and the sign at 152. NumberWidth includes
    // room for it.
    if (!c.Exact)
        PutMark(q, right - static_cast<int32_t>(line.Size()) * kAdvance - kAdvance, y, sheets::kMarkAtLeast, false);
}

// A figure with `decimals` (0: as a whole number; -1: by its size), after
// its sign when it is an estimate; "-" when it could not be had.
void PutFigure(GlyphQueue& q, int32_t left, int32_t width, int32_t y, const ReviewFigure& f, int decimals) {
    const int32_t right = left + width;
    if (f.Kind == Sureness::Unknown) {
        PutRight(q, right, y, "-", kFontDarkGreen);
        return;
    }
    TextLine<32> line;
    // Small figures need their decimals and large ones need the room: 3.5 gets two decimals, 42.3
    // one and 250.4 none. This has to come before the test for 0, because it can itself choose 0.
    if (decimals < 0) decimals = f.Value < 10 ? 2 : f.Value < 100 ? 1 : 0;
    if (decimals == 0) {
        line << static_cast<uint64_t>(std::llround(f.Value));
    } else {
        line.Fixed(f.Value, decimals);
    }
    const bool exact = f.Kind == Sureness::Exact;
    PutRight(q, right, y, line.View(), exact ? kFontGreen : kFontDarkGreen);
    if (!exact)
        PutMark(q, right - static_cast<int32_t>(line.Size()) * kAdvance - kAdvance, y, sheets::kMarkAbout, false);
}

// Writes gold, silver and bronze in that order and stops after l.Metals, so a board with two
// metals shows no bronze column. Each count is aligned to the right end of its metal's share of
// the column.
void PutRating(GlyphQueue& q, const Layout& l, int32_t y, const Rules& r, int32_t j) {
    const int glyphs[3] = {sheets::kMarkGold, sheets::kMarkSilver, sheets::kMarkBronze};
    const int32_t counts[3] = {r.GoldCount[static_cast<size_t>(j)], r.SilverCount[static_cast<size_t>(j)],
                               r.BronzeCount[static_cast<size_t>(j)]};
    for (int32_t i = 0; i < l.Metals; ++i) {
        const int32_t left = l.Rating + i * kMetalWidth;
        PutMark(q, left, y, glyphs[i]);
        TextLine<4> n;
        n << counts[i];
        PutRight(q, left + kMetalWidth, y, n.View(), kFontGreen);
    }
}

// The two heading lines mean different things in the two layouts. On one line they are group
// titles over column names; on two lines the upper names the entries of a row's first line and the
// lower those of its second, at the same x.
void Headings(GlyphQueue& q, const Layout& l, const Catalogue& texts) {
    if (!l.TwoLines) {
        Put(q, l.Nr, kGroupY, Tr(texts, t::kYourGame), kFontPlain);
        Put(q, l.Before, kGroupY, Tr(texts, t::kPossible), kFontPlain);
        Put(q, l.Choice, kGroupY, Tr(texts, t::kTheCoach), kFontPlain);
        const std::pair<int32_t, const char*> heads[] = {
            {l.Nr, t::kNumber},           {l.Code, t::kAttempt},  {l.Rating, t::kRating},
            {l.Before, t::kBefore},       {l.After, t::kAfter},   {l.Bits, t::kBits},
            {l.PlayerLeft, t::kExpected}, {l.Choice, t::kChoice}, {l.CoachLeft, t::kExpected}};
        for (const auto& [x, text] : heads) Put(q, x, kHeadY, Tr(texts, text), kFontDarkGreen);
        return;
    }
    const std::pair<int32_t, const char*> first[] = {{l.Nr, t::kNumber},        {l.Code, t::kAttempt},
                                                     {l.Rating, t::kRating},    {l.Before, t::kCodesBefore},
                                                     {l.After, t::kCodesAfter}, {l.Bits, t::kBits}};
    for (const auto& [x, text] : first) Put(q, x, kGroupY, Tr(texts, text), kFontDarkGreen);
    const std::pair<int32_t, const char*> second[] = {
        {l.Choice, t::kCoachsChoice}, {l.CoachLeft, t::kCoachExpects}, {l.PlayerLeft, t::kYouExpect}};
    for (const auto& [x, text] : second) Put(q, x, kHeadY, Tr(texts, text), kFontDarkGreen);
}

// Draws attempt j with its first line at y. The number, code and rating come from the game itself
// and show at once; the coach's findings show only when j has been worked out, with dots until
// then.
void PutRow(GlyphQueue& q, const Layout& l, int32_t y, const Rules& r, int32_t j, const ReviewRows& rows) {
    TextLine<4> nr;
    nr << j;
    const bool done = j <= rows.Done;
    // Taken before it is known to be filled in, so its fields may be read only when `done` holds;
    // the colour choice below tests `done` first for that reason.
    const ReviewRow& row = rows.Rows[static_cast<size_t>(j)];
    PutRight(q, l.Nr + 2 * kAdvance, y, nr.View(), done && row.CouldNotBe ? kFontPlain : kFontDarkGreen);
    // Row and cell indices of CellColour both start at 1, while PutCode counts cells from 0, so it
    // is given the address of cell 1.
    PutCode(q, l, l.Code, y, &r.CellColour[static_cast<size_t>(j)][1]);
    PutRating(q, l, y, r, j);
    // In the one-line layout both lines are the same y, so the rest of the method needs no second
    // case.
    const int32_t second = l.TwoLines ? y + kLineHeight : y;
    if (!done) {
        // Still being worked out.
        for (const int32_t x : {l.Before, l.After, l.Bits})
            PutRight(q, x + (x == l.Bits ? kBitsWidth : l.NumberWidth), y, "...", kFontDarkGreen);
        for (const int32_t x : {l.PlayerLeft, l.CoachLeft})
            PutRight(q, x + l.NumberWidth, second, "...", kFontDarkGreen);
        return;
    }
    PutCount(q, l.Before, l.NumberWidth, y, row.Before);
    PutCount(q, l.After, l.NumberWidth, y, row.After);
    PutFigure(q, l.Bits, kBitsWidth, y, row.Bits, 2);
    if (row.CouldNotBe) PutMark(q, l.Mark, y, sheets::kMarkCouldNotWin);
    // The player's expectation stands on the second line beside the coach's, not with the player's
    // counts, so that the two figures can be compared.
    PutFigure(q, l.PlayerLeft, l.NumberWidth, second, row.PlayerLeft, -1);
    if (row.HasChoice) {
        PutCode(q, l, l.Choice, second, row.Choice.data());
    } else {
        Put(q, l.Choice, second, "-", kFontDarkGreen);
    }
    PutFigure(q, l.CoachLeft, l.NumberWidth, second, row.CoachLeft, -1);
}

// The chart: the player's codes after each attempt and what the coach's
// choice would have left there on average, against a logarithmic scale from
// one code at the bottom to every code of the board at the top.
void Chart(GlyphQueue& q, const ReviewRows& rows, uint64_t codes, const Catalogue& texts) {
    // A game given up without an attempt has Size 0; at least 1 keeps xOf from dividing by zero.
    const int32_t attempts = std::max(1, rows.Size);
    // The height of the scale in powers of ten. A board with a single code would give log10(1) = 0
    // and yOf would divide by it, hence the minimum of 2.
    const double top = std::log10(static_cast<double>(std::max<uint64_t>(codes, 2)));
    // Attempt 0, the state before the first move, stands at the left edge. With 6 attempts each
    // step is 47 pixels, so attempt 1 is at x 313.
    const auto xOf = [&](int32_t k) { return kPlotLeft + (kPlotRight - kPlotLeft) * k / attempts; };
    const auto yOf = [&](double v) {
        // Anything below one code, zero included, is put on the bottom line, as a logarithm would
        // go below the plot. With 10000 codes in all, a value of 100 has a share of 2 / 4 and
        // stands at 160 - 24 = 136.
        const double share = std::log10(std::max(v, 1.0)) / top;
        return static_cast<int32_t>(std::lround(kPlotBottom - share * (kPlotBottom - kPlotTop)));
    };
    // The axes, and a tick for every power of ten that leaves room.
    for (int32_t y = kPlotTop - 2; y <= kPlotBottom + 4; y += 3) PutPoint(q, kPlotLeft - 8, y, sheets::kMarkAxis);
    for (int32_t x = kPlotLeft - 8; x <= kPlotRight + 4; x += 3) PutPoint(q, x, kPlotBottom + 4, sheets::kMarkAxis);
    const int32_t powers = static_cast<int32_t>(top);
    // Thins the ticks on tall scales: 4 powers on 48 pixels give 24 / 48 = 0, raised to 1, so each
    // gets a tick; 16 powers give 2, so every second one does. The minimum of 1 also keeps the
    // loop below from standing still.
    const int32_t every = std::max<int32_t>(1, 6 * powers / std::max<int32_t>(1, kPlotBottom - kPlotTop));
    for (int32_t p = every; p <= powers; p += every)
        PutPoint(q, kPlotLeft - 10, yOf(std::pow(10.0, p)), sheets::kMarkAxis);
    for (int32_t k = 1; k <= attempts; ++k) PutPoint(q, xOf(k), kPlotBottom + 6, sheets::kMarkAxis);

    // Dots a line at about `step` pixels along its longer direction, leaving out both ends, where
    // the point marks go. From x 266 to 313 with step 3, n is 15 and 14 dots are drawn. When the
    // ends are close n is 0 or 1 and the loop body, with its division by n, does not run.
    const auto trace = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t step, int glyph) {
        const int32_t n = std::max(std::abs(x1 - x0), std::abs(y1 - y0)) / step;
        for (int32_t i = 1; i < n; ++i) PutPoint(q, x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n, glyph);
    };
    // The coach's line under the player's, so that the player's stays whole where they meet.
    int32_t cx = xOf(0), cy = yOf(static_cast<double>(codes));
    for (int32_t k = 1; k <= rows.Done; ++k) {
        const ReviewFigure& f = rows.Rows[static_cast<size_t>(k)].CoachLeft;
        // An unknown figure leaves cx and cy alone, so the next known one is joined straight to
        // the last known one instead of breaking the line.
        if (f.Kind == Sureness::Unknown) continue;
        const int32_t x = xOf(k), y = yOf(f.Value);
        trace(cx, cy, x, y, 3, sheets::kMarkCoachTrace);
        cx = x;
        cy = y;
    }
    // Both lines start from the same place, all codes of the board at attempt 0, since nothing has
    // been ruled out there.
    int32_t px = xOf(0), py = yOf(static_cast<double>(codes));
    for (int32_t k = 1; k <= rows.Done; ++k) {
        const ReviewCount& c = rows.Rows[static_cast<size_t>(k)].After;
        const int32_t x = xOf(k), y = yOf(static_cast<double>(c.Value));
        trace(px, py, x, y, 2, sheets::kMarkPlayerTrace);
        px = x;
        py = y;
    }
    // The points come after both lines so that no dot of a line lies over them, the player's after
    // the coach's. The point at attempt 0 is drawn even while no row is done.
    for (int32_t k = 1; k <= rows.Done; ++k) {
        const ReviewFigure& f = rows.Rows[static_cast<size_t>(k)].CoachLeft;
        if (f.Kind != Sureness::Unknown) PutPoint(q, xOf(k), yOf(f.Value), sheets::kMarkCoachPoint);
    }
    PutPoint(q, xOf(0), yOf(static_cast<double>(codes)), sheets::kMarkPlayerPoint);
    for (int32_t k = 1; k <= rows.Done; ++k) {
        const ReviewCount& c = rows.Rows[static_cast<size_t>(k)].After;
        // A count that is only a lower bound gets a mark of its own, since the true value may lie
        // higher on the scale.
        PutPoint(q, xOf(k), yOf(static_cast<double>(c.Value)),
                 c.Exact ? sheets::kMarkPlayerPoint : sheets::kMarkBoundPoint);
    }

    // The legend: the two marks with their names, then the scale.
    const std::string_view you = Tr(texts, t::kYou), coach = Tr(texts, coach_texts::kHeading),
                           scale = Tr(texts, t::kScale);
    // The sum of what is placed below: two marks with 4 pixels after each, three texts and two
    // gaps of 16. A change to the steps of x has to be made here too, or the legend is no longer
    // centred.
    const int32_t width =
        2 * (kMark + 4) + static_cast<int32_t>(you.size() + coach.size() + scale.size()) * kAdvance + 2 * 16;
    int32_t x = kBoxMiddle - width / 2;
    PutMark(q, x, kLegendY, sheets::kMarkPlayerPoint);
    x += kMark + 4;
    Put(q, x, kLegendY, you, kFontGreen);
    x += static_cast<int32_t>(you.size()) * kAdvance + 16;
    PutMark(q, x, kLegendY, sheets::kMarkCoachPoint);
    x += kMark + 4;
    Put(q, x, kLegendY, coach, kFontGreen);
    x += static_cast<int32_t>(coach.size()) * kAdvance + 16;
    Put(q, x, kLegendY, scale, kFontDarkGreen);
}

void Title(GlyphQueue& q, const Rules& r, const Catalogue& texts) {
    const int32_t attempts = RatedAttempts(r);
    TextLine<64> line;
    // The patterns with %d are worded for several attempts, so 0 and 1 have sentences of their own
    // where the ending can need them.
    switch (EndOf(r)) {
        case GameEnd::Won:
            if (attempts == 1) {
                line << Tr(texts, t::kWonInOne);
            } else {
                line.Format(Tr(texts, t::kWon), {attempts});
            }
            break;
        case GameEnd::Lost: line.Format(Tr(texts, t::kLost), {attempts}); break;
        case GameEnd::GivenUp:
            if (attempts == 0) {
                line << Tr(texts, t::kGivenUpAtOnce);
            } else if (attempts == 1) {
                line << Tr(texts, t::kGivenUpAfterOne);
            } else {
                line.Format(Tr(texts, t::kGivenUp), {attempts});
            }
            break;
    }
    PutCentred(q, kBoxMiddle, kTitleY, line.View(), kFontPlain);
}

// `pattern` with each "%s" in turn replaced by the next of `parts`.
template <size_t N>
void Fill(TextLine<N>& line, std::string_view pattern, std::initializer_list<std::string_view> parts) {
    // Copies the pattern once from left to right. A part is not searched for "%s" again, a "%s"
    // with no part left is copied as it stands, and surplus parts are dropped.
    auto next = parts.begin();
    for (size_t at = 0; at < pattern.size(); ++at) {
        if (pattern.compare(at, 2, "%s") == 0 && next != parts.end()) {
            line << *next++;
            // Steps onto the 's'; the loop's own step then passes it.
            ++at;
        } else {
            line << pattern[at];
        }
    }
}

// Gives "-" for an unknown figure, otherwise two decimals, with the word for "about" in front when
// it is not exact.
TextLine<16> BitsText(const ReviewFigure& f, const Catalogue& texts) {
    TextLine<16> s;
    if (f.Kind == Sureness::Unknown) return s << "-";
    if (f.Kind != Sureness::Exact) s << Tr(texts, t::kAbout);
    s.Fixed(f.Value, 2);
    return s;
}

void Summary(GlyphQueue& q, const ReviewRows& rows, const Catalogue& texts) {
    // The totals wait until each row is done, as a part of the rows would give averages that
    // change from tick to tick.
    if (rows.Done < rows.Size) {
        Put(q, kLeft, kSummaryY, Tr(texts, coach_texts::kThinking), kFontDarkGreen);
    } else {
        // Rows are numbered from 1, so the span starts at index 1 and holds Done rows. It is empty
        // for a game given up without an attempt.
        const ReviewSummary s = SummaryOf({&rows.Rows[1], static_cast<size_t>(rows.Done)});
        TextLine<112> first;
        if (s.CouldNotBe == 0) {
            first << Tr(texts, t::kAllCouldWin);
        } else if (s.CouldNotBe == 1) {
            first.Format(Tr(texts, t::kOneCouldNotWin), {s.Rows});
        } else {
            first.Format(Tr(texts, t::kCouldNotWin), {s.CouldNotBe, s.Rows});
        }
        if (s.CouldNotBe > 0) PutMark(q, kLeft, kSummaryY, sheets::kMarkCouldNotWin);
        Put(q, kLeft + kMark + 4, kSummaryY, first.View(), kFontGreen);
        TextLine<112> second;
        // The two texts are temporaries that live until this call ends, which is long enough
        // because Fill writes them into `second` at once. Views of them must not be kept beyond
        // this statement.
        Fill(second, Tr(texts, t::kInformation),
             {BitsText(s.PlayerBits, texts).View(), BitsText(s.CoachBits, texts).View()});
        Put(q, kLeft + kMark + 4, kSummaryY + kLineHeight, second.View(), kFontGreen);
    }
    // What the columns and signs mean.
    int32_t x = kLeft + kMark + 4;
    const std::string_view expected = Tr(texts, t::kExpectedMeans), atLeast = Tr(texts, t::kAtLeast),
                           estimated = Tr(texts, t::kEstimated);
    Put(q, x, kLegendLineY, expected, kFontDarkGreen);
    // Each step of x follows the length of the translated text, so the signs keep their distance
    // in every language.
    x += static_cast<int32_t>(expected.size()) * kAdvance + 16;
    PutMark(q, x, kLegendLineY, sheets::kMarkAtLeast, false);
    Put(q, x + kMark + 2, kLegendLineY, atLeast, kFontDarkGreen);
    x += kMark + 2 + static_cast<int32_t>(atLeast.size()) * kAdvance + 16;
    PutMark(q, x, kLegendLineY, sheets::kMarkAbout, false);
    Put(q, x + kMark + 2, kLegendLineY, estimated, kFontDarkGreen);
}

// The page's arrows, when the rows take more than one page: where they stand
// and the step each makes.
struct Arrow {
    int32_t Left;
    char Text;
    // kPageBack or kPageOn. PageTurner tells the direction by the sign, so the step back has to be
    // negative.
    int32_t Step;
};

int32_t Pages(const ReviewRows& rows, const Layout& l) {
    // Rounds up: 25 rows at 24 a page are (25 + 23) / 24 = 2 pages, 24 rows are 1. No rows still
    // count as one page, which keeps the clamp in TurnTo valid.
    return std::max(1, (rows.Size + l.RowsPerPage - 1) / l.RowsPerPage);
}

// Turns FirstRow into a page, applies the step, clamps and turns it back, so FirstRow ends on the
// first row of a page. A step of 0 does only that, which matters when the layout changes: FirstRow
// 13 becomes 1 when a page grows from 12 rows to 24.
void TurnTo(ReviewState& review, const Layout& l, int32_t step) {
    const int32_t pages = Pages(review.Rows, l);
    int32_t page = (review.FirstRow - 1) / l.RowsPerPage;
    switch (step) {
        case kPageBack: --page; break;
        case kPageOn: ++page; break;
        case kPageFirst: page = 0; break;
        case kPageLast: page = pages - 1; break;
        default: break;
    }
    page = std::clamp(page, 0, pages - 1);
    review.FirstRow = page * l.RowsPerPage + 1;
}

// Shows the page number and both arrows and takes clicks on them. It runs after the rows have been
// queued, so a click changes FirstRow for the next tick, while the number shown here still fits
// the rows on screen.
void PageTurner(const TickInput& input, ReviewState& review, const Layout& l, const Catalogue& texts, GlyphQueue& q) {
    const int32_t pages = Pages(review.Rows, l);
    if (pages <= 1) return;
    const int32_t page = (review.FirstRow - 1) / l.RowsPerPage + 1;
    TextLine<24> line;
    line.Format(Tr(texts, t::kPage), {page, pages});
    // Each arrow is a blank, its sign and a blank, three advances wide, so the pair takes 48
    // pixels and the arrows begin at 744 and 768.
    const int32_t arrows = 2 * 3 * kAdvance;
    const int32_t left = kRight - arrows - static_cast<int32_t>(line.Size()) * kAdvance - kGap;
    Put(q, left, kSummaryY, line.View(), kFontGreen);
    const Arrow both[] = {{kRight - arrows, '<', kPageBack}, {kRight - 3 * kAdvance, '>', kPageOn}};
    for (const Arrow& a : both) {
        // The box covers all three characters and reaches slightly above and below the letters,
        // which makes a single small sign easier to hit. Subtracting 0.0 makes the edge a double
        // like the other three.
        const bool over = StrictlyInside({a.Left - 0.0, kSummaryY - 2.0, a.Left + 3.0 * kAdvance, kSummaryY + 9.0},
                                         input.MouseX, input.MouseY);
        // Read from `page` as it was before any click, so both arrows are judged by the page now
        // shown. An arrow at its end is dimmed and ignores clicks.
        const bool can = a.Step < 0 ? page > 1 : page < pages;
        if (over && can && input.ClickPending) TurnTo(review, l, a.Step);
        const char text[3] = {' ', a.Text, ' '};
        Put(q, a.Left, kSummaryY, {text, 3}, !can ? kFontDim : over ? kFontPlain : kFontGreen);
    }
}

}  // namespace

// Cancels the worker before clearing its results. Codes keeps its old value; ReviewPage sets it
// again together with Serial before using it.
void ForgetReview(ReviewState& review) {
    if (review.Worker) review.Worker->Cancel();
    review.Serial = 0;
    review.FirstRow = 1;
    review.Rows = ReviewRows{};
}

// Packs the board and the rated attempts for the coach, shifting the cells from indices that start
// at 1 to ones that start at 0. Attempts beyond kCoachAttempts are left out, so the review's Size
// can be smaller than the number of attempts in the title.
CoachRequest ReviewRequestOf(const Rules& r, uint32_t ticket) {
    CoachRequest q;
    q.Ticket = ticket;
    q.Board = BoardOfMode(r.Mode, r.BoardRepeatLimit);
    const int32_t cells = CellsOf(r);
    const int32_t rated = std::min(RatedAttempts(r), kCoachAttempts);
    for (int32_t j = 1; j <= rated; ++j) {
        std::array<int16_t, kRatingCells> code{};
        for (int32_t c = 1; c <= cells; ++c)
            code[static_cast<size_t>(c - 1)] = r.CellColour[static_cast<size_t>(j)][static_cast<size_t>(c)];
        AddAttempt(q, {code.data(), static_cast<size_t>(cells)},
                   RatingCounts{r.GoldCount[static_cast<size_t>(j)], r.SilverCount[static_cast<size_t>(j)],
                                r.BronzeCount[static_cast<size_t>(j)]});
    }
    return q;
}

// Runs once a tick: starts a review when the kept game is a new one, collects finished rows,
// applies page commands, then queues the whole page from what is known so far. Nothing is drawn
// until a game has been kept.
void ReviewPage(const TickInput& input, const Commands& commands, const KeptGame& game, bool lockstep,
                ReviewState& review, const Catalogue& texts, GlyphQueue& glyphs) {
    if (!game.Kept) return;
    const Rules& r = game.Game;
    // The serial number tells one kept game from the next, so returning to the page with the same
    // game keeps the rows already worked out.
    if (review.Serial != game.Serial) {
        // A game not reviewed yet: the coach starts on it.
        ForgetReview(review);
        review.Serial = game.Serial;
        // Kept in the state because the layout and the chart need it on each tick, long after the
        // request was built.
        review.Codes = CodesWithinLimit(BoardOfMode(r.Mode, r.BoardRepeatLimit));
        const CoachRequest request = ReviewRequestOf(r, game.Serial);
        review.Rows.Ticket = game.Serial;
        // Set before any answer arrives, so the page count is right at once and the table can show
        // its rows with dots.
        review.Rows.Size = request.Rated;
        if (lockstep || !review.Worker) {
            // Works out all rows within this tick, for lockstep runs and when there is no worker
            // thread.
            ReviewNow(request, {}, review.Rows);
        } else {
            review.Worker->Post(request);
        }
    }
    if (review.Worker && !lockstep) {
        ReviewRows fresh;
        // The copy is made only when the worker has more.
        fresh.Ticket = review.Rows.Ticket;
        fresh.Done = review.Rows.Done;
        fresh.Size = review.Rows.Size;
        // The request's ticket is the game's serial number, so rows that belong to an earlier game
        // are dropped here.
        if (review.Worker->Poll(fresh) && fresh.Ticket == review.Serial) review.Rows = fresh;
    }

    const Layout l = LayoutOf(r, review.Codes, texts);
    // Page commands come before the drawing, so unlike a click on an arrow they show in the same
    // tick.
    for (const Command& c : commands)
        if (c.Kind == CommandKind::TurnPage) TurnTo(review, l, c.Value);
    TurnTo(review, l, 0);  // within the pages

    Title(glyphs, r, texts);
    Chart(glyphs, review.Rows, review.Codes, texts);
    Headings(glyphs, l, texts);
    // The last page may be short: with 30 rows and 24 a page, FirstRow 25 gives min(30, 48) = 30.
    const int32_t last = std::min(review.Rows.Size, review.FirstRow + l.RowsPerPage - 1);
    for (int32_t j = review.FirstRow; j <= last; ++j)
        PutRow(glyphs, l, kRowsTop + (j - review.FirstRow) * l.RowHeight, r, j, review.Rows);
    Summary(glyphs, review.Rows, texts);
    PageTurner(input, review, l, texts, glyphs);
}

}  // namespace orbitex
