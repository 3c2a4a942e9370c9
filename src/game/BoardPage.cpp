// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/BoardPage.h"

#include "game/AttemptNavigator.h"
#include "game/BoardMoves.h"
#include "rules/Modes.h"
#include "scene/HitBox.h"
#include "text/DecimalText.h"

namespace orbitex {

namespace {

// Only the inner part of a swatch picks its colour, so a sweep that grazes the
// palette's edge does not pick by accident.
constexpr double kSwatchHitScale = 0.8;
// Deeper 3D cells are drawn smaller and hit smaller, by slice 1..4.
constexpr double kSliceHitScale[6] = {1.0, 1.0, 0.9, 0.8, 0.7, 1.0};

struct BoardShape {
    const ModeInfo* Mode;
    int32_t Cells;
    int32_t Swatches;
    int32_t Balls;      // rating balls per attempt
    int32_t LabelCell;  // the cell under which the attempt number stands
};

BoardShape ShapeOf(const Rules& rules) {
    const ModeInfo& m = ModeOf(rules.Mode);
    const int32_t n = rules.CodeSize;
    // 2D: the bottom position; 3D: the bottom front cell.
    const int32_t label = m.Is3D ? n * n - n + 1 : n;
    return {&m, CellsPerAttempt(m), SwatchCount(m), RatingBallsOf(m), label};
}

// Whether the pointer is over `slot`, its box scaled by `scale`.
bool Over(const TickInput& input, const ObjectTable& t, int16_t slot, double scale) {
    return StrictlyInside(BoxAround(t.ObjX[slot], t.ObjY[slot], scale * t.ObjHalfWidth[slot], scale * t.ObjHalfHeight[slot]),
                          input.MouseX, input.MouseY);
}

double CellHitScale(const BoardShape& shape, const ObjectTable& t, int16_t slot) {
    if (!shape.Mode->Is3D) return 1.0;
    const int16_t slice = t.ObjSlice[slot];
    return slice >= 1 && slice <= 4 ? kSliceHitScale[slice] : 1.0;
}

int32_t CountOf(const Rules& r, int32_t j, Metal metal) {
    switch (metal) {
        case kBronze: return r.BronzeCount[j];
        case kSilver: return r.SilverCount[j];
        case kGold: break;
    }
    return r.GoldCount[j];
}

// A count is centred in its 20-pixel ball: one digit in the small font, two in
// the narrow digits, which fit where two small ones would spill over the rim.
constexpr int16_t kCountDx = -11, kCountDy = -3;
constexpr int16_t kNarrowCountDx = -(2 * sheets::kNarrowDigitAdvance - 1);

void RatingNumbers(const Rules& r, const BoardState& b, const BoardShape& shape, PageOutput& out) {
    ObjectTable& t = out.Objects;
    for (int32_t j = 1; j <= r.AttemptCount; ++j) {
        for (int32_t ball = 1; ball <= shape.Balls; ++ball) {
            const int16_t slot = b.RatingBallSlot[j][ball];
            const int32_t count = CountOf(r, j, MetalOfBall(*shape.Mode, ball));
            const bool twoDigits = count >= 10;
            QueueText(out.Glyphs, static_cast<int16_t>(t.ObjX[slot] + (twoDigits ? kNarrowCountDx : kCountDx)),
                      static_cast<int16_t>(t.ObjY[slot] + kCountDy), DecimalText(count).View(),
                      twoDigits ? kFontDigits : kFontGreen);
            t.ObjPiece[slot] = j == r.CurrentAttempt ? 2 : 1;
        }
    }
}

// A full current attempt rated, with its cues.
void Rate(Rules& r, PageOutput& out) {
    const RateOutcome rated = RateIfFull(r);
    if (rated.Rated) {
        RaiseCue(out.Cues, sheets::kCueRated);
        if (rated.LastRated) RaiseCue(out.Cues, rated.Won ? sheets::kCueLastWon : sheets::kCueLastLost);
    }
}

// The focus moved one step in the square of a 3D attempt (cell c = n(h-1)+d),
// or through the holes in their order; it wraps at the ends.
int32_t Stepped(int32_t hole, int32_t step, const Rules& r) {
    const int32_t cells = CellsOf(r);
    const int32_t n = r.CodeSize;
    const int32_t h = (hole - 1) / n, d = (hole - 1) % n;  // from 0
    switch (step) {
        case kFocusPrevious: return (hole + cells - 2) % cells + 1;
        case kFocusNext: return hole % cells + 1;
        case kFocusShallower: return h * n + (d + n - 1) % n + 1;
        case kFocusDeeper: return h * n + (d + 1) % n + 1;
        case kFocusHigher: return ((h + n - 1) % n) * n + d + 1;
        case kFocusLower: return ((h + 1) % n) * n + d + 1;
        default: return hole;
    }
}

// One command on the current attempt, a key's or the pointer's; true when it
// did something. Hole 0 is the focused one.
bool Execute(const Command& c, Rules& r, BoardState& b, const BoardShape& shape, PageOutput& out) {
    FollowAttempt(r, b);
    switch (c.Kind) {
        case CommandKind::PickSwatch:
            if (c.Value < 1 || c.Value > shape.Swatches) return false;
            b.SelectedColour = b.SwatchColour[c.Value];
            b.SelectedSwatch = c.Value;
            return true;
        case CommandKind::StepSwatch: {
            const int32_t from = b.SelectedSwatch >= 1 ? b.SelectedSwatch : (c.Value > 0 ? 0 : 1);
            const int32_t to = (from - 1 + c.Value + shape.Swatches) % shape.Swatches + 1;
            return Execute({CommandKind::PickSwatch, to}, r, b, shape, out);
        }
        case CommandKind::Place: {
            const int32_t hole = c.Value == 0 ? b.FocusHole : c.Value;
            if (b.SelectedColour <= 0 || hole < 1 || hole > shape.Cells) return false;
            if (PlaceInHole(r, b, hole, b.SelectedColour)) RaiseCue(out.Cues, sheets::kCuePlaced);
            if (c.Value == 0) b.FocusHole = static_cast<int16_t>(NextEmptyHole(r, hole));
            return true;
        }
        case CommandKind::EmptyHole: {
            const int32_t hole = c.Value == 0 ? b.FocusHole : c.Value;
            return hole >= 1 && hole <= shape.Cells && EmptyHoleAt(r, b, hole);
        }
        case CommandKind::TakeBack: {
            const int32_t hole = LastFilled(b);
            if (hole == 0) return false;
            EmptyHoleAt(r, b, hole);
            b.FocusHole = static_cast<int16_t>(hole);
            return true;
        }
        case CommandKind::MoveFocus:
            b.FocusHole = static_cast<int16_t>(Stepped(b.FocusHole, c.Value, r));
            return true;
        default:
            return false;  // not the board's, or the navigator's
    }
}

// The keys' commands of this tick, in order, before the pointer's. A key that
// fills the attempt while more keys follow has it rated at once, so they go to
// the next attempt; the last one is rated with the pointer's, as a sweep is.
void KeySteps(const Commands& commands, Rules& r, BoardState& b, const BoardShape& shape, PageOutput& out) {
    bool done = false;
    int32_t left = commands.Count;
    for (const Command& c : commands) {
        --left;
        if (r.GameOver) break;
        if (c.Kind == CommandKind::ViewAttempt) continue;  // the navigator's
        b.FocusShown = true;
        if (c.Chained && !done) continue;
        done = Execute(c, r, b, shape, out);
        if (left > 0) {
            Rate(r, out);
            FollowAttempt(r, b);
        }
    }
}

// While a game runs: the palette, placing, rating, the attempt numbers, and the
// board's tables copied into its objects.
void PlaySteps(const TickInput& input, Rules& r, BoardState& b, const BoardShape& shape, bool dialogOpen,
               PageOutput& out) {
    ObjectTable& t = out.Objects;

    // A colour stays picked until another swatch is pressed.
    b.HoveredSwatch = 0;
    for (int32_t i = 1; i <= shape.Swatches; ++i) {
        if (Over(input, t, b.SwatchSlot[i], kSwatchHitScale)) {
            b.HoveredSwatch = i;
            if (input.LeftDown) Execute({CommandKind::PickSwatch, i}, r, b, shape, out);
        }
        b.SwatchMark[i] = (i == b.HoveredSwatch || i == b.SelectedSwatch) ? kLitMark : kFramedMark;
    }

    // Sweeping the held button over the current attempt colours its cells.
    const int32_t a = r.CurrentAttempt;
    for (int32_t c = 1; c <= shape.Cells; ++c) {
        const int16_t slot = b.CellSlot[a][c];
        if (Over(input, t, slot, CellHitScale(shape, t, slot))) {
            b.CellMark[a][c] = kLitMark;
            if (input.LeftDown) Execute({CommandKind::Place, c}, r, b, shape, out);
        } else {
            b.CellMark[a][c] = kFramedMark;
        }
    }
    if (b.FocusShown) b.CellMark[a][b.FocusHole] = kFocusMark;

    // The open dialog stands where the rating numbers would.
    if (!dialogOpen) RatingNumbers(r, b, shape, out);

    // A full attempt is rated at once, without a confirmation; the keys go on
    // at the next one.
    Rate(r, out);
    FollowAttempt(r, b);

    // Attempt numbers under each attempt; only the current one is marked.
    for (int32_t j = 1; j <= r.AttemptCount; ++j) {
        const bool current = j == r.CurrentAttempt;
        if (!current) {
            for (int32_t c = 1; c <= shape.Cells; ++c) b.CellMark[j][c] = kPlainMark;
        }
        const int16_t slot = b.CellSlot[j][shape.LabelCell];
        QueueText(out.Glyphs, static_cast<int16_t>(t.ObjX[slot] - 12),
                  static_cast<int16_t>(t.ObjY[slot] + t.ObjHalfHeight[slot] + 8), DecimalText(j).View(),
                  current ? kFontGreen : kFontDarkGreen);
    }

    for (int32_t j = 1; j <= r.AttemptCount; ++j) {
        for (int32_t c = 1; c <= shape.Cells; ++c) {
            const int16_t slot = b.CellSlot[j][c];
            t.ObjPiece[slot] = b.CellMark[j][c];
            t.ObjState[slot] = r.CellColour[j][c];
        }
    }
    for (int32_t i = 1; i <= shape.Swatches; ++i) {
        const int16_t slot = b.SwatchSlot[i];
        t.ObjPiece[slot] = b.SwatchMark[i];
        t.ObjState[slot] = b.SwatchColour[i];
    }
}

// After the game: the verdict, the code revealed, the ratings, and a good
// enough win handed to the lowscore page.
void EndSteps(const Rules& r, const BoardState& b, const BoardShape& shape, const BoardSurroundings& around,
              PageOutput& out, Requests& requests) {
    ObjectTable& t = out.Objects;

    if (!around.DialogOpen)
        QueueText(out.Glyphs, 190, 260, r.GameWon ? Tr(around.Texts, "GEWONNEN !") : Tr(around.Texts, "GAME OVER"),
                  kFontLargeGold);

    for (int32_t c = 1; c <= shape.Cells; ++c) {
        const int16_t slot = b.CodeSlot[c];
        t.ObjPiece[slot] = b.CodeRevealMark[c];
        t.ObjState[slot] = r.SecretCode[c];
    }

    if (!around.DialogOpen) RatingNumbers(r, b, shape, out);

    // The lowscore page runs later in this same tick, told the attempts the
    // game took. A win the coach helped with is the coach's, not the
    // player's: it enters no table.
    if (r.GameWon && !around.Coached) {
        const int32_t attempts = r.CurrentAttempt - 1;
        if (EntersTable(around.Lowscores, LowscoreRow(r.Mode, r.BoardRepeatLimit), attempts)) {
            requests.Add(RequestKind::BeginNameEntry, attempts);
            RaiseCue(out.Cues, sheets::kCueLowscore, (400 / around.ScreenWidth) * 4000 - 2000);
        }
    }
}

}  // namespace

Requests BoardPage(const TickInput& input, const Commands& commands, Rules& rules, BoardState& board,
                   const BoardSurroundings& around, PageOutput& out) {
    Requests requests;
    // The focus shows while the keys are used, and goes with the pointer.
    if (input.PointerMoved) board.FocusShown = false;
    if (rules.GameRunning && !rules.GameOver) {
        FollowAttempt(rules, board);
        KeySteps(commands, rules, board, ShapeOf(rules), out);
    }
    AttemptNavigator(input, commands, rules, board, around.ScreenWidth, around.Texts, out, !around.CoachAsks);
    const Rules& r = rules;
    if (!r.GameRunning) {
        // The new board stays visible but takes no input.
        QueueText(out.Glyphs, 345, 160, Tr(around.Texts, "SPIEL FERTIG"), kFontDarkGreen);
        QueueText(out.Glyphs, 345, 170, Tr(around.Texts, "START DR\xDC" "CKEN"), kFontDarkGreen);
        return requests;
    }
    QueueText(out.Glyphs, 350, 170, r.GameOver ? std::string_view(" ") : Tr(around.Texts, "SPIEL L\xC4UFT"),
              kFontDarkGreen);
    const BoardShape shape = ShapeOf(r);
    if (!r.GameOver) {
        PlaySteps(input, rules, board, shape, around.DialogOpen, out);
    } else {
        EndSteps(rules, board, shape, around, out, requests);
    }
    return requests;
}

}  // namespace orbitex
