// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/BoardBuilder.h"

#include "game/BoardLayout.h"
#include "rules/Modes.h"

namespace orbitex {

namespace {

// Swatches are framed from the start; cells and code balls start plain.
struct BoardObject {
    int16_t Kind, Image, Depth, Piece, State, Slice;
};

// Takes the next free slot by raising LastSlot first, so slots are handed out without gaps in call
// order. The caller keeps the returned number, the only link from a board table to its object.
int16_t TakeSlot(ObjectTable& t, const BoardObject& v, BoardPoint at) {
    const auto slot = static_cast<int16_t>(++t.LastSlot);
    // PlaceObject takes the depth last, after the position, whereas BoardObject lists it third;
    // the braces reorder the fields by hand.
    PlaceObject(t, slot, {v.Kind, v.Image, v.Piece, v.State, at.X, at.Y, v.Depth});
    t.ObjSlice[slot] = v.Slice;
    return slot;
}

}  // namespace

// The tables are indexed from 1, and entry 0 stays unused. Nothing here resets LastSlot or reads
// the secret code: the caller sets the first slot beforehand, and the code balls get their colours
// when the game has ended.
void BuildBoard(ObjectTable& t, BoardState& b, const Rules& rules) {
    const int32_t mode = rules.Mode;
    const ModeInfo& m = ModeOf(mode);
    const int32_t n = m.CodeSize;
    const int32_t r = m.AttemptCount;

    // Attempt cells, attempt by attempt; in 3D height by height, front to back.
    for (int32_t j = 1; j <= r; ++j) {
        for (int32_t c = 1; c <= CellsPerAttempt(m); ++c) {
            int16_t slot;
            if (m.Is3D) {
                // Splits the cell index into height and depth, the inverse of c = n * (h - 1) + d:
                // with n = 3, cell 5 gives h = 2 and d = 2.
                const int32_t h = (c - 1) / n + 1;
                const int32_t d = (c - 1) % n + 1;
                // The depth is also stored as the slice, by which the board page shrinks the hit
                // box of deeper cells.
                slot = TakeSlot(t, {kCellKind, sheets::k3DImage, kBoardDepth, kPlainMark, kEmptyHole, static_cast<int16_t>(d)},
                                CellPosition3D(mode, j, h, d));
            } else {
                slot = TakeSlot(t, {kCellKind, m.CellSheet, kBoardDepth, kPlainMark, kEmptyHole, 0}, CellPosition2D(mode, j, c));
            }
            b.CellMark[j][c] = kPlainMark;
            b.CellSlot[j][c] = slot;
        }
    }

    // 3D palettes come from the 33-pixel sheet.
    const int16_t swatchSheet = m.Is3D ? int16_t{3} : m.CellSheet;
    for (int32_t i = 1; i <= SwatchCount(m); ++i) {
        // Palette entry 1 is kFirstColour, so the empty hole is never offered when it lies below
        // that.
        b.SwatchColour[i] = static_cast<int16_t>(kFirstColour - 1 + i);
        b.SwatchMark[i] = kFramedMark;
        b.SwatchSlot[i] = TakeSlot(t, {kCellKind, swatchSheet, kBoardDepth, kFramedMark, static_cast<int16_t>(kFirstColour - 1 + i), 0},
                                   SwatchPosition(mode, i));
    }

    // The code stays hidden (an empty hole) until the game ends.
    for (int32_t c = 1; c <= CellsPerAttempt(m); ++c) {
        if (m.Is3D) {
            const int32_t h = (c - 1) / n + 1;
            const int32_t d = (c - 1) % n + 1;
            b.CodeSlot[c] = TakeSlot(t, {kCellKind, sheets::k3DImage, kBoardDepth, kPlainMark, kEmptyHole, static_cast<int16_t>(d)},
                                     CodePosition3D(mode, h, d));
            b.CodeRevealMark[c] = kPlainMark;
        } else {
            b.CodeSlot[c] = TakeSlot(t, {kCellKind, m.CellSheet, kBoardDepth, kPlainMark, kEmptyHole, 0}, CodePosition2D(mode, c));
            // This mark differs from the plain one the object starts with; the board page copies
            // it into the object only once the game is over.
            b.CodeRevealMark[c] = kFramedMark;
        }
    }

    for (int32_t j = 1; j <= r; ++j) {
        for (int32_t ball = 1; ball <= RatingBallsOf(m); ++ball) {
            // The metal is the ball's state. Its piece starts at 1, and the board page switches it
            // to 2 for the current attempt.
            b.RatingBallSlot[j][ball] = TakeSlot(t, {kRatingBallKind, 1, kRatingBallDepth, 1, MetalOfBall(m, ball), 0},
                                                 RatingBallPosition(mode, j, ball));
        }
    }
}

}  // namespace orbitex
