// SPDX-License-Identifier: GPL-3.0-or-later
// Everything the game loads, drawn or synthesised by our own code.
#pragma once

#include "Canvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace assets {

// Ball colours by colour number 2..12 (1 is the empty hole). Index = number.
constexpr int kHighestColour = 12;
Colour BallColour(int number);

// Cell sheets: one column per state (1 empty, then colours), one row per marking.
Canvas CellSheet(int cellSize, int highestColour);
// The 3D sheet: a block of four shrinking slices per marking, one row per state.
Canvas Cells3D();
Canvas RatingBalls();

Canvas Layout();
Canvas Buttons();
Canvas Background();

// Fonts. Colours per look.
enum class SmallLook { Green, DarkGreen, Plain, Dim };
Canvas SmallFont(SmallLook look);
// Digits only, three pixels wide: a two-digit count inside a rating ball.
Canvas NarrowDigits();
// The review's small balls, metals and signs, for the marks font.
Canvas Marks();
enum class LargeLook { Green, Ice, Gold };
Canvas LargeFont(LargeLook look, int cellSize, const std::string& fontFile);

// Waves: complete RIFF files, wave i of sheets::kWaves.
std::vector<std::uint8_t> SynthesiseWave(int index);
std::string EmbeddedWavesSource(const std::vector<std::vector<std::uint8_t>>& files);

std::vector<std::uint8_t> StartingLowscores();

} // namespace assets
