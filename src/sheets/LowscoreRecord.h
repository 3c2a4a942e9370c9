// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record layout of "groar.dat": 16-byte records, little-endian. Record
// (row - 1) * 8 + (place - 1) holds the entry of row 1..33, place 1..7; the
// eighth record of each row is a zero-filled hole, and the file ends after the
// last row's seventh record.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orbitex::sheets {

constexpr int kLowscoreRows = 33;
constexpr int kLowscorePlaces = 7;
constexpr int kRecordSize = 16;
constexpr int kRecordsPerRow = 8;
constexpr int kNameBytes = 8;  // a name is cut to this many bytes
constexpr int kRecordCount = (kLowscoreRows - 1) * kRecordsPerRow + kLowscorePlaces;
constexpr std::size_t kLowscoreFileSize = std::size_t(kRecordCount) * kRecordSize;  // 4208

using Record = std::array<uint8_t, kRecordSize>;

constexpr int RecordIndex(int row, int place) { return (row - 1) * kRecordsPerRow + (place - 1); }

// Byte 0: name length; bytes 1..: the name's bytes; bytes 12..15: the score,
// two's complement, little-endian; every other byte 0.
inline Record EncodeRecord(std::string_view name, int32_t score) {
    Record r{};
    const std::size_t n = name.size() < std::size_t(kNameBytes) ? name.size() : std::size_t(kNameBytes);
    r[0] = static_cast<uint8_t>(n);
    for (std::size_t i = 0; i < n; ++i) r[1 + i] = static_cast<uint8_t>(name[i]);
    const auto u = static_cast<uint32_t>(score);
    for (int i = 0; i < 4; ++i) r[static_cast<std::size_t>(12 + i)] = static_cast<uint8_t>(u >> (8 * i));
    return r;
}

// False for a length byte above kNameBytes.
inline bool DecodeRecord(const uint8_t* r, std::string& name, int32_t& score) {
    if (r[0] > kNameBytes) return false;
    name.assign(reinterpret_cast<const char*>(r + 1), r[0]);
    const uint32_t u = uint32_t(r[12]) | uint32_t(r[13]) << 8 | uint32_t(r[14]) << 16 | uint32_t(r[15]) << 24;
    score = static_cast<int32_t>(u);
    return true;
}

}  // namespace orbitex::sheets
