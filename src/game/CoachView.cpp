// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/CoachView.h"

#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

#include "coach/Coach.h"
#include "coach/CoachTexts.h"
#include "game/BoardMoves.h"
#include "rules/Modes.h"
#include "text/TextLine.h"

namespace orbitex {

namespace {

// The heading box, centred on x 400. A 3D board's box holds the attempt
// chooser down to y 157 and "SPIEL LÄUFT" at 170: the coach has the line
// between. A 2D board's box is free from y 100 on.
constexpr int16_t kCentreX = 400;
constexpr int16_t k3DLineY = 160;
constexpr int16_t kHeadingY = 100, kCountY = 116, kWordsY = 135, kHowToAskY = 152, kMiddleY = 125;
// The question before the coach acts: in 3D where the attempt chooser's
// heading stands (it leaves its place meanwhile), over its numbers.
constexpr int16_t kQuestion2DY[3] = {108, 120, 136};
constexpr int16_t kQuestion3DY[3] = {100, 112, 124};

// The question's words: what it costs, and what to press to go on. The
// fonts have no apostrophe.
namespace question_texts {
constexpr const char* kHintCosts = N_("EIN TIPP NIMMT DEM SPIEL DIE CHANCE");
constexpr const char* kCoachCosts = N_("DER TRAINER NIMMT DEM SPIEL DIE CHANCE");
constexpr const char* kCostsPlace = N_("AUF EINEN LOWSCORE-PLATZ:");
constexpr const char* kHintAgain = N_("H ODER <TIPP> NOCHMAL");
constexpr const char* kCoachAgain = N_("STRG+T ODER <TRAINER> NOCHMAL");
}  // namespace question_texts
constexpr int16_t kSmallAdvance = 8, kLargeAdvance = 15;
// The coach's thread answers a small board in the tick after the rating; for
// so short a wait the last count stays (or, at first, nothing shows), so the
// box does not flicker. A longer wait says that the coach is thinking.
constexpr int32_t kQuietWaitTicks = 8;

// A line of text built on the stack, so that a tick never allocates.
using Line = TextLine<48>;

void Show(PageOutput& out, int16_t y, std::string_view text, int16_t font) {
    // The first character stands one advance right of X.
    const int32_t advance = font == kFontLargeGreen ? kLargeAdvance : kSmallAdvance;
    const auto x = static_cast<int16_t>(kCentreX - advance - advance * static_cast<int32_t>(text.size()) / 2);
    QueueText(out.Glyphs, x, y, text, font);
}

CoachRequest RequestOf(const Rules& r, int32_t rated, uint32_t ticket) {
    CoachRequest q;
    q.Ticket = ticket;
    q.Board = BoardOfMode(r.Mode, r.BoardRepeatLimit);
    const int32_t cells = CellsOf(r);
    for (int32_t j = 1; j <= rated; ++j) {
        std::array<int16_t, kRatingCells> code{};
        for (int32_t c = 1; c <= cells; ++c) code[static_cast<size_t>(c - 1)] = r.CellColour[j][c];
        AddAttempt(q, {code.data(), static_cast<size_t>(cells)},
                   RatingCounts{r.GoldCount[j], r.SilverCount[j], r.BronzeCount[j]});
    }
    return q;
}

// The suggestion goes into the empty holes of the current attempt but the
// last; that one's colour is picked on the palette.
void Place(const CoachCode& suggestion, Rules& r, BoardState& b, PageOutput& out) {
    const int32_t a = r.CurrentAttempt;
    const int32_t cells = CellsOf(r);
    int32_t last = 0;
    for (int32_t c = 1; c <= cells; ++c)
        if (r.CellColour[a][c] == kEmptyHole) last = c;
    if (last == 0) return;
    bool placed = false;
    for (int32_t c = 1; c < last; ++c)
        if (r.CellColour[a][c] == kEmptyHole) placed |= PlaceInHole(r, b, c, suggestion[static_cast<size_t>(c - 1)]);
    if (placed) RaiseCue(out.Cues, sheets::kCuePlaced);
    // The keys go on at that hole: Return places the colour picked for it.
    b.FocusHole = static_cast<int16_t>(last);
    const int16_t colour = suggestion[static_cast<size_t>(last - 1)];
    const int32_t swatches = SwatchCount(ModeOf(r.Mode));
    for (int32_t i = 1; i <= swatches; ++i) {
        if (b.SwatchColour[i] != colour) continue;
        b.SelectedColour = colour;
        b.SelectedSwatch = i;
    }
}

void ShowCount(const CoachAnswer& a, bool is3D, const Catalogue& texts, PageOutput& out) {
    namespace t = coach_texts;
    Line line;
    if (is3D) {
        if (a.Exact && a.Count == 1) {
            line << Tr(texts, t::kOneLeft);
        } else if (a.Exact) {
            line.Format(Tr(texts, t::kExactLine), {static_cast<int64_t>(a.Count)});
        } else {
            line.Format(Tr(texts, t::kBoundLine), {static_cast<int64_t>(RoundBelow(a.Count))});
        }
        Show(out, k3DLineY, line.View(), kFontGreen);
        return;
    }
    if (a.Exact) {
        line << a.Count;
    } else {
        line.Format(Tr(texts, t::kBoundCount), {static_cast<int64_t>(RoundBelow(a.Count))});
    }
    Show(out, kCountY, line.View(), kFontLargeGreen);
    Show(out, kWordsY, Tr(texts, a.Exact && a.Count == 1 ? t::kOneCodeLeft : t::kCodesLeft), kFontDarkGreen);
    Show(out, kHowToAskY, Tr(texts, t::kHowToAsk), kFontDarkGreen);
}

}  // namespace

void ResetCoach(CoachState& coach) {
    if (coach.Worker) coach.Worker->Cancel();
    coach.Coached = false;
    coach.Question = kNoQuestion;
    coach.SuggestionFor = 0;
    coach.Posted = -1;
    coach.HasAnswer = false;
    coach.Answered = false;
    coach.WaitedTicks = 0;
}

bool HintWouldAct(const Rules& r, const BoardState& board, const CoachState& coach) {
    if (!r.GameRunning || r.GameOver) return false;
    if (coach.SuggestionFor == r.CurrentAttempt) return false;  // one is on its way
    if (!coach.Coached || !coach.HasAnswer || coach.Posted != r.CurrentAttempt - 1) return true;
    if (!coach.Answer.HasSuggestion) return false;
    const int32_t cells = CellsOf(r);
    int32_t last = 0;
    for (int32_t c = 1; c <= cells; ++c)
        if (r.CellColour[r.CurrentAttempt][c] == kEmptyHole) last = c;
    if (last == 0) return false;
    for (int32_t c = 1; c < last; ++c)
        if (r.CellColour[r.CurrentAttempt][c] == kEmptyHole) return true;  // it would fill this one
    // It would pick the last one's colour.
    return board.SelectedColour != coach.Answer.Suggestion[static_cast<size_t>(last - 1)];
}

void CoachView(const TickInput& input, bool coachOn, bool dialogOpen, Rules& rules, BoardState& board, CoachState& coach,
               const Catalogue& texts, PageOutput& out) {
    const Rules& r = rules;
    if (!r.GameRunning) return;
    const bool is3D = ModeOf(r.Mode).Is3D;
    if (coach.Question != kNoQuestion && !r.GameOver) {
        namespace t = question_texts;
        const bool hint = coach.Question == kAskHint;
        const int16_t* ys = is3D ? kQuestion3DY : kQuestion2DY;
        Show(out, ys[0], Tr(texts, hint ? t::kHintCosts : t::kCoachCosts), kFontPlain);
        Show(out, ys[1], Tr(texts, t::kCostsPlace), kFontPlain);
        Show(out, ys[2], Tr(texts, hint ? t::kHintAgain : t::kCoachAgain), kFontGreen);
        return;
    }
    if (r.GameOver) {
        // The big verdict is hidden under the dialog, and so is this.
        if (coach.Coached && r.GameWon && !dialogOpen)
            Show(out, is3D ? k3DLineY : kMiddleY, Tr(texts, coach_texts::kNoEntry), kFontGreen);
        return;
    }
    if (!coachOn) return;
    if (!is3D) Show(out, kHeadingY, Tr(texts, coach_texts::kHeading), kFontGreen);

    const int32_t rated = r.CurrentAttempt - 1;
    if (rated != coach.Posted) {
        coach.Posted = rated;
        coach.HasAnswer = false;
        coach.WaitedTicks = 0;
        ++coach.Ticket;
        const CoachRequest request = RequestOf(r, rated, coach.Ticket);
        if (coach.Lockstep || !coach.Worker) {
            coach.Answer = Analyse(request);
            coach.HasAnswer = coach.Answered = true;
        } else {
            coach.Worker->Post(request);
        }
    }
    // A count that was a lower bound may come again, counted further.
    if ((!coach.HasAnswer || !coach.Answer.Exact) && coach.Worker) {
        CoachAnswer answer;
        if (coach.Worker->Poll(answer) && answer.Ticket == coach.Ticket && !answer.Stopped) {
            coach.Answer = answer;
            coach.HasAnswer = coach.Answered = true;
        }
    }

    if (!coach.HasAnswer) {
        if (coach.SuggestionFor != r.CurrentAttempt) coach.SuggestionFor = 0;
        if (++coach.WaitedTicks > kQuietWaitTicks) {
            Show(out, is3D ? k3DLineY : kMiddleY, Tr(texts, coach_texts::kThinking), kFontDarkGreen);
        } else if (coach.Answered) {
            ShowCount(coach.Answer, is3D, texts, out);
        }
        return;
    }
    // A suggestion comes too late for an attempt the player has finished alone.
    if (coach.SuggestionFor != r.CurrentAttempt) coach.SuggestionFor = 0;
    if (coach.SuggestionFor != 0 && !input.LeftDown) {
        if (coach.Answer.HasSuggestion) Place(coach.Answer.Suggestion, rules, board, out);
        coach.SuggestionFor = 0;
    }
    ShowCount(coach.Answer, is3D, texts, out);
}

}  // namespace orbitex
