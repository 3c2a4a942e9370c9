// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The button panel that frames every page: its objects, its labels and title,
// and what each of its buttons asks for.

#include <cstdint>

#include "page/Requests.h"
#include "page/TickInput.h"
#include "scene/ObjectTable.h"
#include "text/GlyphQueue.h"
#include "ui/PanelState.h"

namespace orbitex {

// Places the strips, the buttons and the background in their own slots.
void BuildPanel(ObjectTable& t);

// Every tick: the labels, read from their buttons' slots so that a label
// follows its button, with the volume under "SOUND".
void PanelLabels(const ObjectTable& t, int32_t soundVolume, GlyphQueue& glyphs);

// Every tick: the title and the credit line.
void PanelTitle(GlyphQueue& glyphs);

// What `button`, held under the pointer, asks for in this tick: its left
// action while the left button is held, its right one while the right is.
Requests PanelButton(int16_t button, const TickInput& input, const PanelState& panel);

}  // namespace orbitex
