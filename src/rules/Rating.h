// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rating of a filled attempt against the secret code.

#include <cstdint>
#include <span>

namespace orbitex {

struct RatingCounts {
    int32_t Gold = 0;
    int32_t Silver = 0;
    int32_t Bronze = 0;
    friend bool operator==(const RatingCounts&, const RatingCounts&) = default;
};

// 2D: attempt and code are rows of n colours (n <= 9). Gold = right colour in
// the right place; silver = right colour elsewhere. Each attempt cell takes the
// first free code cell of its colour.
RatingCounts RateRow(std::span<const int16_t> attempt, std::span<const int16_t> code);

// 3D: attempt and code are n x n squares (n <= 7), cell (h, d) at index
// n * (h - 1) + (d - 1), h the height from the top, d the depth from the front.
// Gold = right cell; silver = right column (depth), other height; bronze =
// right colour in another column. Silver pairs are taken before bronze ones.
RatingCounts RateSquare(int32_t n, std::span<const int16_t> attempt, std::span<const int16_t> code);

}  // namespace orbitex
