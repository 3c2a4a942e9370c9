// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Page 6: how the player is doing in the mode and limit of the board: the
// games played, won (with the coach apart), lost and given up, the fewest and
// the mean attempts of a win, the streaks; a bar chart of the attempts the
// wins took, the bar of a game just won in gold; a line per mode for all its
// limits; and the last games. On the plain ground, like every page of text.
// The chart is made of pieces of the layout sheet in slots of its own at the
// end of the object table, placed again every tick the page shows and taken
// away when another page does.

#include <cstdint>

#include "keep/Statistics.h"
#include "rules/Rules.h"
#include "scene/ObjectTable.h"
#include "text/Catalogue.h"
#include "text/GlyphQueue.h"

namespace orbitex {

// The chart's slots: beyond the largest board, which ends far below.
constexpr int16_t kChartFirstSlot = 700;
constexpr int16_t kChartLastSlot = kSlotCount;

// What the page shows: the figures of `stats` for the board of `rules`, the
// bar of `lastWin` marked when it is a game of that board's mode and limit
// (Id 0: no game won since the last start).
void StatisticsPage(const Statistics& stats, const Rules& rules, const FinishedGame& lastWin, const Catalogue& texts,
                    ObjectTable& t, GlyphQueue& glyphs);

// Another page shows: the chart's objects go. Nothing to do when they are gone.
void RemoveStatisticsChart(ObjectTable& t);

// While a store of the statistics has failed (`unsaved`), a line in the status
// box says so on every page, under the lowscore table's, until one succeeds.
void StatisticsNotice(bool unsaved, const Catalogue& texts, GlyphQueue& glyphs);

// The hit box of the winners' box at the top right: a click there shows the page.
bool OverWinnersBox(int32_t x, int32_t y);

}  // namespace orbitex
