// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The statistics as a file: a line per mode and limit that has games, then
// the kept games, newest first. Read strictly: figures that contradict each
// other (a streak longer than the wins, kept games the figures do not count)
// refuse the file as surely as a cut or foreign one.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "keep/Statistics.h"

namespace orbitex {

// 32 rows and 100 games take about 17000 bytes.
constexpr size_t kStatisticsMaxBytes = 65536;

std::vector<uint8_t> EncodeStatistics(const Statistics& stats);

// False with the reason, and `stats` untouched, for a file that is cut short,
// foreign, of another version, or whose figures are out of range or
// contradict each other.
bool DecodeStatistics(std::span<const uint8_t> bytes, Statistics& stats, std::string& reason);

// A date as the file writes it, "2024-05-01T14:03:05Z" (UTC), and back;
// within 1970..9999.
std::string DateText(int64_t seconds);
bool ParseDate(std::string_view text, int64_t& seconds);

}  // namespace orbitex
