// SPDX-License-Identifier: GPL-3.0-or-later
#include "coach/Openings.h"

#include <cstring>

namespace orbitex {

namespace {

struct Opening {
    int8_t Side;
    bool Is3D;
    int8_t Colours;
    int8_t RepeatLimit;
    const char* Attempt;  // one hexadecimal digit a cell
};

constexpr Opening kOpenings[] = {
    {0, false, 0, 0, ""},
};

}  // namespace

bool OpeningFor(const CoachRequest& request, CoachCode& out) {
    if (request.Rated != 0) return false;
    const CoachBoard& b = request.Board;
    for (const Opening& o : kOpenings) {
        if (o.Side != b.Side || o.Is3D != b.Is3D || o.Colours != b.Colours || o.RepeatLimit != b.RepeatLimit) continue;
        const size_t cells = std::strlen(o.Attempt);
        if (cells != static_cast<size_t>(CellsOf(b))) return false;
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
