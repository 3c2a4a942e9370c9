// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/Rating.h"

#include <cassert>
#include <cstring>

namespace orbitex {

// The rules pair cells by visiting them in a fixed order: gold pairs first,
// then (3D) pairs within a column, then any pair; each cell pairs at most once.
// The order decides which cells pair up, never how many, so the counts follow
// from the tallies alone:
//   gold            = cells of equal colour;
//   gold + silver   = 2D: sum over colours x of min(attempt's x, code's x);
//                     3D: the same sum taken per column, added over columns;
//   all three (3D)  = sum over x of min(attempt's x, code's x) in the square.
// A column pair left over by gold is a silver, a colour pair left over by the
// columns is a bronze: taking the differences gives each metal.

namespace {

// The coach rates millions of codes, so the sums are taken eight bytes at a
// time in plain 64-bit words (every tally and colour is below 128).
constexpr uint64_t kHigh = 0x8080808080808080ull;
constexpr uint64_t kOnes = 0x0101010101010101ull;

uint64_t Word(const uint8_t* bytes) {
    uint64_t w;
    std::memcpy(&w, bytes, sizeof w);
    return w;
}

// The smaller of each pair of bytes.
uint64_t MinBytes(uint64_t a, uint64_t b) {
    const uint64_t aAtLeastB = (((a | kHigh) - b) & kHigh) >> 7;  // 1 in each byte where a >= b
    const uint64_t takeB = aAtLeastB * 0xFF;
    return (b & takeB) | (a & ~takeB);
}

// The sum of the bytes, when it is below 256.
int32_t SumBytes(uint64_t w) { return static_cast<int32_t>((w * kOnes) >> 56); }

// Bytes that are equal in both words.
int32_t EqualBytes(uint64_t a, uint64_t b) {
    const uint64_t x = a ^ b;
    const uint64_t nonZero = ((x & ~kHigh) + ~kHigh) | x;
    return SumBytes((~nonZero & kHigh) >> 7);
}

// Sum over the 16 colours of min(a, b); the sum is at most 16.
uint64_t SharedBytes(const RatingKey::Tally& a, const RatingKey::Tally& b) {
    return MinBytes(Word(a.data()), Word(b.data())) + MinBytes(Word(a.data() + 8), Word(b.data() + 8));
}

void Add(RatingKey& key, size_t cell, int16_t colour) {
    assert(colour >= 1 && colour < kRatingColours);
    const auto c = static_cast<uint8_t>(colour);
    key.Cells[cell] = c;
    ++key.Colours[c];
    ++key.CellCount;
}

}  // namespace

RatingKey RowKey(std::span<const int16_t> colours) {
    assert(colours.size() <= static_cast<size_t>(kRatingCells));
    RatingKey key;
    for (size_t k = 0; k < colours.size(); ++k) Add(key, k, colours[k]);
    return key;
}

RatingKey SquareKey(int32_t n, std::span<const int16_t> colours) {
    assert(n >= 1 && n <= kRatingSides && colours.size() == static_cast<size_t>(n * n));
    RatingKey key;
    key.Side = static_cast<uint8_t>(n);
    for (size_t c = 0; c < colours.size(); ++c) {
        Add(key, c, colours[c]);
        ++key.Columns[c % static_cast<size_t>(n)][key.Cells[c]];
    }
    return key;
}

RatingCounts Rate(const RatingKey& attempt, const RatingKey& code) {
    assert(attempt.Side == code.Side && attempt.CellCount == code.CellCount);
    // Cells past the last are 0 in both keys and so count as equal.
    const int32_t gold = EqualBytes(Word(attempt.Cells.data()), Word(code.Cells.data())) +
                         EqualBytes(Word(attempt.Cells.data() + 8), Word(code.Cells.data() + 8)) -
                         (kRatingCells - attempt.CellCount);
    const int32_t colour = SumBytes(SharedBytes(attempt.Colours, code.Colours));
    if (attempt.Side == 0) return {gold, colour - gold, 0};
    uint64_t columns = 0;  // each byte at most 2 x 4 x 4
    for (size_t d = 0; d < attempt.Side; ++d) columns += SharedBytes(attempt.Columns[d], code.Columns[d]);
    const int32_t column = SumBytes(columns);
    return {gold, column - gold, colour - column};
}

RatingCounts RateRow(std::span<const int16_t> attempt, std::span<const int16_t> code) {
    assert(attempt.size() == code.size());
    return Rate(RowKey(attempt), RowKey(code));
}

RatingCounts RateSquare(int32_t n, std::span<const int16_t> attempt, std::span<const int16_t> code) {
    return Rate(SquareKey(n, attempt), SquareKey(n, code));
}

}  // namespace orbitex
