// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's icon: the one picture the window manager shows for the window,
// and the sizes drawn for the desktop's icon theme. The generator draws them,
// the game loads the window's, the install rules read the sizes.

namespace orbitex::sheets {

// A 32-bit BMP with alpha, relative to the game's folder beside the pictures,
// so every copy of res/ carries it.
constexpr const char* kWindowIcon = "res/orbitex.bmp";
constexpr int kWindowIconSize = 48;

// hicolor/NxN/apps/ for each of these sizes, named after the desktop id
// when installed.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

}  // namespace orbitex::sheets
