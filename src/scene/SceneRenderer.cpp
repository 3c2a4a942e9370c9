#include "scene/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <utility>


namespace orbitex {

namespace {

// The selection sort below, done in one pass over a few classes of depth: the
// game draws at five depths, and the plain sort's n * n steps were most of an
// unchanged tick. Each step takes, among the places not yet settled, the first
// place holding the smallest depth, exactly as the plain sort's scan does, and
// exchanges it into the next settled place.
constexpr int kDepthClasses = 16;
constexpr int kWords = (kSlotCount + 63) / 64;

bool SortByFewDepths(DrawList& list, std::array<int16_t, kSlotCount>& key, int n) {
    std::array<int16_t, kDepthClasses> depth{};
    int classes = 0;
    std::array<uint8_t, kSlotCount> cls{};
    for (int i = 0; i < n; ++i) {
        int c = 0;
        while (c < classes && depth[static_cast<size_t>(c)] != key[static_cast<size_t>(i)]) ++c;
        if (c == classes) {
            if (classes == kDepthClasses) return false;
            depth[static_cast<size_t>(classes++)] = key[static_cast<size_t>(i)];
        }
        cls[static_cast<size_t>(i)] = static_cast<uint8_t>(c);
    }
    // Classes renumbered by depth, smallest first.
    std::array<uint8_t, kDepthClasses> rank{};
    for (int c = 0; c < classes; ++c)
        for (int o = 0; o < classes; ++o)
            if (depth[static_cast<size_t>(o)] < depth[static_cast<size_t>(c)]) ++rank[static_cast<size_t>(c)];
    std::array<std::array<uint64_t, kWords>, kDepthClasses> places{};
    std::array<int, kDepthClasses> count{};
    for (int i = 0; i < n; ++i) {
        const uint8_t c = rank[cls[static_cast<size_t>(i)]];
        cls[static_cast<size_t>(i)] = c;
        places[c][static_cast<size_t>(i) / 64] |= uint64_t{1} << (i % 64);
        ++count[c];
    }
    int lowest = 0;
    for (int j = 0; j < n; ++j) {
        while (count[static_cast<size_t>(lowest)] == 0) ++lowest;
        // Places before j are settled and in no class, so the search starts at j.
        const auto& bits = places[static_cast<size_t>(lowest)];
        size_t w = static_cast<size_t>(j) / 64;
        while (bits[w] == 0) ++w;
        const int m = static_cast<int>(w * 64) + __builtin_ctzll(bits[w]);
        const uint8_t cj = cls[static_cast<size_t>(j)];
        places[cj][static_cast<size_t>(j) / 64] &= ~(uint64_t{1} << (j % 64));
        if (m != j) {
            places[static_cast<size_t>(lowest)][static_cast<size_t>(m) / 64] &= ~(uint64_t{1} << (m % 64));
            places[cj][static_cast<size_t>(m) / 64] |= uint64_t{1} << (m % 64);
            cls[static_cast<size_t>(m)] = cj;
            std::swap(list[static_cast<size_t>(m)], list[static_cast<size_t>(j)]);
            std::swap(key[static_cast<size_t>(m)], key[static_cast<size_t>(j)]);
        }
        --count[static_cast<size_t>(lowest)];
    }
    return true;
}

}  // namespace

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
    if (SortByFewDepths(list, key, n)) return n;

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

void ListSceneCopies(const ObjectTable& t, const Images& images, const Surface& target, SceneCopies& copies) {
    copies.Count = 0;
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

        // Each copy draws only when wholly on the target, so at most one of these
        // draws an object; one that crosses a single edge is cut at that edge.
        SceneCopy candidates[5];
        int m = 0;
        if (x >= 0 && x + w <= screenW) candidates[m++] = {picture, src, x, y};
        if (x < 0) candidates[m++] = {picture, {src.Left - x, src.Top, src.Right, src.Bottom}, 0, y};
        if (x + w > screenW) candidates[m++] = {picture, {src.Left, src.Top, src.Right - (x + w - screenW), src.Bottom}, x, y};
        if (y < 0) candidates[m++] = {picture, {src.Left, src.Top - y, src.Right, src.Bottom}, x, 0};
        if (y + h > screenH) candidates[m++] = {picture, {src.Left, src.Top, src.Right, src.Bottom - (y + h - screenH)}, x, y};
        for (int c = 0; c < m; ++c) {
            if (!CopyFits(target, candidates[c].X, candidates[c].Y, *picture, candidates[c].Source)) continue;
            if (copies.Count < static_cast<int32_t>(copies.Copy.size())) copies.Copy[static_cast<size_t>(copies.Count++)] = candidates[c];
        }
    }
}

bool SameCopies(const SceneCopies& a, const SceneCopies& b) {
    return a.Count == b.Count && std::equal(a.Copy.begin(), a.Copy.begin() + a.Count, b.Copy.begin());
}

void KeepCopies(const SceneCopies& from, SceneCopies& to) {
    std::copy(from.Copy.begin(), from.Copy.begin() + from.Count, to.Copy.begin());
    to.Count = from.Count;
}

void ClearUncovered(const SceneCopies& copies, Surface& target, uint16_t value) {
    const int32_t height = target.Height;
    const auto width = static_cast<size_t>(target.Width);
    if (height <= 0 || width == 0 || target.Pixels.size() != width * static_cast<size_t>(height)) {
        target.Fill(value);
        return;
    }
    // Rows hidden by a copy as wide as the target whose pixels are all opaque;
    // narrower copies leave parts of every row they touch to the clear.
    constexpr int32_t kMaxRows = 4096;
    std::array<bool, kMaxRows> covered{};
    if (height > kMaxRows) {
        target.Fill(value);
        return;
    }
    for (int32_t i = 0; i < copies.Count; ++i) {
        const SceneCopy& c = copies.Copy[static_cast<size_t>(i)];
        if (c.X != 0 || static_cast<size_t>(c.Source.Right - c.Source.Left) != width) continue;
        if (!WhollyOpaque(*c.Picture, c.Source)) continue;
        const int32_t rows = c.Source.Bottom - c.Source.Top;
        std::fill(covered.begin() + c.Y, covered.begin() + c.Y + rows, true);
    }
    target.Runs.Ready = false;
    int32_t row = 0;
    while (row < height) {
        if (covered[static_cast<size_t>(row)]) {
            ++row;
            continue;
        }
        const int32_t first = row;
        while (row < height && !covered[static_cast<size_t>(row)]) ++row;
        std::fill(target.Pixels.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(first) * width),
                  target.Pixels.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(row) * width), value);
    }
}

void DrawCopies(const SceneCopies& copies, Surface& target) {
    for (int32_t i = 0; i < copies.Count; ++i) {
        const SceneCopy& c = copies.Copy[static_cast<size_t>(i)];
        CopyKeyed(target, c.X, c.Y, *c.Picture, c.Source);
    }
}

void DrawScene(const ObjectTable& t, const Images& images, Surface& target) {
    SceneCopies copies;
    ListSceneCopies(t, images, target, copies);
    DrawCopies(copies, target);
}

}  // namespace orbitex
