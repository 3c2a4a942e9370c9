#include "scene/SceneRenderer.h"

#include <array>
#include <utility>


namespace orbitex {

int BuildDrawList(const ObjectTable& t, int32_t screenW, DrawList& list) {
    std::array<int16_t, kSlotCount> key;
    int n = 0;
    for (int16_t slot = 1; slot <= kSlotCount; ++slot) {
        if (t.ObjUsed[slot] > 0 && t.ObjX[slot] - t.ObjHalfWidth[slot] <= screenW &&
            t.ObjX[slot] + t.ObjHalfWidth[slot] >= 0) {
            list[n] = slot;
            key[n] = t.ObjDepth[slot];
            ++n;
        }
    }

    // Selection sort taking the first smallest key; not stable, and the order of
    // equal depths on screen depends on exactly this exchange.
    for (int j = 0; j < n; ++j) {
        int m = j;
        int16_t k = key[j];
        for (int v = j; v < n; ++v) {
            if (k > key[v]) {
                k = key[v];
                m = v;
            }
        }
        std::swap(list[m], list[j]);
        std::swap(key[m], key[j]);
    }
    return n;
}

void DrawScene(const ObjectTable& t, const Images& images, Surface& target) {
    const int32_t screenW = target.Width;
    const int32_t screenH = target.Height;
    DrawList list;
    const int n = BuildDrawList(t, screenW, list);

    for (int i = 0; i < n; ++i) {
        const int16_t slot = list[i];
        const int32_t halfW = t.ObjHalfWidth[slot];
        const int32_t halfH = t.ObjHalfHeight[slot];
        const int32_t x = t.ObjX[slot] - halfW;
        const int32_t y = t.ObjY[slot] - halfH;
        const int32_t w = t.ObjWidth[slot];
        const int32_t h = t.ObjHeight[slot];
        if (x + w < 0 || y + halfH < 0 || x > screenW + halfW || y > screenH + halfH) continue;
        const Surface* picture = images.Find(t.ObjKind[slot], t.ObjImage[slot]);
        if (picture == nullptr) continue;
        const Rect src{t.ObjSrcLeft[slot], t.ObjSrcTop[slot], t.ObjSrcRight[slot], t.ObjSrcBottom[slot]};

        // Each copy draws only when wholly on the target, so exactly one of these
        // draws an object that crosses a single edge.
        if (x >= 0 && x + w <= screenW) CopyKeyed(target, x, y, *picture, src);
        if (x < 0) {
            Rect r = src;
            r.Left = src.Left - x;
            CopyKeyed(target, 0, y, *picture, r);
        }
        if (x + w > screenW) {
            Rect r = src;
            r.Right = src.Right - (x + w - screenW);
            CopyKeyed(target, x, y, *picture, r);
        }
        if (y < 0) {
            Rect r = src;
            r.Top = src.Top - y;
            CopyKeyed(target, x, 0, *picture, r);
        }
        if (y + h > screenH) {
            Rect r = src;
            r.Bottom = src.Bottom - (y + h - screenH);
            CopyKeyed(target, x, y, *picture, r);
        }
    }
}

}  // namespace orbitex
