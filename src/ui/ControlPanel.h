// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The button panel that frames every page: its objects, its labels and title,
// and what each of its buttons asks for.

#include <cstdint>

#include "page/Requests.h"
#include "page/TickInput.h"
#include "scene/ObjectTable.h"
#include "text/Catalogue.h"
#include "text/GlyphQueue.h"
#include "ui/PanelState.h"
#include "ui/Settings.h"

namespace orbitex {

// Places the strips, the buttons and the background in their own slots.
void BuildPanel(ObjectTable& t);

// Every tick: the labels, read from their buttons' slots so that a label
// follows its button, with the volume under "SOUND" ("AUS" while the sound is
// off); the label of an inactive button is greyed like its face.
// A translated label keeps the German one's centre.
void PanelLabels(const ObjectTable& t, const Settings& settings, const PanelLooks& looks, const Catalogue& texts,
                 GlyphQueue& glyphs);

// Every tick: the title and the credit line.
void PanelTitle(const Catalogue& texts, GlyphQueue& glyphs);

// What `button`, held under the pointer, asks for in this tick: its left
// action while the left button is held, its right one while the right is.
// `gameInProgress`: a game runs and has not ended.
Requests PanelButton(int16_t button, const TickInput& input, const PanelState& panel, bool gameInProgress);

// The looks that go with `panel` and the game: a button that would ask for
// nothing whatever the mouse does is inactive, and every page but the board is
// text on a plain ground.
PanelLooks LooksOf(const PanelState& panel, bool gameInProgress);

// Gives the panel's buttons their faces, active or inactive, and shows or
// removes the plain ground. An inactive button's face neither lights nor
// presses; one that turns active again starts up, and the object update then
// finds it under the pointer as any other.
void ApplyPanelLooks(ObjectTable& t, const PanelLooks& looks);

}  // namespace orbitex
