// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screen the game draws: every coordinate of the game is a pixel of it.

#include <cstdint>

namespace orbitex {

constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;

}  // namespace orbitex
