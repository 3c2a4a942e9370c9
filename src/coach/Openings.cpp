// SPDX-License-Identifier: GPL-3.0-or-later
#include "coach/Openings.h"

#include <cstring>

namespace orbitex {

namespace {

// Found by tools/optimiser/find-openings.sh: each candidate played to the
// end against the same 1000 random codes (400 in mode 5, 150 in mode 8),
// seed 11; the average is that of the candidate kept. Mode 7 in three rounds,
// as its games differ by less than a few hundred codes tell apart: every
// shape on 200 codes (seed 21), the best eight on 1000 (seed 21), the best
// three on 2000 more (seed 22); its average is over the last 3000. Boards
// left out: the coach's own first attempt did as well, or better, or within
// 0.01 (no more than the codes drawn decide); mode 7 limit 1 so in the last
// two rounds.
constexpr Opening kOpenings[] = {
    {2, 2, "22334", 5.4100},    {3, 1, "223456", 6.0490},   {3, 3, "223344", 6.2420},   {3, 4, "223344", 6.2710},
    {4, 3, "2233445", 7.1140},  {4, 4, "2223345", 7.1090},  {5, 1, "22334567", 8.1850}, {5, 2, "22334456", 8.0200},
    {5, 3, "22233445", 8.0025}, {7, 2, "255365476", 5.9783}, {7, 3, "255365476", 5.9827}, {7, 4, "225336447", 5.9773},
    {8, 2, "2555255536664777", 8.6200}, {8, 3, "25882588369947aa", 8.6267}, {8, 4, "2226333744485559", 8.6133},
};
}  // namespace

std::span<const Opening> Openings() { return kOpenings; }

bool OpeningFor(const CoachRequest& request, CoachCode& out) {
    if (request.Rated != 0) return false;
    for (const Opening& o : kOpenings) {
        if (!(BoardOfMode(o.Mode, o.RepeatLimit) == request.Board)) continue;
        const size_t cells = std::strlen(o.Attempt);
        if (cells != static_cast<size_t>(CellsOf(request.Board))) return false;
        out = CoachCode{};
        for (size_t i = 0; i < cells; ++i) {
            const char c = o.Attempt[i];
            out[i] = static_cast<int16_t>(c <= '9' ? c - '0' : c - 'a' + 10);
        }
        return true;
    }
    return false;
}

}  // namespace orbitex
