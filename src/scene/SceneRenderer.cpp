// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <cstdint>
#include <span>
#include <tuple>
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
    std::array<uint8_t, kSlotCount> cls;
    // The class of each depth seen, looked up by its low byte first: runs of
    // equal depths are the rule, so a miss is rare.
    std::array<uint8_t, 256> byLowByte;
    byLowByte.fill(0xFF);
    for (int i = 0; i < n; ++i) {
        const int16_t k = key[static_cast<size_t>(i)];
        const auto low = static_cast<uint8_t>(k);
        int c = byLowByte[low];
        if (c == 0xFF || depth[static_cast<size_t>(c)] != k) {
            c = 0;
            while (c < classes && depth[static_cast<size_t>(c)] != k) ++c;
            if (c == classes) {
                if (classes == kDepthClasses) return false;
                depth[static_cast<size_t>(classes++)] = k;
            }
            byLowByte[low] = static_cast<uint8_t>(c);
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

namespace {

// `list` and `key`, the first n listed in slot order, put in drawing order.
void SortDrawList(DrawList& list, std::array<int16_t, kSlotCount>& key, int n) {
    if (SortByFewDepths(list, key, n)) return;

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
}

}  // namespace

int BuildDrawList(const ObjectTable& t, int32_t screenW, DrawList& list, DrawOrderMemo* memo) {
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
    if (memo == nullptr) {
        SortDrawList(list, key, n);
        return n;
    }
    // The order follows from the slots listed and their depths alone.
    const auto bytes = static_cast<size_t>(n) * sizeof(int16_t);
    if (n == memo->Count && std::memcmp(list.data(), memo->Listed.data(), bytes) == 0 &&
        std::memcmp(key.data(), memo->Depth.data(), bytes) == 0) {
        std::memcpy(list.data(), memo->Sorted.data(), bytes);
        return n;
    }
    memo->Count = n;
    std::memcpy(memo->Listed.data(), list.data(), bytes);
    std::memcpy(memo->Depth.data(), key.data(), bytes);
    SortDrawList(list, key, n);
    std::memcpy(memo->Sorted.data(), list.data(), bytes);
    return n;
}

void ListSceneCopies(const ObjectTable& t, const Images& images, const Surface& target, SceneCopies& copies,
                     DrawOrderMemo* order) {
    copies.Count = 0;
    const int32_t screenW = target.Width;
    const int32_t screenH = target.Height;
    DrawList list;
    const int n = BuildDrawList(t, screenW, list, order);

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
        const auto add = [&](const Rect& source, int32_t atX, int32_t atY) {
            if (!CopyFits(target, atX, atY, *picture, source)) return;
            if (copies.Count < static_cast<int32_t>(copies.Copy.size()))
                copies.Copy[static_cast<size_t>(copies.Count++)] = {picture, source, atX, atY};
        };
        if (x >= 0 && x + w <= screenW) add(src, x, y);
        if (x < 0) add({src.Left - x, src.Top, src.Right, src.Bottom}, 0, y);
        if (x + w > screenW) add({src.Left, src.Top, src.Right - (x + w - screenW), src.Bottom}, x, y);
        if (y < 0) add({src.Left, src.Top - y, src.Right, src.Bottom}, x, 0);
        if (y + h > screenH) add({src.Left, src.Top, src.Right, src.Bottom - (y + h - screenH)}, x, y);
    }
}

void KeepCopies(const SceneCopies& from, SceneCopies& to) {
    std::copy(from.Copy.begin(), from.Copy.begin() + from.Count, to.Copy.begin());
    to.Count = from.Count;
}

namespace {

int64_t AreaOf(const Rect& r) { return int64_t{r.Right - r.Left} * (r.Bottom - r.Top); }

Rect Union(const Rect& a, const Rect& b) {
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
}

// `r` cut to a target `width` x `height`; false when nothing is left.
bool CutToTarget(Rect& r, int32_t width, int32_t height) {
    r.Left = std::max(r.Left, 0);
    r.Top = std::max(r.Top, 0);
    r.Right = std::min(r.Right, width);
    r.Bottom = std::min(r.Bottom, height);
    return r.Right > r.Left && r.Bottom > r.Top;
}

// Overlapping, or side by side with no pixel between.
bool Touch(const Rect& a, const Rect& b) {
    return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

}  // namespace

void Damage::Add(Rect r, int32_t width, int32_t height) {
    if (Everything) return;
    if (!CutToTarget(r, width, height)) return;
    // Already damage: common once a scroll's boxes have grown around it.
    for (int32_t i = 0; i < Count; ++i) {
        const Rect& a = Area[static_cast<size_t>(i)];
        if (a.Left <= r.Left && a.Top <= r.Top && a.Right >= r.Right && a.Bottom >= r.Bottom) return;
    }
    constexpr auto kRoom = static_cast<int32_t>(std::tuple_size_v<decltype(Area)>);
    for (;;) {
        // Rectangles that touch or overlap become one, so no pixel is drawn
        // twice and the list stays short.
        for (bool merged = true; merged;) {
            merged = false;
            for (int32_t i = 0; i < Count; ++i) {
                Rect& a = Area[static_cast<size_t>(i)];
                if (!Touch(a, r)) continue;
                r = Union(a, r);
                a = Area[static_cast<size_t>(--Count)];
                merged = true;
                break;
            }
        }
        if (Count < kRoom) {
            Area[static_cast<size_t>(Count++)] = r;
            return;
        }
        // No room: of the list and the new one, the two whose joint box adds
        // the fewest pixels become that box, which is placed anew. Many small
        // changes close together (a board scrolling) thus end as a few boxes
        // around them, not as the whole screen.
        std::array<Rect, kRoom + 1> all;
        std::copy(Area.begin(), Area.end(), all.begin());
        all[kRoom] = r;
        std::array<int64_t, kRoom + 1> area;
        for (size_t i = 0; i < all.size(); ++i) area[i] = AreaOf(all[i]);
        size_t bestI = 0, bestJ = 1;
        int64_t bestCost = INT64_MAX;
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                const int64_t cost = AreaOf(Union(all[i], all[j])) - area[i] - area[j];
                if (cost < bestCost) {
                    bestCost = cost;
                    bestI = i;
                    bestJ = j;
                }
            }
        r = Union(all[bestI], all[bestJ]);
        Count = 0;
        for (size_t i = 0; i < all.size(); ++i)
            if (i != bestI && i != bestJ) Area[static_cast<size_t>(Count++)] = all[i];
    }
}

void DamageRun::Flush() {
    if (holding_) damage_.Add(held_, width_, height_);
    holding_ = false;
}

namespace {

bool Intersect(const Rect& a, const Rect& b, Rect& out) {
    out = {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
    return out.Left < out.Right && out.Top < out.Bottom;
}

}  // namespace

namespace {

// Room for the copies of two frames, and a hash table over one of them.
constexpr int32_t kCopyRoom = kSlotCount;
constexpr size_t kHashSize = 2048;  // a power of two, over twice the copies a frame can have
static_assert(kHashSize >= 2 * kCopyRoom);
// Past this many copies out of order, each one's whole place is damage rather
// than its overlaps with the others, which would cost a pass over all of them
// per copy.
constexpr int32_t kMostReordered = 64;

size_t HashOf(const SceneCopy& c) {
    uint64_t h = reinterpret_cast<uintptr_t>(c.Picture);
    for (const int32_t v : {c.Source.Left, c.Source.Top, c.Source.Right, c.Source.Bottom, c.X, c.Y})
        h = (h ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
    return static_cast<size_t>(h ^ (h >> 29)) & (kHashSize - 1);
}

}  // namespace

namespace {

// Of m pairs of copies, in their order now, whose partners before stand at
// rise[0 .. m): marks in `inOrder` the longest run of them whose partners
// rise, so that of every two pairs that changed places one lies outside it;
// returns how many lie outside.
int32_t MarkInOrder(const int16_t* rise, int32_t m, std::array<bool, kCopyRoom>& inOrder) {
    std::array<int16_t, kCopyRoom> ends;      // ends[l]: the pair ending the best rising run of length l + 1
    std::array<int16_t, kCopyRoom> previous;  // the pair before each in its run
    int32_t runs = 0;
    for (int32_t j = 0; j < m; ++j) {
        const int16_t p = rise[j];
        int32_t lo = 0, hi = runs;
        while (lo < hi) {
            const int32_t mid = (lo + hi) / 2;
            if (rise[ends[static_cast<size_t>(mid)]] < p) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        previous[static_cast<size_t>(j)] = lo > 0 ? ends[static_cast<size_t>(lo - 1)] : int16_t{-1};
        ends[static_cast<size_t>(lo)] = static_cast<int16_t>(j);
        if (lo == runs) ++runs;
    }
    std::fill_n(inOrder.begin(), m, false);
    for (int32_t j = runs > 0 ? ends[static_cast<size_t>(runs - 1)] : -1; j >= 0; j = previous[static_cast<size_t>(j)])
        inOrder[static_cast<size_t>(j)] = true;
    return m - runs;
}

// Calls `each` with the overlap of every two pairs (as MarkInOrder's) that
// changed places and overlap now, `placeOf(j)` being where pair j draws.
template <typename PlaceOf, typename Each>
void ForReorderedOverlaps(const int16_t* rise, int32_t m, const std::array<bool, kCopyRoom>& inOrder, PlaceOf&& placeOf,
                          Each&& each) {
    for (int32_t j = 0; j < m; ++j) {
        if (inOrder[static_cast<size_t>(j)]) continue;
        const Rect place = placeOf(j);
        for (int32_t o = 0; o < m; ++o) {
            if (o == j) continue;
            if ((o < j) == (rise[o] < rise[j])) continue;  // the same order before as now
            Rect overlap;
            if (Intersect(place, placeOf(o), overlap)) each(overlap);
        }
    }
}

}  // namespace

void DiffCopies(std::span<const SceneCopy> before, std::span<const SceneCopy> now, int32_t width, int32_t height,
                Damage& damage) {
    // The pixel at a place comes from the copies over it, in their order. So a
    // frame draws the same pixels as the one before it wherever every copy over
    // the place is in both lists and any two of them keep their order: the
    // damage is the places of the copies found in only one list, and where two
    // copies found in both overlap but have changed places in the order (as
    // equal depths can when an object comes into view: the depth sort is not
    // stable). A common start and end of the lists are passed over first.
    const auto a = static_cast<int32_t>(before.size()), b = static_cast<int32_t>(now.size());
    int32_t head = 0;
    while (head < a && head < b && before[static_cast<size_t>(head)] == now[static_cast<size_t>(head)]) ++head;
    int32_t tail = 0;
    while (tail < a - head && tail < b - head && before[static_cast<size_t>(a - 1 - tail)] == now[static_cast<size_t>(b - 1 - tail)])
        ++tail;
    const int32_t oldCount = a - head - tail, newCount = b - head - tail;
    if (oldCount == 0 && newCount == 0) return;
    const SceneCopy* was = before.data() + head;
    const SceneCopy* is = now.data() + head;

    // The copies before, chained per hash bucket in their order, so that equal
    // copies pair first with first.
    std::array<int16_t, kHashSize> bucket;
    bucket.fill(-1);
    std::array<int16_t, kCopyRoom> next;
    for (int32_t i = oldCount - 1; i >= 0; --i) {
        int16_t& first = bucket[HashOf(was[i])];
        next[static_cast<size_t>(i)] = first;
        first = static_cast<int16_t>(i);
    }
    std::array<bool, kCopyRoom> taken{};
    // For each copy now, its partner before, or -1.
    std::array<int16_t, kCopyRoom> partner;
    std::array<int16_t, kCopyRoom> lone;  // the copies now without a partner
    int32_t lonely = 0;
    for (int32_t i = 0; i < newCount; ++i) {
        partner[static_cast<size_t>(i)] = -1;
        for (int16_t k = bucket[HashOf(is[i])]; k >= 0; k = next[static_cast<size_t>(k)]) {
            if (taken[static_cast<size_t>(k)] || !(was[k] == is[i])) continue;
            taken[static_cast<size_t>(k)] = true;
            partner[static_cast<size_t>(i)] = k;
            break;
        }
        if (partner[static_cast<size_t>(i)] < 0) lone[static_cast<size_t>(lonely++)] = static_cast<int16_t>(i);
    }
    // The copies without a partner on either side, taken in their order side by
    // side: a copy that moved a little (a scroll) is one box over both places.
    DamageRun run(damage, width, height);
    int32_t n = 0;
    for (int32_t k = 0; k < oldCount; ++k) {
        if (taken[static_cast<size_t>(k)]) continue;
        const Rect gone = Destination(was[k]);
        if (n < lonely) {
            const Rect come = Destination(is[lone[static_cast<size_t>(n++)]]);
            if (Touch(gone, come)) {
                run.Add(Union(gone, come));
                continue;
            }
            run.Add(come);
        }
        run.Add(gone);
    }
    for (; n < lonely; ++n) run.Add(Destination(is[lone[static_cast<size_t>(n)]]));

    // The paired copies that keep their order are the longest run of them whose
    // partners rise; every pair of copies that changed places has at least one
    // copy outside it.
    std::array<int16_t, kCopyRoom> paired;  // places now of the paired copies
    std::array<int16_t, kCopyRoom> rise;    // and their partners
    int32_t m = 0;
    for (int32_t i = 0; i < newCount; ++i) {
        if (partner[static_cast<size_t>(i)] < 0) continue;
        rise[static_cast<size_t>(m)] = partner[static_cast<size_t>(i)];
        paired[static_cast<size_t>(m++)] = static_cast<int16_t>(i);
    }
    std::array<bool, kCopyRoom> inOrder;
    const int32_t outside = MarkInOrder(rise.data(), m, inOrder);
    if (outside == 0) return;
    const auto placeOf = [&](int32_t j) { return Destination(is[paired[static_cast<size_t>(j)]]); };
    if (outside > kMostReordered) {
        for (int32_t j = 0; j < m; ++j)
            if (!inOrder[static_cast<size_t>(j)]) run.Add(placeOf(j));
        return;
    }
    ForReorderedOverlaps(rise.data(), m, inOrder, placeOf, [&](const Rect& overlap) { run.Add(overlap); });
}

namespace {

// The columns of copy `c` moved by `dx` that lie in [from, to); empty when
// Left >= Right.
struct Span {
    int32_t Left, Right;
};
Span ColumnsIn(const SceneCopy& c, int32_t dx, int32_t from, int32_t to) {
    return {std::max(c.X + dx, from), std::min(c.X + dx + c.Source.Right - c.Source.Left, to)};
}

// The shift that takes screen column x of copy `o` to that of copy `n`, when
// both show the same rows of the same picture; 0 otherwise.
int32_t ShiftBetween(const SceneCopy& o, const SceneCopy& n) {
    if (o.Picture != n.Picture || o.Y != n.Y || o.Source.Top != n.Source.Top || o.Source.Bottom != n.Source.Bottom) return 0;
    return (n.X - n.Source.Left) - (o.X - o.Source.Left);
}

// A copy's place as the columns [from, to) show it, moved by `dx`: what two
// copies of the two lists must share to draw the same pixels there.
struct MovedPlace {
    const Surface* Picture;
    int32_t Y, Top, Bottom, Mapping;  // Mapping: the screen column that shows source column 0
    Span Columns;

    bool operator==(const MovedPlace& o) const {
        return Picture == o.Picture && Y == o.Y && Top == o.Top && Bottom == o.Bottom && Mapping == o.Mapping &&
               Columns.Left == o.Columns.Left && Columns.Right == o.Columns.Right;
    }
};

MovedPlace PlaceMoved(const SceneCopy& c, int32_t dx, int32_t from, int32_t to) {
    return {c.Picture, c.Y, c.Source.Top, c.Source.Bottom, c.X + dx - c.Source.Left, ColumnsIn(c, dx, from, to)};
}

size_t HashOf(const MovedPlace& p, size_t mask) {
    uint64_t h = reinterpret_cast<uintptr_t>(p.Picture);
    for (const int32_t v : {p.Y, p.Top, p.Bottom, p.Mapping, p.Columns.Left, p.Columns.Right})
        h = (h ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
    return static_cast<size_t>(h ^ (h >> 29)) & mask;
}

int32_t BottomOf(const SceneCopy& c) { return c.Y + c.Source.Bottom - c.Source.Top; }

// Whether copy `c` lies on rows [top, bottom): wholly (1), not at all (0), or
// partly (-1).
int OnRows(const SceneCopy& c, int32_t top, int32_t bottom) {
    if (c.Y >= top && BottomOf(c) <= bottom) return 1;
    if (BottomOf(c) <= top || c.Y >= bottom) return 0;
    return -1;
}

// Fewer copies moving together are not worth a layer of their own.
constexpr int32_t kFewestMoved = 4;

// PairRun's quick way, for a run on rows [top, bottom) known from the frame
// before (those of its layer) whose members kept their order: the two lists
// walked side by side, passing over members that left or came in and copies
// wholly off the rows; after the last pair no copy on the rows may follow in
// either list. Returns how many pairs matched, 0 when it is not so.
int32_t PairRunInOrder(const SceneCopy* before, int32_t a, const SceneCopy* now, int32_t b, int32_t dx, int32_t from,
                       int32_t to, uint16_t key, int32_t top, int32_t bottom, CopyShift& shift) {
    int32_t i = 0, j = 0, pairs = 0, lastBefore = -1, lastNow = -1;
    for (;;) {
        // Copies off the rows, and members with no columns on both lists' common part.
        while (i < a) {
            const int on = OnRows(before[i], top, bottom);
            if (on < 0) return 0;
            if (on == 1) {
                const Span s = ColumnsIn(before[i], dx, from, to);
                if (s.Left < s.Right) break;
                lastBefore = i;  // left over the edge
            }
            ++i;
        }
        while (j < b) {
            const int on = OnRows(now[j], top, bottom);
            if (on < 0) return 0;
            if (on == 1) {
                if (now[j].Picture->ColourKey != key) return 0;
                const Span s = ColumnsIn(now[j], 0, from, to);
                if (s.Left < s.Right) break;
                lastNow = j;  // came in over the edge
            }
            ++j;
        }
        if (i == a || j == b) return i == a && j == b && pairs >= kFewestMoved ? (shift.RunEndBefore = lastBefore + 1, shift.RunEnd = lastNow + 1, shift.Top = top, shift.Bottom = bottom, pairs) : 0;
        const SceneCopy& o = before[i];
        const SceneCopy& n = now[j];
        // A screen column x shows source column x - X + Source.Left.
        if (o.Picture != n.Picture || o.Y != n.Y || o.Source.Top != n.Source.Top || o.Source.Bottom != n.Source.Bottom ||
            n.X - n.Source.Left != o.X + dx - o.Source.Left)
            return 0;
        const Span so = ColumnsIn(o, dx, from, to), sn = ColumnsIn(n, 0, from, to);
        if (so.Left != sn.Left || so.Right != sn.Right) return 0;
        lastBefore = i++;
        lastNow = j++;
        ++pairs;
    }
}

// The run of `before` [0, a) and `now` [0, b) moved by `dx`, whose columns on
// the target before are [from, to) now: each copy now is paired with the
// first free copy before that draws the same there, in whatever order (the
// depth sort reorders equal depths as copies come and go); a copy now with no
// columns there came in over the edge and needs none. The run's members lie on
// its rows (those of `keptTop` .. `keptBottom` when they hold them all, else
// its own); copies within the run that lie wholly off them are none of its
// business (a palette at the board's depth). Every member before must be paired
// or have left. Returns how many pairs matched, 0 when it is no run.
int32_t PairRun(const SceneCopy* before, int32_t a, const SceneCopy* now, int32_t b, int32_t dx, int32_t from,
                int32_t to, uint16_t key, int32_t keptTop, int32_t keptBottom, CopyShift& shift) {
    size_t size = 16;
    while (size < 2 * static_cast<size_t>(a)) size *= 2;
    const size_t mask = size - 1;
    std::array<int16_t, kHashSize> bucket;
    std::fill_n(bucket.begin(), size, int16_t{-1});
    std::array<int16_t, kCopyRoom> next;
    std::array<MovedPlace, kCopyRoom> place;
    for (int32_t i = a - 1; i >= 0; --i) {
        MovedPlace& p = place[static_cast<size_t>(i)];
        p = PlaceMoved(before[i], dx, from, to);
        if (p.Columns.Left >= p.Columns.Right) continue;
        int16_t& first = bucket[HashOf(p, mask)];
        next[static_cast<size_t>(i)] = first;
        first = static_cast<int16_t>(i);
    }
    std::array<bool, kCopyRoom> taken{};
    std::array<bool, kCopyRoom> member{};  // of the copies now
    std::array<int16_t, kCopyRoom> rise;      // per pair, in the order now: its copy before
    std::array<int16_t, kCopyRoom> pairedAt;  // and now
    int32_t m = 0, lastNow = -1;
    int32_t top = INT32_MAX, bottom = INT32_MIN;
    for (int32_t j = 0; j < b; ++j) {
        const SceneCopy& c = now[j];
        if (c.Picture->ColourKey != key) continue;
        const MovedPlace p = PlaceMoved(c, 0, from, to);
        if (p.Columns.Left < p.Columns.Right) {
            int16_t k = bucket[HashOf(p, mask)];
            while (k >= 0 && (taken[static_cast<size_t>(k)] || !(place[static_cast<size_t>(k)] == p)))
                k = next[static_cast<size_t>(k)];
            if (k < 0) continue;
            taken[static_cast<size_t>(k)] = true;
            rise[static_cast<size_t>(m)] = k;
            pairedAt[static_cast<size_t>(m++)] = static_cast<int16_t>(j);
        }
        member[static_cast<size_t>(j)] = true;
        lastNow = j;
        top = std::min(top, c.Y);
        bottom = std::max(bottom, BottomOf(c));
    }
    if (m < kFewestMoved) return 0;
    if (keptTop <= top && bottom <= keptBottom) {
        top = keptTop;
        bottom = keptBottom;
    }
    // Within the run, a copy is on its rows or wholly off them.
    for (int32_t j = 0; j <= lastNow; ++j) {
        const int on = OnRows(now[j], top, bottom);
        if (on < 0 || (on == 1 && !member[static_cast<size_t>(j)])) return 0;
    }
    int32_t lastBefore = -1;
    for (int32_t i = 0; i < a; ++i)
        if (taken[static_cast<size_t>(i)] || (place[static_cast<size_t>(i)].Columns.Left >= place[static_cast<size_t>(i)].Columns.Right &&
                                              OnRows(before[i], top, bottom) != 0))
            lastBefore = i;
    for (int32_t i = 0; i <= lastBefore; ++i) {
        const int on = OnRows(before[i], top, bottom);
        if (on < 0) return 0;
        // A member before that is not here now changed: no run.
        if (on == 1 && !taken[static_cast<size_t>(i)] &&
            place[static_cast<size_t>(i)].Columns.Left < place[static_cast<size_t>(i)].Columns.Right)
            return 0;
    }
    shift.RunEndBefore = lastBefore + 1;
    shift.RunEnd = lastNow + 1;
    shift.Top = top;
    shift.Bottom = bottom;
    // Where members that changed places overlap, the layer is drawn anew.
    std::array<bool, kCopyRoom> inOrder;
    const int32_t outside = MarkInOrder(rise.data(), m, inOrder);
    if (outside > kMostReordered) {
        shift.RepaintAll = true;
    } else if (outside > 0) {
        ForReorderedOverlaps(
            rise.data(), m, inOrder, [&](int32_t p) { return Destination(now[pairedAt[static_cast<size_t>(p)]]); },
            [&](const Rect& overlap) {
                if (shift.RepaintCount < static_cast<int32_t>(shift.Repaint.size())) {
                    shift.Repaint[static_cast<size_t>(shift.RepaintCount++)] = overlap;
                } else {
                    shift.RepaintAll = true;
                }
            });
    }
    return m;
}

}  // namespace

bool FindShift(const SceneCopies& before, const SceneCopies& now, int32_t width, int32_t mostDx, int32_t keptTop,
               int32_t keptBottom, CopyShift& shift) {
    const int32_t a = before.Count, b = now.Count;
    int32_t head = 0;
    while (head < a && head < b && before.Copy[static_cast<size_t>(head)] == now.Copy[static_cast<size_t>(head)]) ++head;
    if (head == a || head == b) return false;
    const SceneCopy* was = before.Copy.data() + head;
    const SceneCopy* is = now.Copy.data() + head;
    const int32_t oldCount = a - head, newCount = b - head;

    // The shift is that between two copies at the start of the run: the first
    // ones, unless one of them has just come in or left.
    constexpr int32_t kTried = 3;
    std::array<int32_t, 2 * kTried> tried{};
    int32_t triedCount = 0;
    for (int32_t k = 0; k < 2 * kTried; ++k) {
        const int32_t i = k < kTried ? 0 : k - kTried + 1, j = k < kTried ? k : 0;
        if (i >= oldCount || j >= newCount) continue;
        const int32_t dx = ShiftBetween(was[i], is[j]);
        if (dx == 0 || dx > mostDx || -dx > mostDx || dx >= width || -dx >= width) continue;
        if (std::find(tried.begin(), tried.begin() + triedCount, dx) != tried.begin() + triedCount) continue;
        tried[static_cast<size_t>(triedCount++)] = dx;
        // The columns on the target before, where they are now.
        const int32_t from = std::max(dx, 0), to = std::min(width + dx, width);
        CopyShift found;
        const uint16_t key = is[j].Picture->ColourKey;
        if ((keptTop >= keptBottom ||
             PairRunInOrder(was, oldCount, is, newCount, dx, from, to, key, keptTop, keptBottom, found) == 0) &&
            PairRun(was, oldCount, is, newCount, dx, from, to, key, keptTop, keptBottom, found) == 0)
            continue;
        found.Dx = dx;
        found.Head = head;
        found.RunEndBefore += head;
        found.RunEnd += head;
        found.Key = is[j].Picture->ColourKey;
        shift = found;
        return true;
    }
    return false;
}

namespace {

// Room for the copies of a list, not set up: only the entries written are read.
union CopyRoom {
    CopyRoom() {}
    std::array<SceneCopy, kCopyRoom> Copy;
};

// The copies of `list` that are not members of the run [head, end) on rows
// [top, bottom), in their order, into `room`; returns how many.
int32_t OthersOf(const SceneCopies& list, int32_t head, int32_t end, int32_t top, int32_t bottom, CopyRoom& room) {
    int32_t n = 0;
    for (int32_t i = head; i < list.Count; ++i)
        if (i >= end || OnRows(list.Copy[static_cast<size_t>(i)], top, bottom) == 0)
            room.Copy[static_cast<size_t>(n++)] = list.Copy[static_cast<size_t>(i)];
    return n;
}

}  // namespace

void AddShiftDamage(const SceneCopies& before, const SceneCopies& now, const CopyShift& shift, int32_t width,
                    int32_t height, Damage& damage) {
    const int32_t dx = shift.Dx;
    {
        DamageRun run(damage, width, height);
        // A member now and the place it came from: together they hold the
        // place it had before, when it had one, also when either is cut at an
        // edge.
        for (int32_t j = shift.Head; j < shift.RunEnd; ++j) {
            const SceneCopy& c = now.Copy[static_cast<size_t>(j)];
            const int32_t bottom = BottomOf(c);
            if (bottom <= shift.Top || c.Y >= shift.Bottom) continue;  // off the run's rows
            const int32_t right = c.X + c.Source.Right - c.Source.Left;
            run.Add({std::min(c.X, c.X - dx), c.Y, std::max(right, right - dx), bottom});
        }
        // Members that moved off the target are in no place of now: those
        // whose columns moved lie wholly past the edge.
        for (int32_t i = shift.Head; i < shift.RunEndBefore; ++i) {
            const SceneCopy& c = before.Copy[static_cast<size_t>(i)];
            const int32_t right = c.X + c.Source.Right - c.Source.Left;
            if (dx > 0 ? c.X + dx < width : right + dx > 0) continue;
            if (BottomOf(c) <= shift.Top || c.Y >= shift.Bottom) continue;
            run.Add(Destination(c));
        }
    }
    // The copies off the run's rows, and those after it, are compared as any
    // others.
    const auto others = [&](const SceneCopies& list, int32_t end, CopyRoom& room) {
        bool aside = false;
        for (int32_t i = shift.Head; i < end && !aside; ++i) aside = OnRows(list.Copy[static_cast<size_t>(i)], shift.Top, shift.Bottom) == 0;
        if (!aside) return std::span<const SceneCopy>(list.Copy.data() + end, static_cast<size_t>(list.Count - end));
        return std::span<const SceneCopy>(room.Copy.data(),
                                          static_cast<size_t>(OthersOf(list, shift.Head, end, shift.Top, shift.Bottom, room)));
    };
    CopyRoom wasRoom, isRoom;
    DiffCopies(others(before, shift.RunEndBefore, wasRoom), others(now, shift.RunEnd, isRoom), width, height, damage);
}

Rect BoundsOf(std::span<const Rect> areas) {
    Rect bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const Rect& a : areas) bounds = Union(bounds, a);
    return bounds;
}

namespace {

// BoundsOf `areas`, cut to `target`; false
// when nothing of them lies on it.
bool BoundsOn(std::span<const Rect> areas, const Surface& target, Rect& bounds) {
    return Intersect(BoundsOf(areas), {0, 0, target.Width, target.Height}, bounds);
}

// The one copy, only its parts inside `areas`, from the same places of the picture.
void CopyInside(const SceneCopy& c, std::span<const Rect> areas, Surface& target) {
    const Rect place = Destination(c);
    for (const Rect& a : areas) {
        Rect part;
        if (!Intersect(place, a, part)) continue;
        const Rect source{c.Source.Left + part.Left - c.X, c.Source.Top + part.Top - c.Y, c.Source.Left + part.Right - c.X,
                          c.Source.Top + part.Bottom - c.Y};
        CopyKeyed(target, part.Left, part.Top, *c.Picture, source);
    }
}

}  // namespace

void ClearUncovered(const SceneCopies& copies, Surface& target, uint16_t value, std::span<const Rect> within) {
    const int32_t height = target.Height;
    const auto width = static_cast<size_t>(target.Width);
    constexpr int32_t kMaxRows = 4096;
    if (height <= 0 || width == 0 || target.Pixels.size() != width * static_cast<size_t>(height) || height > kMaxRows) {
        target.Fill(value);
        return;
    }
    // Most frames have a background under everything: then nothing is left
    // to clear, and the rows need not be counted.
    if (!within.empty()) {
        const Rect bounds = BoundsOf(within);
        for (int32_t i = 0; i < copies.Count; ++i) {
            const SceneCopy& c = copies.Copy[static_cast<size_t>(i)];
            if (c.X != 0 || static_cast<size_t>(c.Source.Right - c.Source.Left) != width) continue;
            if (c.Y <= std::max(bounds.Top, 0) && c.Y + c.Source.Bottom - c.Source.Top >= std::min(bounds.Bottom, height) &&
                WhollyOpaque(*c.Picture, c.Source))
                return;
            break;  // the first such copy only: a quick look, not a search
        }
    }
    // Rows hidden by a copy as wide as the target whose pixels are all opaque;
    // narrower copies leave parts of every row they touch to the clear.
    std::array<bool, kMaxRows> covered{};
    for (int32_t i = 0; i < copies.Count; ++i) {
        const SceneCopy& c = copies.Copy[static_cast<size_t>(i)];
        if (c.X != 0 || static_cast<size_t>(c.Source.Right - c.Source.Left) != width) continue;
        const int32_t rows = c.Source.Bottom - c.Source.Top;
        // Rows already covered need no look at the picture (a whole-screen
        // background covers them all first).
        if (std::all_of(covered.begin() + c.Y, covered.begin() + c.Y + rows, [](bool b) { return b; })) continue;
        if (!WhollyOpaque(*c.Picture, c.Source)) continue;
        std::fill(covered.begin() + c.Y, covered.begin() + c.Y + rows, true);
    }
    target.Runs.Ready = false;
    uint16_t* pixels = target.Pixels.data();
    const Rect all{0, 0, target.Width, height};
    const auto clear = [&](const Rect& area) {
        const auto left = static_cast<size_t>(area.Left);
        const auto span = static_cast<size_t>(area.Right - area.Left);
        for (int32_t row = area.Top; row < area.Bottom; ++row)
            if (!covered[static_cast<size_t>(row)]) std::fill_n(pixels + static_cast<size_t>(row) * width + left, span, value);
    };
    if (within.empty()) {
        clear(all);
        return;
    }
    for (const Rect& a : within) {
        Rect area;
        if (Intersect(all, a, area)) clear(area);
    }
}

void DrawCopies(const SceneCopies& copies, Surface& target) {
    for (int32_t i = 0; i < copies.Count; ++i) {
        const SceneCopy& c = copies.Copy[static_cast<size_t>(i)];
        CopyKeyed(target, c.X, c.Y, *c.Picture, c.Source);
    }
}

void DrawCopies(std::span<const SceneCopy> copies, Surface& target, std::span<const Rect> areas) {
    Rect bounds;
    if (!BoundsOn(areas, target, bounds)) return;
    // The areas do not overlap, so each copy may be made in all of them before
    // the next: every area still sees the copies in their order.
    for (const SceneCopy& c : copies) {
        Rect part;
        if (!Intersect(Destination(c), bounds, part)) continue;
        CopyInside(c, areas, target);
    }
}

void DrawScene(const ObjectTable& t, const Images& images, Surface& target) {
    SceneCopies copies;
    ListSceneCopies(t, images, target, copies);
    DrawCopies(copies, target);
}

}  // namespace orbitex
