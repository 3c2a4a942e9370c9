#include "game/BoardPage.h"

#include "game/AttemptNavigator.h"
#include "game/Modes.h"
#include "lowscore/LowscoreTable.h"
#include "shell/Game.h"
#include "text/DecimalText.h"

namespace orbitex {

namespace {

constexpr int16_t kPlainMark = 1;
constexpr int16_t kFramedMark = 2;
constexpr int16_t kLitMark = 3;

// Only the inner part of a swatch picks its colour, so a sweep that grazes the
// palette's edge does not pick by accident.
constexpr double kSwatchHitScale = 0.8;
// Deeper 3D cells are drawn smaller and hit smaller, by slice 1..4.
constexpr double kSliceHitScale[6] = {1.0, 1.0, 0.9, 0.8, 0.7, 1.0};

struct BoardShape {
    const ModeInfo* mode;
    int32_t cells;
    int32_t swatches;
    int32_t balls;      // rating balls per attempt
    int32_t labelCell;  // the cell under which the attempt number stands
};

BoardShape ShapeOf(const Rules& rules) {
    const ModeInfo& m = ModeOf(rules.Mode);
    const int32_t n = rules.CodeSize;
    const int32_t cells = m.Is3D ? n * n : n;
    // 2D: the bottom position; 3D: the bottom front cell.
    const int32_t label = m.Is3D ? n * n - n + 1 : n;
    return {&m, cells, SwatchCount(m), m.Is3D ? 3 : 2, label};
}

bool OverSwatch(const Game& game, int16_t slot) {
    const ObjectTable& t = game.objects;
    const double hw = kSwatchHitScale * t.ObjHalfWidth[slot];
    const double hh = kSwatchHitScale * t.ObjHalfHeight[slot];
    const double x = t.ObjX[slot];
    const double y = t.ObjY[slot];
    const double mx = game.mouse.MouseX;
    const double my = game.mouse.MouseY;
    return x - hw < mx && mx < x + hw && y - hh < my && my < y + hh;
}

bool OverCell(const Game& game, const BoardShape& shape, int16_t slot) {
    const ObjectTable& t = game.objects;
    const int32_t mx = game.mouse.MouseX;
    const int32_t my = game.mouse.MouseY;
    if (!shape.mode->Is3D) {
        const int32_t x = t.ObjX[slot], y = t.ObjY[slot];
        const int32_t hw = t.ObjHalfWidth[slot], hh = t.ObjHalfHeight[slot];
        return x - hw < mx && mx < x + hw && y - hh < my && my < y + hh;
    }
    const int16_t slice = t.ObjSlice[slot];
    const double f = slice >= 1 && slice <= 4 ? kSliceHitScale[slice] : 1.0;
    const double hw = f * t.ObjHalfWidth[slot];
    const double hh = f * t.ObjHalfHeight[slot];
    const double x = t.ObjX[slot];
    const double y = t.ObjY[slot];
    return x - hw < mx && mx < x + hw && y - hh < my && my < y + hh;
}

// The count a rating ball shows: 2D silver, gold; 3D bronze, silver, gold.
int32_t CountOfBall(const Rules& r, const BoardShape& shape, int32_t j, int32_t ball) {
    const int32_t metal = shape.mode->Is3D ? ball : ball + 1;
    switch (metal) {
        case 1: return r.BronzeCount[j];
        case 2: return r.SilverCount[j];
        default: return r.GoldCount[j];
    }
}

void RatingNumbers(Game& game, const BoardShape& shape) {
    const Rules& r = game.rules;
    BoardState& b = game.board;
    ObjectTable& t = game.objects;
    for (int32_t j = 1; j <= r.AttemptCount; ++j) {
        for (int32_t ball = 1; ball <= shape.balls; ++ball) {
            const int16_t slot = b.RatingBallSlot[j][ball];
            QueueText(game.glyphs, static_cast<int16_t>(t.ObjX[slot] - 11), static_cast<int16_t>(t.ObjY[slot] - 3),
                      DecimalText(CountOfBall(r, shape, j, ball)).View(), kFontGreen);
            t.ObjPiece[slot] = j == r.CurrentAttempt ? 2 : 1;
        }
    }
}

// While a game runs: the palette, placing, rating, the attempt numbers, and the
// board's tables copied into its objects.
void PlaySteps(Game& game, const BoardShape& shape) {
    Rules& r = game.rules;
    BoardState& b = game.board;
    ObjectTable& t = game.objects;
    const bool leftDown = game.mouse.LeftDown;

    // A colour stays picked until another swatch is pressed.
    b.HoveredSwatch = 0;
    for (int32_t i = 1; i <= shape.swatches; ++i) {
        if (OverSwatch(game, b.SwatchSlot[i])) {
            b.HoveredSwatch = i;
            if (leftDown) {
                b.SelectedColour = b.SwatchColour[i];
                b.SelectedSwatch = i;
            }
        }
        b.SwatchMark[i] = (i == b.HoveredSwatch || i == b.SelectedSwatch) ? kLitMark : kFramedMark;
    }

    // Sweeping the held button over the current attempt colours its cells.
    const int32_t a = r.CurrentAttempt;
    for (int32_t c = 1; c <= shape.cells; ++c) {
        if (OverCell(game, shape, b.CellSlot[a][c])) {
            b.CellMark[a][c] = kLitMark;
            if (leftDown && b.SelectedColour > 0 && PlaceColour(r, c, b.SelectedColour)) RaiseCue(game.cues, sheets::kCuePlaced);
        } else {
            b.CellMark[a][c] = kFramedMark;
        }
    }

    // The open dialog stands where the rating numbers would.
    if (!game.panel.DialogOpen) RatingNumbers(game, shape);

    // A full attempt is rated at once, without a confirmation.
    const RateOutcome rated = RateIfFull(r);
    if (rated.Rated) {
        RaiseCue(game.cues, sheets::kCueRated);
        if (rated.LastRated) RaiseCue(game.cues, rated.Won ? sheets::kCueLastWon : sheets::kCueLastLost);
    }

    // Attempt numbers under each attempt; only the current one is marked.
    for (int32_t j = 1; j <= r.AttemptCount; ++j) {
        const bool current = j == r.CurrentAttempt;
        if (!current) {
            for (int32_t c = 1; c <= shape.cells; ++c) b.CellMark[j][c] = kPlainMark;
        }
        const int16_t slot = b.CellSlot[j][shape.labelCell];
        QueueText(game.glyphs, static_cast<int16_t>(t.ObjX[slot] - 12),
                  static_cast<int16_t>(t.ObjY[slot] + t.ObjHalfHeight[slot] + 8), DecimalText(j).View(),
                  current ? kFontGreen : kFontDarkGreen);
    }

    for (int32_t j = 1; j <= r.AttemptCount; ++j) {
        for (int32_t c = 1; c <= shape.cells; ++c) {
            const int16_t slot = b.CellSlot[j][c];
            t.ObjPiece[slot] = b.CellMark[j][c];
            t.ObjState[slot] = r.CellColour[j][c];
        }
    }
    for (int32_t i = 1; i <= shape.swatches; ++i) {
        const int16_t slot = b.SwatchSlot[i];
        t.ObjPiece[slot] = b.SwatchMark[i];
        t.ObjState[slot] = b.SwatchColour[i];
    }
}

// After the game: the verdict, the code revealed, the ratings, and a good
// enough win handed to the lowscore page.
void EndSteps(Game& game, const BoardShape& shape) {
    Rules& r = game.rules;
    BoardState& b = game.board;
    ObjectTable& t = game.objects;

    if (!game.panel.DialogOpen) QueueText(game.glyphs, 190, 260, r.GameWon ? "GEWONNEN !" : "GAME OVER", kFontLargeGold);

    for (int32_t c = 1; c <= shape.cells; ++c) {
        const int16_t slot = b.CodeSlot[c];
        t.ObjPiece[slot] = b.CodeRevealMark[c];
        t.ObjState[slot] = r.SecretCode[c];
    }

    if (!game.panel.DialogOpen) RatingNumbers(game, shape);

    // A win with fewer attempts than the row's seventh place goes to the
    // lowscore page, which runs later in this same tick. A tie does not enter.
    if (r.GameWon) {
        const int32_t attempts = r.CurrentAttempt - 1;
        const int32_t row = LowscoreRow(r.Mode, r.BoardRepeatLimit);
        if (attempts < game.lowscores.LowscoreScores[static_cast<size_t>(row)][kLowscorePlaces]) {
            game.panel.CurrentPage = kLowscorePage;
            game.lowscores.NameEntry.clear();
            game.lowscores.NameLength = 0;
            RaiseCue(game.cues, sheets::kCueLowscore, (400 / game.shell.ScreenWidth) * 4000 - 2000);
            r.CurrentAttempt = static_cast<int16_t>(attempts);
        }
    }
}

}  // namespace

void BoardPage(Game& game) {
    AttemptNavigator(game);
    const Rules& r = game.rules;
    if (!r.GameRunning) {
        // The new board stays visible but takes no input.
        QueueText(game.glyphs, 345, 160, "SPIEL FERTIG", kFontDarkGreen);
        QueueText(game.glyphs, 345, 170, "START DR\xDC" "CKEN", kFontDarkGreen);
        return;
    }
    QueueText(game.glyphs, 350, 170, r.GameOver ? " " : "SPIEL L\xC4UFT", kFontDarkGreen);
    const BoardShape shape = ShapeOf(r);
    if (!r.GameOver) {
        PlaySteps(game, shape);
    } else {
        EndSteps(game, shape);
    }
}

}  // namespace orbitex
