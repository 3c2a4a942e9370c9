// SPDX-License-Identifier: GPL-3.0-or-later
// The game's icon: a planet with a tilted orbit that carries a gold, a silver
// and a bronze ball, the three ratings of an attempt.
#pragma once

#include "Canvas.h"

#include <filesystem>

namespace assets {

// The icon drawn afresh at `size` × `size` pixels (not scaled from another
// size), with coverage: transparent around its rounded tile.
Canvas Icon(int size);

// The icon files: `dir`/icons/hicolor/NxN/apps/orbitex.png for every size the
// desktop's theme gets, and the window's own icon at `windowIcon`.
void WriteIcons(const std::filesystem::path& dir, const std::filesystem::path& windowIcon);

} // namespace assets
