// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FrameScale.h"

#include <algorithm>
#include <cstring>

namespace orbitex {

namespace {

constexpr int kFrameWidth = 800;
constexpr int kFrameHeight = 600;
constexpr int kBlockSpan = 16;  // frame pixels one block of eight columns may read

// The vector helpers pass wide vectors by value. They are always inlined, also
// in a build without optimisation: a call from a clone built for wider vectors
// into a helper built for the baseline would pass them in other registers than
// the helper reads (and does crash a sanitizer build on an AVX-512 machine).
// Inlined, no such call exists, so the warning about the calling convention
// does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"

typedef uint16_t Pixels16 __attribute__((vector_size(32)));
typedef uint32_t Pixels32 __attribute__((vector_size(64)));

inline __attribute__((always_inline)) Pixels32 WidenLanes(const uint16_t* s) {
    Pixels16 v;
    std::memcpy(&v, s, sizeof v);
    const Pixels32 p = __builtin_convertvector(v, Pixels32);
    const Pixels32 r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// The loops below are most of what a presented frame costs without a GPU, so
// they are written for vectors (with no comparisons, which GCC would do lane
// by lane on vectors wider than the registers) and built for several
// instruction sets.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define ORBITEX_PIXEL_LOOP __attribute__((target_clones("default", "avx2", "arch=x86-64-v4")))
#else
#define ORBITEX_PIXEL_LOOP
#endif

// A stretch of `n` pixels of a row widened sixteen at a time, once or twice
// over. The last sixteen may overlap the step before; they write the same
// pixels there.
ORBITEX_PIXEL_LOOP
void WidenSpan(uint32_t* d, const uint16_t* s, int n) {
    if (n < 16) {
        for (int x = 0; x < n; ++x) d[x] = Widen(s[x]);
        return;
    }
    for (int x = 0;; x += 16) {
        if (x > n - 16) x = n - 16;
        const Pixels32 out = WidenLanes(s + x);
        std::memcpy(d + x, &out, sizeof out);
        if (x == n - 16) break;
    }
}

ORBITEX_PIXEL_LOOP
void WidenSpanTwice(uint32_t* d, const uint16_t* s, int n) {
    if (n < 16) {
        for (int x = 0; x < n; ++x) d[2 * x] = d[2 * x + 1] = Widen(s[x]);
        return;
    }
    const Pixels32 low = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7};
    const Pixels32 high = low + 8;
    for (int x = 0;; x += 16) {
        if (x > n - 16) x = n - 16;
        const Pixels32 out = WidenLanes(s + x);
        const Pixels32 a = __builtin_shuffle(out, low), b = __builtin_shuffle(out, high);
        std::memcpy(d + 2 * x, &a, sizeof a);
        std::memcpy(d + 2 * x + 16, &b, sizeof b);
        if (x == n - 16) break;
    }
}

// Each channel of a and b mixed, b weighing w / 256: red and blue in one
// product, green in another. For one pixel or a vector of them alike.
template <typename T>
inline __attribute__((always_inline)) T Mix(T a, T b, T w) {
    const T v = 256 - w;
    const T rb = (((a & 0xFF00FF) * v + (b & 0xFF00FF) * w) >> 8) & 0xFF00FF;
    const T g = (((a & 0x00FF00) * v + (b & 0x00FF00) * w) >> 8) & 0x00FF00;
    return rb | g;
}

typedef uint32_t Mix32 __attribute__((vector_size(32)));

// A row mixed from two rows, the second weighing w / 256, eight pixels at a time.
ORBITEX_PIXEL_LOOP
void MixRows(uint32_t* d, const uint32_t* a, const uint32_t* b, int n, uint32_t w) {
    int x = 0;
    const Mix32 u = Mix32{} + w;
    for (; x + 8 <= n; x += 8) {
        Mix32 p, q;
        std::memcpy(&p, a + x, sizeof p);
        std::memcpy(&q, b + x, sizeof q);
        const Mix32 out = Mix(p, q, u);
        std::memcpy(d + x, &out, sizeof out);
    }
    for (; x < n; ++x) d[x] = Mix(a[x], b[x], w);
}

// Blocks of eight output columns scaled across from a widened frame row:
// block k reads the sixteen frame pixels from base[k] on, picks each column's
// two among them by index and mixes them, the second weighing w / 256. A
// picked pair in registers, not a gather through memory per column.
ORBITEX_PIXEL_LOOP
void AcrossBlocks(uint32_t* d, const uint32_t* widened, const uint16_t* base, const uint32_t* first, const uint32_t* second,
                  const uint32_t* w, int blocks) {
    for (int k = 0; k < blocks; ++k, d += 8, first += 8, second += 8, w += 8) {
        Mix32 low, high, i, j, u;
        std::memcpy(&low, widened + base[k], sizeof low);
        std::memcpy(&high, widened + base[k] + 8, sizeof high);
        std::memcpy(&i, first, sizeof i);
        std::memcpy(&j, second, sizeof j);
        std::memcpy(&u, w, sizeof u);
        const Mix32 out = Mix(__builtin_shuffle(low, high, i), __builtin_shuffle(low, high, j), u);
        std::memcpy(d, &out, sizeof out);
    }
}

int FloorDiv(int64_t a, int64_t b) { return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b)); }

// Rows `top` to `bottom` of the frame, columns `left` to `right`, widened and
// enlarged by `factor` with nearest sampling into `out` (the enlarged
// rectangle's first pixel), `pitch` bytes a row.
void EnlargeRect(const uint16_t* frame, int left, int top, int right, int bottom, int factor, uint8_t* out, int pitch) {
    const int n = right - left;
    const auto rowBytes = static_cast<size_t>(n * factor) * sizeof(uint32_t);
    const uint16_t* s = frame + static_cast<size_t>(top) * kFrameWidth + static_cast<size_t>(left);
    for (int y = top; y < bottom; ++y, s += kFrameWidth) {
        auto* d = reinterpret_cast<uint32_t*>(out);
        if (factor == 1) {
            WidenSpan(d, s, n);
        } else if (factor == 2) {
            WidenSpanTwice(d, s, n);
        } else {
            for (int x = 0; x < n; ++x)
                for (int k = 0; k < factor; ++k) d[x * factor + k] = Widen(s[x]);
        }
        for (int k = 1; k < factor; ++k) std::memcpy(out + static_cast<size_t>(k) * static_cast<size_t>(pitch), out, rowBytes);
        out += static_cast<size_t>(factor) * static_cast<size_t>(pitch);
    }
}

}  // namespace

FrameLayout LayoutFor(int outWidth, int outHeight) {
    FrameLayout l;
    l.OutWidth = std::max(outWidth, 1);
    l.OutHeight = std::max(outHeight, 1);
    int w, h;
    if (int64_t{l.OutWidth} * kFrameHeight <= int64_t{l.OutHeight} * kFrameWidth) {
        w = l.OutWidth;
        h = std::max(1, static_cast<int>(int64_t{w} * kFrameHeight / kFrameWidth));
    } else {
        h = l.OutHeight;
        w = std::max(1, static_cast<int>(int64_t{h} * kFrameWidth / kFrameHeight));
    }
    const int left = (l.OutWidth - w) / 2, top = (l.OutHeight - h) / 2;
    l.Picture = {left, top, left + w, top + h};
    l.Factor = std::max(1, std::min(w / kFrameWidth, h / kFrameHeight));
    l.Exact = w == kFrameWidth * l.Factor && h == kFrameHeight * l.Factor;
    return l;
}

void OutputToFrame(const FrameLayout& layout, int x, int y, int& frameX, int& frameY) {
    const Rect& p = layout.Picture;
    frameX = FloorDiv(int64_t{x - p.Left} * kFrameWidth, p.Right - p.Left);
    frameY = FloorDiv(int64_t{y - p.Top} * kFrameHeight, p.Bottom - p.Top);
}

void FrameScaler::MakeTaps(Taps& taps, int outSize, int frameSize, int factor) {
    // Output pixel i samples the enlarged frame at its centre, (i + 1/2) * e /
    // outSize - 1/2 enlarged pixels, in 16.16 fixed point; the enlarged pixel
    // j is frame pixel j / factor.
    const int64_t enlarged = int64_t{frameSize} * factor;
    const auto n = static_cast<size_t>(outSize);
    taps.First.resize(n);
    taps.Second.resize(n);
    taps.Weight.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const int64_t twice = (2 * static_cast<int64_t>(i) + 1) * enlarged - outSize;
        const int64_t at = twice <= 0 ? 0 : twice * 65536 / (2 * int64_t{outSize});
        int64_t first = at >> 16;
        uint32_t weight = static_cast<uint32_t>((at >> 8) & 0xFF);
        if (first >= enlarged - 1) {
            first = enlarged - 1;
            weight = 0;
        }
        const auto a = static_cast<uint16_t>(first / factor), b = static_cast<uint16_t>((first + 1) / factor);
        const bool one = weight == 0 || a == b;
        taps.First[i] = a;
        taps.Second[i] = one ? a : b;
        taps.Weight[i] = one ? 0 : weight;
    }
}

void FrameScaler::Prepare(const FrameLayout& layout) {
    if (prepared_ && layout == layout_) return;
    layout_ = layout;
    const int w = layout.Picture.Right - layout.Picture.Left, h = layout.Picture.Bottom - layout.Picture.Top;
    MakeTaps(columns_, w, kFrameWidth, layout.Factor);
    MakeTaps(rows_, h, kFrameHeight, layout.Factor);
    // Room past the last frame pixel for a block's sixteen.
    widened_.assign(kFrameWidth + kBlockSpan, 0);
    for (std::vector<uint32_t>* row : {&across_[0], &across_[1]}) row->assign(static_cast<size_t>(w), 0);
    // Blocks of eight columns whose taps lie within sixteen frame pixels (all
    // of them unless the picture is under half the frame's size).
    const auto blocks = static_cast<size_t>(w / 8);
    blockBase_.assign(blocks, 0);
    blockFirst_.assign(blocks * 8, 0);
    blockSecond_.assign(blocks * 8, 0);
    blockFits_.assign(blocks, false);
    for (size_t b = 0; b < blocks; ++b) {
        const uint16_t base = columns_.First[8 * b];
        if (columns_.Second[8 * b + 7] - base >= kBlockSpan) continue;
        blockBase_[b] = base;
        for (size_t l = 0; l < 8; ++l) {
            blockFirst_[8 * b + l] = columns_.First[8 * b + l] - base;
            blockSecond_[8 * b + l] = columns_.Second[8 * b + l] - base;
        }
        blockFits_[b] = true;
    }
    prepared_ = true;
}

Rect FrameScaler::OutputOf(const Rect& area) const {
    const Rect& p = layout_.Picture;
    const Rect a{std::max(area.Left, 0), std::max(area.Top, 0), std::min(area.Right, kFrameWidth), std::min(area.Bottom, kFrameHeight)};
    if (!prepared_ || a.Left >= a.Right || a.Top >= a.Bottom) return {};
    // The taps only grow along the picture, so the pixels reading the area
    // are one run: from the first whose second tap reaches the area to the
    // last whose first tap is inside it.
    const auto span = [](const Taps& taps, int from, int to, int offset, int& begin, int& end) {
        const auto below = [](uint16_t tap, int v) { return tap < v; };
        begin = offset + static_cast<int>(std::lower_bound(taps.Second.begin(), taps.Second.end(), from, below) - taps.Second.begin());
        end = offset + static_cast<int>(std::lower_bound(taps.First.begin(), taps.First.end(), to, below) - taps.First.begin());
    };
    Rect out;
    span(columns_, a.Left, a.Right, p.Left, out.Left, out.Right);
    span(rows_, a.Top, a.Bottom, p.Top, out.Top, out.Bottom);
    if (out.Left >= out.Right || out.Top >= out.Bottom) return {};
    return out;
}

void FrameScaler::Scale(const uint16_t* frame, const Rect& out, uint8_t* pixels, int pitch) {
    const Rect& p = layout_.Picture;
    if (!prepared_ || out.Left < p.Left || out.Top < p.Top || out.Right > p.Right || out.Bottom > p.Bottom ||
        out.Left >= out.Right || out.Top >= out.Bottom)
        return;
    const int k = layout_.Factor;
    if (layout_.Exact && (out.Left - p.Left) % k == 0 && (out.Top - p.Top) % k == 0 && (out.Right - p.Left) % k == 0 &&
        (out.Bottom - p.Top) % k == 0) {
        // Every pixel a plain copy of the one frame pixel it enlarges.
        uint8_t* first = pixels + static_cast<size_t>(out.Top) * static_cast<size_t>(pitch) + static_cast<size_t>(out.Left) * 4;
        EnlargeRect(frame, (out.Left - p.Left) / k, (out.Top - p.Top) / k, (out.Right - p.Left) / k, (out.Bottom - p.Top) / k, k,
                    first, pitch);
        return;
    }
    ScaleLinear(frame, out, pixels, pitch);
}

const uint32_t* FrameScaler::Across(const uint16_t* frame, int row, const Rect& out, int slot) {
    std::vector<uint32_t>& across = across_[slot];
    if (acrossRow_[slot] == row) return across.data();
    const int left = out.Left - layout_.Picture.Left, right = out.Right - layout_.Picture.Left;
    const int from = columns_.First[static_cast<size_t>(left)], to = columns_.Second[static_cast<size_t>(right - 1)] + 1;
    WidenSpan(widened_.data() + from, frame + static_cast<size_t>(row) * kFrameWidth + static_cast<size_t>(from), to - from);
    uint32_t* d = across.data();  // from picture column `left` on
    const auto one = [&](int x) {
        const auto c = static_cast<size_t>(x);
        d[x - left] = Mix(widened_[columns_.First[c]], widened_[columns_.Second[c]], columns_.Weight[c]);
    };
    // Whole blocks of eight in lanes, in runs; the columns before, after and
    // between them one by one.
    int x = left;
    while (x < right) {
        const int b = x / 8;
        if (x % 8 != 0 || x + 8 > right || !blockFits_[static_cast<size_t>(b)]) {
            one(x++);
            continue;
        }
        int end = b + 1;
        while (8 * (end + 1) <= right && blockFits_[static_cast<size_t>(end)]) ++end;
        const auto at = static_cast<size_t>(8 * b);
        AcrossBlocks(d + (x - left), widened_.data(), blockBase_.data() + b, blockFirst_.data() + at, blockSecond_.data() + at,
                     columns_.Weight.data() + at, end - b);
        x = 8 * end;
    }
    acrossRow_[slot] = row;
    return across.data();
}

void FrameScaler::ScaleLinear(const uint16_t* frame, const Rect& out, uint8_t* pixels, int pitch) {
    // Each frame row is scaled across once, then every output row is mixed
    // from the two it lies between; rows alternate between two slots, so the
    // pair an output row needs is always at hand.
    acrossRow_[0] = acrossRow_[1] = -1;
    const int n = out.Right - out.Left;
    for (int y = out.Top; y < out.Bottom; ++y) {
        const auto r = static_cast<size_t>(y - layout_.Picture.Top);
        const int first = rows_.First[r], second = rows_.Second[r];
        auto* d = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * static_cast<size_t>(pitch)) + out.Left;
        const uint32_t* a = Across(frame, first, out, first & 1);
        if (rows_.Weight[r] == 0) {
            std::memcpy(d, a, static_cast<size_t>(n) * sizeof(uint32_t));
            continue;
        }
        const uint32_t* b = Across(frame, second, out, second & 1);
        MixRows(d, a, b, n, rows_.Weight[r]);
    }
}

}  // namespace orbitex
