// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules/LowscoreTable.h"

namespace orbitex {

// Decides whether a won game enters a table row, where it lands, and how the row shifts to make
// room. EntersTable looks at seventh place alone, while PlaceFor looks at all seven;
// InsertLowscore relies only on PlaceFor.
bool EntersTable(const LowscoreTable& table, int32_t row, int32_t attempts) {
    return attempts < table.LowscoreScores[static_cast<size_t>(row)][kLowscorePlaces];
}

int32_t PlaceFor(const LowscoreTable& table, int32_t row, int32_t attempts) {
    const auto& scores = table.LowscoreScores[static_cast<size_t>(row)];
    int32_t place = 0;
    // Runs upwards without stopping, so the topmost beaten place wins.
    for (int32_t c = kLowscorePlaces; c >= 1; --c)
        if (attempts < scores[static_cast<size_t>(c)]) place = c;
    return place;
}

int32_t InsertLowscore(LowscoreTable& table, int32_t row, int32_t attempts, std::string_view name) {
    auto& names = table.LowscoreNames[static_cast<size_t>(row)];
    auto& scores = table.LowscoreScores[static_cast<size_t>(row)];
    const int32_t place = PlaceFor(table, row, attempts);
    if (place == 0) return 0;
    // From the bottom up, so each entry is copied before it is overwritten.
    for (int32_t c = kLowscorePlaces; c > place; --c) {
        names[static_cast<size_t>(c)] = names[static_cast<size_t>(c - 1)];
        scores[static_cast<size_t>(c)] = scores[static_cast<size_t>(c - 1)];
    }
    names[static_cast<size_t>(place)].assign(name);  // not operator=: g++ 12 warns falsely at -O3
    scores[static_cast<size_t>(place)] = attempts;
    return place;
}

}  // namespace orbitex
