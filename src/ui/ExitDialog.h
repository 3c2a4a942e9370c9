// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exit dialog: a frame over the board with "JA", "NEIN" and "?".

#include "scene/ObjectTable.h"
#include "text/Catalogue.h"
#include "text/GlyphQueue.h"

namespace orbitex {

// Creates the frame and the buttons. The caller sets DialogOpen.
void OpenDialog(ObjectTable& objects);

// Removes the frame and the buttons. The caller clears DialogOpen.
void CloseDialog(ObjectTable& objects);

// The question, queued by the panel while the dialog is open.
void DialogQuestion(bool dialogOpen, const ObjectTable& objects, const Catalogue& texts, GlyphQueue& glyphs);

}  // namespace orbitex
