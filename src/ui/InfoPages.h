// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pages of fixed text: help (2), keys (3), maker (5), tips (7), tricks (8). Each only
// queues its lines, every tick, in order; it reads no input and changes no
// state, so a game in progress waits until the board is shown again.

#include "text/Catalogue.h"
#include "text/GlyphQueue.h"

namespace orbitex {

void HelpPage(const Catalogue& texts, GlyphQueue& glyphs);
void KeysPage(const Catalogue& texts, GlyphQueue& glyphs);
void MakerPage(const Catalogue& texts, GlyphQueue& glyphs);
void TipsPage(const Catalogue& texts, GlyphQueue& glyphs);
void TricksPage(const Catalogue& texts, GlyphQueue& glyphs);

}  // namespace orbitex
