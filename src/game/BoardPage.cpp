#include "game/BoardPage.h"

#include "game/AttemptNavigator.h"
#include "game/Modes.h"
#include "game/Rating.h"
#include "lowscore/Lowscores.h"
#include "shell/Game.h"
#include "text/GlyphQueue.h"
#include "ui/DecimalText.h"

namespace orbitex {

namespace {

constexpr int16_t kGreenFont = 1;
constexpr int16_t kDarkFont = 6;
constexpr int16_t kLargeFont = 3;

constexpr int kCuePlace = 2;
constexpr int kCueRated = 0;
constexpr int kCueLastWon = 16;
constexpr int kCueLastLost = 17;
constexpr int kCueLowscore = 13;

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

BoardShape ShapeOf(const Game& game) {
    const ModeInfo& m = ModeOf(game.panel.GameMode);
    const int32_t n = game.board.CodeSize;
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
int32_t CountOfBall(const BoardState& b, const BoardShape& shape, int32_t j, int32_t ball) {
    const int32_t metal = shape.mode->Is3D ? ball : ball + 1;
    switch (metal) {
        case 1: return b.BronzeCount[j];
        case 2: return b.SilverCount[j];
        default: return b.GoldCount[j];
    }
}

void RatingNumbers(Game& game, const BoardShape& shape) {
    BoardState& b = game.board;
    ObjectTable& t = game.objects;
    for (int32_t j = 1; j <= b.AttemptCount; ++j) {
        for (int32_t ball = 1; ball <= shape.balls; ++ball) {
            const int16_t slot = b.RatingBallSlot[j][ball];
            QueueText(game, static_cast<int16_t>(t.ObjX[slot] - 11), static_cast<int16_t>(t.ObjY[slot] - 3),
                      DecimalText(CountOfBall(b, shape, j, ball)).View(), kGreenFont, 0);
            t.ObjPiece[slot] = j == b.CurrentAttempt ? 2 : 1;
        }
    }
}

void PlaySteps(Game& game, const BoardShape& shape) {
    BoardState& b = game.board;
    ObjectTable& t = game.objects;
    const bool leftDown = game.mouse.LeftDown;

    // P1: the palette. A colour stays picked until another swatch is pressed.
    b.HoveredSwatch = 0;
    for (int32_t i = 1; i <= shape.swatches; ++i) {
        if (OverSwatch(game, b.SwatchSlot[i])) {
            b.HoveredSwatch = i;
            if (leftDown) {
                b.SelectedColour = b.SwatchColour[i];
                b.SelectedSwatch = i;
            }
        }
        b.SwatchMark[i] = (i == b.HoveredSwatch || i == b.SelectedSwatch) ? 3 : 2;
    }

    // P2: placing into the current attempt; a cell can be recoloured, never emptied.
    const int32_t a = b.CurrentAttempt;
    for (int32_t c = 1; c <= shape.cells; ++c) {
        if (OverCell(game, shape, b.CellSlot[a][c])) {
            b.CellMark[a][c] = 3;
            if (leftDown && b.SelectedColour > 0) {
                if (b.CellColour[a][c] != b.SelectedColour) RaiseCue(game, kCuePlace, 0);
                b.CellColour[a][c] = static_cast<int16_t>(b.SelectedColour);
            }
        } else {
            b.CellMark[a][c] = 2;
        }
    }

    // P3: the rating numbers; the open dialog stands in their place.
    if (!game.panel.DialogOpen) RatingNumbers(game, shape);

    // P4: a full attempt is rated at once, without a confirmation.
    bool full = true;
    for (int32_t c = 1; c <= shape.cells; ++c) full = full && b.CellColour[a][c] != 1;
    if (full) {
        RateAttempt(game);
        ++b.CurrentAttempt;
        RaiseCue(game, kCueRated, 0);
        if (b.CurrentAttempt > b.AttemptCount) {
            b.GameOver = true;
            RaiseCue(game, b.GoldCount[b.AttemptCount] == shape.cells ? kCueLastWon : kCueLastLost, 0);
        }
    }

    // P5: attempt numbers under each attempt; only the current one is marked.
    for (int32_t j = 1; j <= b.AttemptCount; ++j) {
        const bool current = j == b.CurrentAttempt;
        if (!current) {
            for (int32_t c = 1; c <= shape.cells; ++c) b.CellMark[j][c] = 1;
        }
        const int16_t slot = b.CellSlot[j][shape.labelCell];
        QueueText(game, static_cast<int16_t>(t.ObjX[slot] - 12), static_cast<int16_t>(t.ObjY[slot] + t.ObjHalfHeight[slot] + 8),
                  DecimalText(j).View(), current ? kGreenFont : kDarkFont, 0);
    }

    // P6, P7: the board's tables into its objects.
    for (int32_t j = 1; j <= b.AttemptCount; ++j) {
        for (int32_t c = 1; c <= shape.cells; ++c) {
            const int16_t slot = b.CellSlot[j][c];
            t.ObjPiece[slot] = b.CellMark[j][c];
            t.ObjState[slot] = b.CellColour[j][c];
        }
    }
    for (int32_t i = 1; i <= shape.swatches; ++i) {
        const int16_t slot = b.SwatchSlot[i];
        t.ObjPiece[slot] = b.SwatchMark[i];
        t.ObjState[slot] = b.SwatchColour[i];
    }
}

void EndSteps(Game& game, const BoardShape& shape) {
    BoardState& b = game.board;
    ObjectTable& t = game.objects;

    // E1
    if (!game.panel.DialogOpen) QueueText(game, 190, 260, b.GameWon ? "GEWONNEN !" : "GAME OVER", kLargeFont, 0);

    // E2: the code is revealed.
    for (int32_t c = 1; c <= shape.cells; ++c) {
        const int16_t slot = b.CodeSlot[c];
        t.ObjPiece[slot] = b.CodeRevealMark[c];
        t.ObjState[slot] = b.SecretCode[c];
    }

    // E3
    if (!game.panel.DialogOpen) RatingNumbers(game, shape);

    // E4: a win with fewer attempts than the row's seventh place goes to the
    // lowscore page, which runs later in this same tick. A tie does not enter.
    if (b.GameWon) {
        const int32_t attempts = b.CurrentAttempt - 1;
        if (attempts < game.lowscores.LowscoreScores[static_cast<size_t>(LowscoreRow(game))][kLowscorePlaces]) {
            game.panel.CurrentPage = kLowscorePage;
            game.lowscores.NameEntry.clear();
            game.lowscores.NameLength = 0;
            RaiseCue(game, kCueLowscore, (400 / game.shell.ScreenWidth) * 4000 - 2000);
            b.CurrentAttempt = static_cast<int16_t>(attempts);
        }
    }
}

}  // namespace

void BoardPage(Game& game) {
    AttemptNavigator(game);
    BoardState& b = game.board;
    if (!b.GameRunning) {
        // The new board stays visible but takes no input.
        QueueText(game, 345, 160, "SPIEL FERTIG", kDarkFont, 0);
        QueueText(game, 345, 170, "START DR\xDC" "CKEN", kDarkFont, 0);
        return;
    }
    QueueText(game, 350, 170, b.GameOver ? " " : "SPIEL L\xC4UFT", kDarkFont, 0);
    const BoardShape shape = ShapeOf(game);
    if (!b.GameOver) {
        PlaySteps(game, shape);
    } else {
        EndSteps(game, shape);
    }
}

}  // namespace orbitex
