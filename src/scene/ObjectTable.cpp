// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/ObjectTable.h"

namespace orbitex {

void ResetObject(ObjectTable& t, int16_t slot) {
    CheckSlot(slot);
    t.ObjUsed[slot] = 0;
    t.ObjState[slot] = 0;
    t.ObjX[slot] = 0;
    t.ObjY[slot] = 0;
    t.ObjTag[slot] = 0;
    t.ObjSrcLeft[slot] = 0;
    t.ObjSrcRight[slot] = 0;
    t.ObjSrcTop[slot] = 0;
    t.ObjSrcBottom[slot] = 0;
    t.ObjPiece[slot] = 1;
    // ResetObject has just zeroed the source rectangle, so a slot refilled with its former values
    // must not pass as already derived.
    t.ObjDerivedFrom[slot] = kNotDerived;  // the sizes it keeps are not those of its values
}

// Leaves ObjDerivedFrom alone: rewriting the same values lets the sizes derived earlier stand.
void PlaceObject(ObjectTable& t, int16_t slot, const ObjectValues& v) {
    CheckSlot(slot);
    t.ObjUsed[slot] = 1;
    t.ObjKind[slot] = v.Kind;
    t.ObjImage[slot] = v.Image;
    t.ObjPiece[slot] = v.Piece;
    t.ObjState[slot] = v.State;
    t.ObjX[slot] = v.X;
    t.ObjY[slot] = v.Y;
    t.ObjDepth[slot] = v.Depth;
}

// Starts at 1 because index 0 is never used. LastSlot keeps its value.
void ResetAllObjects(ObjectTable& t) {
    for (int16_t slot = 1; slot <= kSlotCount; ++slot) ResetObject(t, slot);
}

}  // namespace orbitex
