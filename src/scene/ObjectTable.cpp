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
}

void PlaceObject(ObjectTable& t, int16_t slot, const ObjectValues& v) {
    CheckSlot(slot);
    t.ObjUsed[slot] = 1;
    t.ObjKind[slot] = v.kind;
    t.ObjImage[slot] = v.image;
    t.ObjPiece[slot] = v.piece;
    t.ObjState[slot] = v.state;
    t.ObjX[slot] = v.x;
    t.ObjY[slot] = v.y;
    t.ObjDepth[slot] = v.depth;
}

void ResetAllObjects(ObjectTable& t) {
    for (int16_t slot = 1; slot <= kSlotCount; ++slot) ResetObject(t, slot);
}

}  // namespace orbitex
