#include "scene/ObjectTable.h"

#include "shell/Game.h"

namespace orbitex {

void ResetObject(Game& game, int16_t slot) {
    CheckSlot(slot);
    ObjectTable& t = game.objects;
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

void PlaceObject(Game& game, int16_t slot, const ObjectValues& v) {
    CheckSlot(slot);
    ObjectTable& t = game.objects;
    t.ObjUsed[slot] = 1;
    t.ObjKind[slot] = v.kind;
    t.ObjImage[slot] = v.image;
    t.ObjPiece[slot] = v.piece;
    t.ObjState[slot] = v.state;
    t.ObjX[slot] = v.x;
    t.ObjY[slot] = v.y;
    t.ObjDepth[slot] = v.depth;
}

void ResetAllObjects(Game& game) {
    for (int16_t slot = 1; slot <= kSlotCount; ++slot) ResetObject(game, slot);
}

}  // namespace orbitex
