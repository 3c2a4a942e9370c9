// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace orbitex {

// A small linear congruential generator, seeded from the time of day at every
// board build; draws are uniform over 0 .. m - 1 by taking the high bits.
struct Random {
    uint32_t Seed = 0;

    void Reseed(int32_t timeOfDayMs) { Seed = static_cast<uint32_t>(timeOfDayMs); }
    int32_t Next(int32_t m) {
        Seed = Seed * 134775813u + 1u;
        return static_cast<int32_t>((static_cast<uint64_t>(Seed) * static_cast<uint32_t>(m)) >> 32);
    }
};

}  // namespace orbitex
