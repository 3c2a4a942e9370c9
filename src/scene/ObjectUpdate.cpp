// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/ObjectUpdate.h"

#include "scene/HitBox.h"
#include "sheets/PictureSheets.h"

namespace orbitex {

namespace s = sheets;

// Maps each object's kind, image, state, piece and slice to a rectangle of its picture, and stores
// that rectangle and the sizes drawn from it in the object table. UpdateObjects first settles a
// button's state from the pointer and then derives the slot, since the state chooses the button's
// face. DeriveGeometry repeats only the second step, leaving states as they are. A combination
// without a case yields an empty box, so its slot ends up with zero sizes.
Rect SourceBox(int16_t kind, int16_t image, int16_t state, int16_t piece, int16_t slice) {
    const int32_t st = state;
    const int32_t p = piece;
    switch (kind) {
        case s::kLayoutKind:
            if (image == 1 && p >= 1 && p <= s::kLayoutPieceCount) {
                const s::PieceBox& b = s::kLayoutPieces[p];
                return {b.Left, b.Top, b.Right, b.Bottom};
            }
            break;
        case s::kButtonKind:
            if (p >= 1 && p <= s::kButtonLooks) {
                // The inactive faces stand below the three states of every look.
                const int32_t row = st == s::kButtonInactiveState ? s::kButtonLooks * s::kButtonStates + p - 1
                                                                  : (p - 1) * s::kButtonStates + st - 1;
                // Faces stand in one column, rows counted from 0: look 2 in state 1 is row
                // kButtonStates, right below the last state of look 1.
                return {0, row * s::kButtonHeight, s::kButtonWidth, (row + 1) * s::kButtonHeight};
            }
            break;
        case s::kCellKind:
            if (image >= 1 && image <= 4) {
                // State picks the column and piece the row, both counted from 1: state 2, piece 3
                // gives (g, 2g, 2g, 3g).
                const int32_t g = s::kCellSheets[image].Cell;
                return {(st - 1) * g, (p - 1) * g, st * g, p * g};
            }
            if (image == s::k3DImage && slice >= 1 && slice <= 5) {
                // The axes swap here: piece picks a block across, state a row down, and slice a
                // span of columns within the block.
                const int32_t block = (p - 1) * s::k3DBlock;
                return {block + s::kSlices[slice].Start, (st - 1) * s::k3DRow, block + s::kSlices[slice].End,
                        st * s::k3DRow};
            }
            break;
        case s::kRatingBallKind:
            if (image == 1) {
                const int32_t b = s::kRatingBall;
                return {(st - 1) * b, (p - 1) * b, st * b, p * b};
            }
            break;
        case s::kBackgroundKind:
            return {0, 0, s::kBackgroundWidth, s::kBackgroundHeight};
        default:
            break;
    }
    return {};
}

namespace {

void DeriveSlot(ObjectTable& t, int slot) {
    const Rect r = SourceBox(t.ObjKind[slot], t.ObjImage[slot], t.ObjState[slot], t.ObjPiece[slot], t.ObjSlice[slot]);
    t.ObjSrcLeft[slot] = static_cast<int16_t>(r.Left);
    t.ObjSrcRight[slot] = static_cast<int16_t>(r.Right);
    t.ObjSrcTop[slot] = static_cast<int16_t>(r.Top);
    t.ObjSrcBottom[slot] = static_cast<int16_t>(r.Bottom);
    const auto w = static_cast<int16_t>(r.Right - r.Left);
    const auto h = static_cast<int16_t>(r.Bottom - r.Top);
    t.ObjWidth[slot] = w;
    t.ObjHeight[slot] = h;
    // Halves round down, so a width of 5 gives 2.
    t.ObjHalfWidth[slot] = static_cast<int16_t>(w / 2);
    t.ObjHalfHeight[slot] = static_cast<int16_t>(h / 2);
}

}  // namespace

void UpdateObjects(ObjectTable& t, const Pointer& pointer, PressedButtons& pressed) {
    pressed.Count = 0;
    for (int16_t slot = 1; slot <= kSlotCount; ++slot) {
        if (t.ObjUsed[slot] <= 0) continue;
        if (t.ObjKind[slot] == kButtonKind && t.ObjState[slot] != kButtonInactive) {
            // With the half sizes of the last tick.
            const bool over = StrictlyInside(BoxAround(t.ObjX[slot], t.ObjY[slot], t.ObjHalfWidth[slot], t.ObjHalfHeight[slot]),
                                             pointer.X, pointer.Y);
            if (!over) {
                t.ObjState[slot] = kButtonUp;
            } else if (pointer.Held) {
                t.ObjState[slot] = kButtonPressed;
                // A held button is reported again on every update, not just the first; once the
                // list is full, further ones still turn pressed but go unreported.
                if (pressed.Count < static_cast<int32_t>(pressed.Slot.size())) pressed.Slot[static_cast<size_t>(pressed.Count++)] = slot;
            } else {
                t.ObjState[slot] = kButtonHovered;
            }
        }
        DeriveSlot(t, slot);
    }
}

void DeriveGeometry(ObjectTable& t) {
    for (int16_t slot = 1; slot <= kSlotCount; ++slot)
        if (t.ObjUsed[slot] > 0) DeriveSlot(t, slot);
}

}  // namespace orbitex
