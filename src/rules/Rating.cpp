// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/Rating.h"

#include <array>
#include <cassert>


namespace orbitex {

namespace {

// Working marks, one per attempt cell and one per code cell: 0 = still free.
// A match marks both of its cells with the kind of match.
enum Mark : uint8_t { kFree = 0, kGold = 1, kSilver = 2, kBronze = 3 };
using Marks = std::array<uint8_t, 49>;

}  // namespace

RatingCounts RateRow(std::span<const int16_t> attempt, std::span<const int16_t> code) {
    const size_t n = attempt.size();
    assert(n == code.size() && n <= 9);
    Marks a{};
    Marks s{};
    RatingCounts r;
    for (size_t k = 0; k < n; ++k) {
        if (attempt[k] == code[k]) {
            ++r.Gold;
            a[k] = s[k] = kGold;
        }
    }
    for (size_t k = 0; k < n; ++k) {
        for (size_t m = 0; m < n; ++m) {
            if (attempt[k] == code[m] && a[k] == kFree && s[m] == kFree) {
                ++r.Silver;
                a[k] = s[m] = kSilver;
            }
        }
    }
    return r;
}

RatingCounts RateSquare(int32_t n, std::span<const int16_t> attempt, std::span<const int16_t> code) {
    assert(n >= 1 && n <= 7);
    [[maybe_unused]] const auto cells = static_cast<size_t>(n * n);
    assert(attempt.size() == cells && code.size() == cells);
    auto at = [n](int32_t h, int32_t d) { return static_cast<size_t>(n * (h - 1) + (d - 1)); };
    Marks a{};
    Marks s{};
    RatingCounts r;
    for (int32_t h = 1; h <= n; ++h) {
        for (int32_t d = 1; d <= n; ++d) {
            if (attempt[at(h, d)] == code[at(h, d)]) {
                ++r.Gold;
                a[at(h, d)] = s[at(h, d)] = kGold;
            }
        }
    }
    // Same column, any height.
    for (int32_t h = 1; h <= n; ++h) {
        for (int32_t d = 1; d <= n; ++d) {
            for (int32_t e = 1; e <= n; ++e) {
                if (attempt[at(h, d)] == code[at(e, d)] && a[at(h, d)] == kFree && s[at(e, d)] == kFree) {
                    ++r.Silver;
                    a[at(h, d)] = s[at(e, d)] = kSilver;
                }
            }
        }
    }
    // Anywhere else; silver has already taken every same-column pair.
    for (int32_t h = 1; h <= n; ++h) {
        for (int32_t d = 1; d <= n; ++d) {
            for (int32_t e = 1; e <= n; ++e) {
                for (int32_t f = 1; f <= n; ++f) {
                    if (attempt[at(h, d)] == code[at(e, f)] && a[at(h, d)] == kFree && s[at(e, f)] == kFree) {
                        ++r.Bronze;
                        a[at(h, d)] = s[at(e, f)] = kBronze;
                    }
                }
            }
        }
    }
    return r;
}

}  // namespace orbitex
