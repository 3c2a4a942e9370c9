// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "scene/ObjectTable.h"
#include "scene/Surface.h"

namespace orbitex {

// The one rule from kind, image, state, piece and slice to the rectangle of the
// picture an object shows. Combinations the game never builds give an empty box.
Rect SourceBox(int16_t kind, int16_t image, int16_t state, int16_t piece, int16_t slice);

// Where the pointer is and whether a button is held, as the tick sampled them.
struct Pointer {
    int32_t X = 0;
    int32_t Y = 0;
    bool Held = false;  // left or right
};

// The buttons held under the pointer in one update, in slot order.
struct PressedButtons {
    std::array<int16_t, 8> Slot{};
    int32_t Count = 0;
};

// Once per tick: buttons follow the pointer and every used slot gets its source
// rectangle and size anew. The buttons held under the pointer are reported, not
// acted on, so nothing rebuilds the table while this walks it. An inactive
// button keeps its face and is never reported.
void UpdateObjects(ObjectTable& t, const Pointer& pointer, PressedButtons& pressed);

// Derives the rectangles and sizes of every used slot again, for slots that a
// button's action placed after the update.
void DeriveGeometry(ObjectTable& t);

}  // namespace orbitex
