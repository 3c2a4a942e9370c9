// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's tables are 1-based, as the rules count: index 0 is never used.

#include <array>

namespace orbitex {

template <typename T, int N>
using Row = std::array<T, N + 1>;

template <typename T, int N, int M>
using Grid = std::array<std::array<T, M + 1>, N + 1>;

}  // namespace orbitex
