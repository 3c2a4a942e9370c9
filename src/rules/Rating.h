// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rating of a filled attempt against the secret code: one routine for the
// board and for the coach, which rates millions of candidate codes.

#include <array>
#include <cstdint>
#include <span>

namespace orbitex {

struct RatingCounts {
    int32_t Gold = 0;
    int32_t Silver = 0;
    int32_t Bronze = 0;
    friend bool operator==(const RatingCounts&, const RatingCounts&) = default;
};

// The largest code a rating takes: 16 cells (2D rows up to 16, 3D squares up
// to 4 x 4) and colour numbers 1..15.
constexpr int32_t kRatingCells = 16;
constexpr int32_t kRatingColours = 16;
constexpr int32_t kRatingSides = 4;

// A code prepared for rating: its cells and how often each colour occurs, in
// the whole code and, in 3D, in each column. Preparing a code once lets the
// coach rate it against many others cheaply.
struct RatingKey {
    using Tally = std::array<uint8_t, kRatingColours>;
    std::array<uint8_t, kRatingCells> Cells{};  // colour of each cell; 0 past the last
    Tally Colours{};                              // cells of colour x
    std::array<Tally, kRatingSides> Columns{};    // 3D: cells of colour x in column (depth) d
    uint8_t Side = 0;                             // 3D: n; 2D: 0
    uint8_t CellCount = 0;
    friend bool operator==(const RatingKey&, const RatingKey&) = default;
};

// 2D: a row of up to 16 colours.
RatingKey RowKey(std::span<const int16_t> colours);
// 3D: an n x n square (n <= 4), cell (h, d) at index n * (h - 1) + (d - 1),
// h the height from the top, d the depth from the front.
RatingKey SquareKey(int32_t n, std::span<const int16_t> colours);

// Both keys of the same shape. 2D: gold = right colour in the right place,
// silver = right colour elsewhere. 3D: gold = right cell, silver = right
// column (depth) at another height, bronze = right colour in another column.
RatingCounts Rate(const RatingKey& attempt, const RatingKey& code);

// The board's rating of an attempt: the keys made and rated.
RatingCounts RateRow(std::span<const int16_t> attempt, std::span<const int16_t> code);
RatingCounts RateSquare(int32_t n, std::span<const int16_t> attempt, std::span<const int16_t> code);

}  // namespace orbitex
