#include "game/BoardBuilder.h"
#include "game/Modes.h"

namespace orbitex {

namespace {

// Swatches carry marking 2 from the start; cells and code balls start plain.
constexpr int16_t kPlainMark = 1;
constexpr int16_t kFramedMark = 2;
constexpr int16_t kEmptyHole = 1;

struct BoardObject {
    int16_t kind, image, depth, piece, state, slice;
};

int16_t TakeSlot(ObjectTable& t, const BoardObject& v, BoardPoint at) {
    const auto slot = static_cast<int16_t>(++t.LastSlot);
    PlaceObject(t, slot, {v.kind, v.image, v.piece, v.state, at.X, at.Y, v.depth});
    t.ObjSlice[slot] = v.slice;
    return slot;
}

}  // namespace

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
                const int32_t h = (c - 1) / n + 1;
                const int32_t d = (c - 1) % n + 1;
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
        b.SwatchColour[i] = static_cast<int16_t>(i + 1);
        b.SwatchMark[i] = kFramedMark;
        b.SwatchSlot[i] = TakeSlot(t, {kCellKind, swatchSheet, kBoardDepth, kFramedMark, static_cast<int16_t>(i + 1), 0},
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
            b.CodeRevealMark[c] = kFramedMark;
        }
    }

    const int32_t balls = m.Is3D ? 3 : 2;
    for (int32_t j = 1; j <= r; ++j) {
        for (int32_t ball = 1; ball <= balls; ++ball) {
            // 2D: silver then gold; 3D: bronze, silver, gold.
            const auto metal = static_cast<int16_t>(m.Is3D ? ball : ball + 1);
            b.RatingBallSlot[j][ball] =
                TakeSlot(t, {kRatingBallKind, 1, kRatingBallDepth, 1, metal, 0}, RatingBallPosition(mode, j, ball));
        }
    }
}

}  // namespace orbitex
