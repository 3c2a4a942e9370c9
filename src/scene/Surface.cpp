// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/Surface.h"

#include <algorithm>
#include <cstring>

// The per-pixel copy is built for several instruction sets, and the best one
// the machine has is picked once, at the first copy: baseline SSE2 alone
// leaves most of a modern core's width unused. Each build uses vectors no wider
// than its registers: GCC turns a comparison of wider vectors into one scalar
// comparison per lane, which made the copy of a cell ten times slower on a
// machine with AVX2 but without AVX-512.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define ORBITEX_X86_BUILDS 1
#include <immintrin.h>
#endif

// The vector helpers below pass wide vectors by value. They are always inlined,
// also in a build without optimisation: a call from a clone built for wider
// vectors into a helper built for the baseline would pass them in other
// registers than the helper reads (and does crash a sanitizer build on an
// AVX-512 machine). Inlined, no such call exists, so the warning about the
// calling convention does not apply.
#define ORBITEX_VECTOR_HELPER inline __attribute__((always_inline))
#pragma GCC diagnostic ignored "-Wpsabi"

namespace orbitex {

namespace {

// Below this many pixels per run on average, testing each pixel with wide
// vectors is cheaper than a call per run (measured with bench/CopyBench.cpp:
// the button, cell and font sheets, 2 to 60 pixels a run, are faster pixel by
// pixel; the layout picture, hundreds a run, by runs).
constexpr size_t kLongRun = 64;

constexpr int32_t kMaxRunWidth = 65535;

}  // namespace

void Surface::Resize(int32_t width, int32_t height) {
    Width = width;
    Height = height;
    Pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    Runs.Ready = false;
}

void Surface::Fill(uint16_t value) {
    std::fill(Pixels.begin(), Pixels.end(), value);
    Runs.Ready = false;
}

void Surface::Prepare() {
    Runs.Ready = false;
    Runs.RowFirst.clear();
    Runs.Runs.clear();
    if (Width <= 0 || Height <= 0 || Width > kMaxRunWidth || Pixels.size() != static_cast<size_t>(Width) * Height) return;
    const uint16_t key = ColourKey;
    size_t opaquePixels = 0;
    Runs.RowFirst.reserve(static_cast<size_t>(Height) + 1);
    Runs.RowFirst.push_back(0);
    for (int32_t y = 0; y < Height; ++y) {
        const uint16_t* p = Pixels.data() + static_cast<size_t>(y) * Width;
        int32_t x = 0;
        while (x < Width) {
            while (x < Width && p[x] == key) ++x;
            const int32_t begin = x;
            while (x < Width && p[x] != key) ++x;
            if (x > begin) {
                Runs.Runs.push_back({static_cast<uint16_t>(begin), static_cast<uint16_t>(x)});
                opaquePixels += static_cast<size_t>(x - begin);
            }
        }
        Runs.RowFirst.push_back(static_cast<uint32_t>(Runs.Runs.size()));
    }
    Runs.Key = key;
    Runs.Opaque = opaquePixels == Pixels.size();
    Runs.Long = !Runs.Runs.empty() && opaquePixels >= kLongRun * Runs.Runs.size();
    Runs.Ready = true;
}

namespace {

// A row of `n` lanes (n a power of two) is loaded, blended and stored whole:
// key lanes keep the target's pixel, the rest take the picture's.
template <int N>
struct LaneVector;
template <>
struct LaneVector<4> {
    typedef uint16_t Type __attribute__((vector_size(8)));
};
template <>
struct LaneVector<8> {
    typedef uint16_t Type __attribute__((vector_size(16)));
};
template <>
struct LaneVector<16> {
    typedef uint16_t Type __attribute__((vector_size(32)));
};
template <>
struct LaneVector<32> {
    typedef uint16_t Type __attribute__((vector_size(64)));
};
template <int N>
using Lanes = typename LaneVector<N>::Type;

template <int N>
ORBITEX_VECTOR_HELPER Lanes<N> Load(const uint16_t* p) {
    Lanes<N> v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <int N>
ORBITEX_VECTOR_HELPER Lanes<N> Select(Lanes<N> from, Lanes<N> to, Lanes<N> key) {
    const auto keep = reinterpret_cast<Lanes<N>>(from == key);
    return (to & keep) | (from & ~keep);
}

// A row at least N wide, N lanes at a time. The last step may overlap the one
// before it: both are loaded before either is stored (a load overlapping a
// store just made stalls the core), and for the lanes they share they compute
// the same pixels, so the tail needs no narrower loop.
template <int N>
ORBITEX_VECTOR_HELPER void SelectRows(uint16_t* d, size_t toWidth, const uint16_t* s, size_t fromWidth, int32_t w, int32_t h,
                       uint16_t key) {
    uint16_t lanes[N];
    std::fill_n(lanes, N, key);
    const Lanes<N> keys = Load<N>(lanes);
    for (int32_t row = 0; row < h; ++row, d += toWidth, s += fromWidth) {
        int32_t i = 0;
        for (; w - i > 2 * N; i += N) {
            const Lanes<N> v = Select<N>(Load<N>(s + i), Load<N>(d + i), keys);
            std::memcpy(d + i, &v, sizeof v);
        }
        const int32_t last = w - N;
        const Lanes<N> a = Select<N>(Load<N>(s + i), Load<N>(d + i), keys);
        const Lanes<N> b = Select<N>(Load<N>(s + last), Load<N>(d + last), keys);
        std::memcpy(d + i, &a, sizeof a);
        std::memcpy(d + last, &b, sizeof b);
    }
}

// The per-pixel rule with the widest lanes the rectangle allows, up to
// `Widest`; a glyph row of 7 pixels goes in two overlapping steps of 4. `to`
// and `from` never share pixels (the game never copies a surface onto itself).
template <int Widest>
ORBITEX_VECTOR_HELPER void SelectRowsUpTo(uint16_t* d, size_t toWidth, const uint16_t* s, size_t fromWidth, int32_t w,
                                          int32_t h, uint16_t key) {
    if constexpr (Widest >= 32) {
        if (w >= 32) return SelectRows<32>(d, toWidth, s, fromWidth, w, h, key);
    }
    if constexpr (Widest >= 16) {
        if (w >= 16) return SelectRows<16>(d, toWidth, s, fromWidth, w, h, key);
    }
    if (w >= 8) return SelectRows<8>(d, toWidth, s, fromWidth, w, h, key);
    if (w >= 4) return SelectRows<4>(d, toWidth, s, fromWidth, w, h, key);
    for (int32_t row = 0; row < h; ++row, d += toWidth, s += fromWidth)
        for (int32_t i = 0; i < w; ++i) d[i] = s[i] == key ? d[i] : s[i];
}

using CopyRowsLoop = void (*)(uint16_t*, size_t, const uint16_t*, size_t, int32_t, int32_t, uint16_t);

// The layer over a picture: each pixel from `s` unless it is the key, then
// from `u`; nothing of `d` is read. As SelectRows, the last step may overlap
// the one before: it stores the same pixels again.
template <int N>
ORBITEX_VECTOR_HELPER void SelectUnderRows(uint16_t* d, size_t toWidth, const uint16_t* s, size_t fromWidth,
                                           const uint16_t* u, size_t underWidth, int32_t w, int32_t h, uint16_t key) {
    uint16_t lanes[N];
    std::fill_n(lanes, N, key);
    const Lanes<N> keys = Load<N>(lanes);
    for (int32_t row = 0; row < h; ++row, d += toWidth, s += fromWidth, u += underWidth) {
        int32_t i = 0;
        for (; w - i > N; i += N) {
            const Lanes<N> v = Select<N>(Load<N>(s + i), Load<N>(u + i), keys);
            std::memcpy(d + i, &v, sizeof v);
        }
        const Lanes<N> v = Select<N>(Load<N>(s + w - N), Load<N>(u + w - N), keys);
        std::memcpy(d + w - N, &v, sizeof v);
    }
}

template <int Widest>
ORBITEX_VECTOR_HELPER void SelectUnderRowsUpTo(uint16_t* d, size_t toWidth, const uint16_t* s, size_t fromWidth,
                                               const uint16_t* u, size_t underWidth, int32_t w, int32_t h, uint16_t key) {
    if constexpr (Widest >= 32) {
        if (w >= 32) return SelectUnderRows<32>(d, toWidth, s, fromWidth, u, underWidth, w, h, key);
    }
    if constexpr (Widest >= 16) {
        if (w >= 16) return SelectUnderRows<16>(d, toWidth, s, fromWidth, u, underWidth, w, h, key);
    }
    if (w >= 8) return SelectUnderRows<8>(d, toWidth, s, fromWidth, u, underWidth, w, h, key);
    if (w >= 4) return SelectUnderRows<4>(d, toWidth, s, fromWidth, u, underWidth, w, h, key);
    for (int32_t row = 0; row < h; ++row, d += toWidth, s += fromWidth, u += underWidth)
        for (int32_t i = 0; i < w; ++i) d[i] = s[i] == key ? u[i] : s[i];
}

using UnderRowsLoop = void (*)(uint16_t*, size_t, const uint16_t*, size_t, const uint16_t*, size_t, int32_t, int32_t,
                               uint16_t);

// 128-bit vectors: every x86-64 has them.
void CopyRowsSse2(uint16_t* d, size_t toWidth, const uint16_t* s, size_t fromWidth, int32_t w, int32_t h, uint16_t key) {
    SelectRowsUpTo<8>(d, toWidth, s, fromWidth, w, h, key);
}

void UnderRowsSse2(uint16_t* d, size_t toWidth, const uint16_t* s, size_t fromWidth, const uint16_t* u,
                   size_t underWidth, int32_t w, int32_t h, uint16_t key) {
    SelectUnderRowsUpTo<8>(d, toWidth, s, fromWidth, u, underWidth, w, h, key);
}

#ifdef ORBITEX_X86_BUILDS
__attribute__((target("avx2"))) void UnderRowsAvx2(uint16_t* d, size_t toWidth, const uint16_t* s, size_t fromWidth,
                                                   const uint16_t* u, size_t underWidth, int32_t w, int32_t h,
                                                   uint16_t key) {
    SelectUnderRowsUpTo<16>(d, toWidth, s, fromWidth, u, underWidth, w, h, key);
}

// With AVX-512 the choice is a mask register and one blend, which the
// vector extension's select does not become.
__attribute__((target("arch=x86-64-v4"))) void UnderRowsAvx512(uint16_t* d, size_t toWidth, const uint16_t* s,
                                                               size_t fromWidth, const uint16_t* u, size_t underWidth,
                                                               int32_t w, int32_t h, uint16_t key) {
    if (w < 32) return SelectUnderRowsUpTo<16>(d, toWidth, s, fromWidth, u, underWidth, w, h, key);
    const __m512i keys = _mm512_set1_epi16(static_cast<short>(key));
    for (int32_t row = 0; row < h; ++row, d += toWidth, s += fromWidth, u += underWidth) {
        // The last step may overlap the one before, storing the same pixels.
        for (int32_t i = 0;; i += 32) {
            if (i > w - 32) i = w - 32;
            const __m512i a = _mm512_loadu_si512(s + i), b = _mm512_loadu_si512(u + i);
            _mm512_storeu_si512(d + i, _mm512_mask_blend_epi16(_mm512_cmpeq_epi16_mask(a, keys), a, b));
            if (i == w - 32) break;
        }
    }
}

__attribute__((target("avx2"))) void CopyRowsAvx2(uint16_t* d, size_t toWidth, const uint16_t* s, size_t fromWidth,
                                                  int32_t w, int32_t h, uint16_t key) {
    SelectRowsUpTo<16>(d, toWidth, s, fromWidth, w, h, key);
}

__attribute__((target("arch=x86-64-v4"))) void CopyRowsAvx512(uint16_t* d, size_t toWidth, const uint16_t* s,
                                                              size_t fromWidth, int32_t w, int32_t h, uint16_t key) {
    SelectRowsUpTo<32>(d, toWidth, s, fromWidth, w, h, key);
}
#endif

// The builds this machine runs, narrowest first.
struct CopyRowsBuilds {
    CopyRowsLoop Loop[3] = {CopyRowsSse2, nullptr, nullptr};
    UnderRowsLoop Under[3] = {UnderRowsSse2, nullptr, nullptr};
    int Count = 1;

    CopyRowsBuilds() {
#ifdef ORBITEX_X86_BUILDS
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx2")) {
            Loop[Count] = CopyRowsAvx2;
            Under[Count++] = UnderRowsAvx2;
        }
        if (Count == 2 && __builtin_cpu_supports("x86-64-v4")) {
            Loop[Count] = CopyRowsAvx512;
            Under[Count++] = UnderRowsAvx512;
        }
#endif
    }
};

const CopyRowsBuilds& Builds() {
    static const CopyRowsBuilds builds;
    return builds;
}

void CopyRowsWhole(uint16_t* d, size_t toWidth, const uint16_t* s, size_t fromWidth, int32_t w, int32_t h) {
    const size_t bytes = static_cast<size_t>(w) * sizeof(uint16_t);
    if (toWidth == fromWidth && static_cast<size_t>(w) == fromWidth) {
        std::memcpy(d, s, bytes * static_cast<size_t>(h));  // both sides one block: the background on the screen
        return;
    }
    for (int32_t row = 0; row < h; ++row, d += toWidth, s += fromWidth) std::memcpy(d, s, bytes);
}

// The stretch of row `row` from `left` to `right` goes run by run: transparent
// gaps are skipped and each opaque run is one memcpy.
void CopyRowsByRuns(uint16_t* d, size_t toWidth, const Surface& from, const Rect& r) {
    const OpaqueRun* runs = from.Runs.Runs.data();
    const uint32_t* rowFirst = from.Runs.RowFirst.data();
    const int32_t left = r.Left;
    const int32_t right = r.Right;
    for (int32_t row = r.Top; row < r.Bottom; ++row, d += toWidth) {
        const uint16_t* s = from.Pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(from.Width);
        const OpaqueRun* run = runs + rowFirst[row];
        const OpaqueRun* end = runs + rowFirst[row + 1];
        while (run != end && run->End <= left) ++run;
        for (; run != end && run->Begin < right; ++run) {
            const int32_t b = std::max<int32_t>(run->Begin, left);
            const int32_t e = std::min<int32_t>(run->End, right);
            std::memcpy(d + (b - left), s + b, static_cast<size_t>(e - b) * sizeof(uint16_t));
        }
    }
}

}  // namespace

void CopyKeyedEachPixel(Surface& to, int32_t x, int32_t y, const Surface& from, const Rect& r) {
    if (!CopyFits(to, x, y, from, r)) return;
    to.Runs.Ready = false;
    const int32_t w = r.Right - r.Left;
    const uint16_t key = from.ColourKey;
    for (int32_t row = r.Top; row < r.Bottom; ++row) {
        const uint16_t* s = from.Pixels.data() + static_cast<size_t>(row) * from.Width + r.Left;
        uint16_t* d = to.Pixels.data() + static_cast<size_t>(y + row - r.Top) * to.Width + x;
        for (int32_t i = 0; i < w; ++i)
            if (s[i] != key) d[i] = s[i];
    }
}

int PixelLoopBuilds() { return Builds().Count; }

namespace {

void CopyToRows(CopyRowsLoop eachPixel, uint16_t* d, size_t toWidth, const Surface& from, const Rect& r) {
    const int32_t w = r.Right - r.Left;
    const int32_t h = r.Bottom - r.Top;
    const auto fromWidth = static_cast<size_t>(from.Width);
    const uint16_t* s = from.Pixels.data() + static_cast<size_t>(r.Top) * fromWidth + static_cast<size_t>(r.Left);
    if (!from.Prepared()) {
        eachPixel(d, toWidth, s, fromWidth, w, h, from.ColourKey);
    } else if (from.Runs.Opaque) {
        CopyRowsWhole(d, toWidth, s, fromWidth, w, h);
    } else if (from.Runs.Long) {
        CopyRowsByRuns(d, toWidth, from, r);
    } else {
        eachPixel(d, toWidth, s, fromWidth, w, h, from.ColourKey);
    }
}

void CopyKeyedWithLoop(CopyRowsLoop eachPixel, Surface& to, int32_t x, int32_t y, const Surface& from, const Rect& r) {
    if (!CopyFits(to, x, y, from, r)) return;
    to.Runs.Ready = false;  // its pixels change under any runs it had
    const auto toWidth = static_cast<size_t>(to.Width);
    CopyToRows(eachPixel, to.Pixels.data() + static_cast<size_t>(y) * toWidth + static_cast<size_t>(x), toWidth, from, r);
}

}  // namespace

void CopyKeyedWith(int build, Surface& to, int32_t x, int32_t y, const Surface& from, const Rect& r) {
    CopyKeyedWithLoop(Builds().Loop[std::clamp(build, 0, Builds().Count - 1)], to, x, y, from, r);
}

void CopyKeyed(Surface& to, int32_t x, int32_t y, const Surface& from, const Rect& r) {
    // Picked once: the scene makes a few hundred copies a tick.
    static const CopyRowsLoop widest = Builds().Loop[Builds().Count - 1];
    CopyKeyedWithLoop(widest, to, x, y, from, r);
}

void FillRows(uint16_t* d, size_t toWidth, int32_t w, int32_t h, uint16_t value) {
    if (w <= 0) return;
    if (w < 8) {
        for (int32_t row = 0; row < h; ++row, d += toWidth) std::fill_n(d, w, value);
        return;
    }
    // Eight pixels at a time, the last eight overlapping the ones before.
    uint16_t lanes[8];
    std::fill_n(lanes, 8, value);
    for (int32_t row = 0; row < h; ++row, d += toWidth) {
        for (int32_t i = 0; i < w - 8; i += 8) std::memcpy(d + i, lanes, sizeof lanes);
        std::memcpy(d + w - 8, lanes, sizeof lanes);
    }
}

void CopyKeyedToRows(uint16_t* d, size_t toWidth, const Surface& from, const Rect& r) {
    static const CopyRowsLoop widest = Builds().Loop[Builds().Count - 1];
    if (r.Right <= r.Left || r.Bottom <= r.Top) return;
    CopyToRows(widest, d, toWidth, from, r);
}

void LayerOverWith(int build, uint16_t* d, size_t toWidth, const uint16_t* layer, size_t layerWidth,
                   const uint16_t* under, size_t underWidth, int32_t w, int32_t h, uint16_t key) {
    if (w <= 0 || h <= 0) return;
    const auto b = static_cast<size_t>(std::clamp(build, 0, Builds().Count - 1));
    if (under == nullptr) {
        Builds().Loop[b](d, toWidth, layer, layerWidth, w, h, key);
    } else {
        Builds().Under[b](d, toWidth, layer, layerWidth, under, underWidth, w, h, key);
    }
}

void LayerOver(uint16_t* d, size_t toWidth, const uint16_t* layer, size_t layerWidth, const uint16_t* under,
               size_t underWidth, int32_t w, int32_t h, uint16_t key) {
    static const int widest = Builds().Count - 1;
    LayerOverWith(widest, d, toWidth, layer, layerWidth, under, underWidth, w, h, key);
}

bool WhollyOpaque(const Surface& from, const Rect& r) {
    if (!from.Prepared()) return false;
    if (r.Left < 0 || r.Top < 0 || r.Right > from.Width || r.Bottom > from.Height) return false;
    if (r.Right <= r.Left || r.Bottom <= r.Top) return false;
    if (from.Runs.Opaque) return true;
    const OpaqueRun* runs = from.Runs.Runs.data();
    for (int32_t row = r.Top; row < r.Bottom; ++row) {
        const OpaqueRun* run = runs + from.Runs.RowFirst[static_cast<size_t>(row)];
        const OpaqueRun* end = runs + from.Runs.RowFirst[static_cast<size_t>(row) + 1];
        while (run != end && run->End <= r.Left) ++run;
        if (run == end || run->Begin > r.Left || run->End < r.Right) return false;
    }
    return true;
}

void BlendAdd(Surface& to, int32_t x, int32_t y, const Surface& from, const Rect& r, int32_t alpha) {
    if (!CopyFits(to, x, y, from, r)) return;
    to.Runs.Ready = false;
    alpha = std::clamp(alpha, 0, 255);
    const int32_t w = r.Right - r.Left;
    const uint16_t key = from.ColourKey;
    for (int32_t row = r.Top; row < r.Bottom; ++row) {
        const uint16_t* s = from.Pixels.data() + static_cast<size_t>(row) * from.Width + r.Left;
        uint16_t* d = to.Pixels.data() + static_cast<size_t>(y + row - r.Top) * to.Width + x;
        for (int32_t i = 0; i < w; ++i) {
            const uint32_t sp = s[i];
            if (sp == key) continue;
            const uint32_t dp = d[i];
            const uint32_t red = std::min<uint32_t>(31, ((dp >> 11) & 31) + ((sp >> 11) & 31) * alpha / 255);
            const uint32_t green = std::min<uint32_t>(63, ((dp >> 5) & 63) + ((sp >> 5) & 63) * alpha / 255);
            const uint32_t blue = std::min<uint32_t>(31, (dp & 31) + (sp & 31) * alpha / 255);
            d[i] = static_cast<uint16_t>((red << 11) | (green << 5) | blue);
        }
    }
}

}  // namespace orbitex
