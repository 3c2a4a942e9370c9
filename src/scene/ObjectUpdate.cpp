#include "scene/ObjectUpdate.h"

#include "shell/Game.h"
#include "ui/ControlPanel.h"

namespace orbitex {

namespace {

struct SliceSpan {
    int16_t start;
    int16_t end;
};
// Slice 5 starts where a 172-pixel block ends and reaches into the next one.
constexpr SliceSpan kSlices[6] = {{0, 0}, {0, 48}, {48, 94}, {94, 137}, {137, 172}, {172, 207}};

constexpr Rect kLayoutPieces[6] = {
    {0, 0, 0, 0},       {0, 0, 800, 190},     {0, 480, 800, 600},
    {0, 540, 800, 600}, {590, 60, 800, 540},  {240, 190, 560, 410},
};

constexpr int32_t kCellGrid[5] = {0, 48, 38, 33, 30};

}  // namespace

Rect SourceBox(int16_t kind, int16_t image, int16_t state, int16_t piece, int16_t slice) {
    const int32_t s = state;
    const int32_t p = piece;
    switch (kind) {
        case 2:
            if (image == 1 && p >= 1 && p <= 5) return kLayoutPieces[p];
            break;
        case 3:
            if (p >= 1 && p <= 6) return {0, (p - 1) * 144 + (s - 1) * 48, 64, (p - 1) * 144 + s * 48};
            break;
        case 4:
            if (image >= 1 && image <= 4) {
                const int32_t g = kCellGrid[image];
                return {(s - 1) * g, (p - 1) * g, s * g, p * g};
            }
            if (image == 5 && slice >= 1 && slice <= 5) {
                const int32_t block = (p - 1) * 172;
                return {block + kSlices[slice].start, (s - 1) * 48, block + kSlices[slice].end, s * 48};
            }
            break;
        case 5:
            if (image == 1) return {(s - 1) * 20, (p - 1) * 20, s * 20, p * 20};
            break;
        case 10:
            return {0, 0, 800, 518};
        default:
            break;
    }
    return {};
}

namespace {

void DeriveGeometry(ObjectTable& t, int slot) {
    const Rect r = SourceBox(t.ObjKind[slot], t.ObjImage[slot], t.ObjState[slot], t.ObjPiece[slot], t.ObjSlice[slot]);
    t.ObjSrcLeft[slot] = static_cast<int16_t>(r.Left);
    t.ObjSrcRight[slot] = static_cast<int16_t>(r.Right);
    t.ObjSrcTop[slot] = static_cast<int16_t>(r.Top);
    t.ObjSrcBottom[slot] = static_cast<int16_t>(r.Bottom);
    t.ObjWidth[slot] = static_cast<int16_t>(r.Right - r.Left);
    t.ObjHeight[slot] = static_cast<int16_t>(r.Bottom - r.Top);
    t.ObjHalfWidth[slot] = static_cast<int16_t>(t.ObjWidth[slot] / 2);
    t.ObjHalfHeight[slot] = static_cast<int16_t>(t.ObjHeight[slot] / 2);
}

}  // namespace

void UpdateObjects(Game& game) {
    ObjectTable& t = game.objects;
    const MouseState& m = game.mouse;
    for (int16_t slot = 1; slot <= kSlotCount; ++slot) {
        if (t.ObjUsed[slot] <= 0) continue;
        if (t.ObjKind[slot] == 3) {
            // Strict on all four sides, with the half sizes of the last tick.
            const int32_t x = t.ObjX[slot];
            const int32_t y = t.ObjY[slot];
            const bool over = x - t.ObjHalfWidth[slot] < m.MouseX && m.MouseX < x + t.ObjHalfWidth[slot] &&
                              y - t.ObjHalfHeight[slot] < m.MouseY && m.MouseY < y + t.ObjHalfHeight[slot];
            if (!over) {
                t.ObjState[slot] = 1;
            } else if (m.LeftDown || m.RightDown) {
                t.ObjState[slot] = 3;
                ButtonAction(game, slot);
            } else {
                t.ObjState[slot] = 2;
            }
        }
        DeriveGeometry(t, slot);
        // The button's action may have freed its own slot.
        if (t.ObjUsed[slot] <= 0) {
            ResetObject(game, slot);
            DeriveGeometry(t, slot);
        }
    }
}

}  // namespace orbitex
