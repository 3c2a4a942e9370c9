// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Page 4: a good enough win enters its row, and the player types a name by
// clicking letters or typing them; the panel's NEU and ENTER clear and store it.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "page/Commands.h"
#include "page/TickInput.h"
#include "rules/LowscoreTable.h"
#include "rules/Rules.h"
#include "text/Catalogue.h"
#include "text/GlyphQueue.h"

namespace orbitex {

// The name being typed, and where the won game stands in its row.
struct NameEntryState {
    int32_t Attempts = 0;           // the attempts the won game took, as the board handed it over
    int32_t LowscoreRank = 0;       // the place the game took, 0 before or when it took none
    bool LowscoreEntered = false;   // the game is in the table in memory; the file is written at ENTER
    std::string NameEntry;          // at most seven letters: within the string's own buffer
    int16_t NameLength = 0;
};

// Enters the won game of `rules` into its row of `table` (once), shows the
// page and takes the letters clicked and the commands of the keys (a letter
// added, the last one erased), in the order they came.
void LowscorePage(const TickInput& input, const Commands& commands, const Rules& rules, LowscoreTable& table,
                  NameEntryState& entry, const Catalogue& texts, GlyphQueue& glyphs);

// The seven entries of the row of the board of `rules`, under the mode the
// menu shows, queued by the panel on every page.
void LowscoreSummary(int32_t gameMode, const Rules& rules, const LowscoreTable& table, const Catalogue& texts,
                     GlyphQueue& glyphs);

// While a write of the table has failed (`unsaved`), a line in the status box
// says that the table in memory is not saved, on every page, until a write
// succeeds; in the last frame of a game whose write at quit failed too.
void UnsavedNotice(bool unsaved, const Catalogue& texts, GlyphQueue& glyphs);

// The board hands a won game over, won in `attempts`: no letter typed yet.
void BeginNameEntry(NameEntryState& entry, int32_t attempts);

// NEU: the typed letters are cleared.
void ClearNameEntry(NameEntryState& entry);

// ENTER: the entry to store, named as typed or "-" when nothing was typed
// (which the page then shows).
LowscoreEntry ConfirmNameEntry(NameEntryState& entry, const Rules& rules);

// A score as the summary shows it: right-aligned to seven cells, a negative
// score after six blanks, nothing from 10000000 on. Built on the stack, so the
// summary allocates nothing in a tick.
class ScoreText {
public:
    explicit ScoreText(int32_t score);
    std::string_view View() const { return {buf_.data(), length_}; }

private:
    std::array<char, 20> buf_{};
    size_t length_ = 0;
};

}  // namespace orbitex
