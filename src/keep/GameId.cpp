// SPDX-License-Identifier: GPL-3.0-or-later
#include "keep/GameId.h"

namespace orbitex {

namespace {

// The finaliser of splitmix64: every input bit reaches every output bit.
uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr char kDigits[] = "0123456789abcdef";

}  // namespace

uint64_t MixGameId(uint64_t entropy, uint64_t counter) {
    // Mix is one-to-one and takes 0 to 0, so only a sum that wraps to exactly 0 needs the retry
    // below.
    uint64_t id = Mix(entropy + 0x9E3779B97F4A7C15ull * (counter + 1));
    while (id == 0) id = Mix(++entropy);
    return id;
}

std::string GameIdText(uint64_t id) {
    std::string text(16, '0');
    // Fills from the right, lowest four bits first; 0x2f ends in "2f" behind fourteen zeros.
    for (int i = 15; i >= 0; --i, id >>= 4) text[size_t(i)] = kDigits[id & 15];
    return text;
}

bool ParseGameId(std::string_view word, uint64_t& id) {
    // Sixteen digits of four bits fill v exactly, so the shift below loses nothing.
    if (word.size() != 16) return false;
    uint64_t v = 0;
    for (const char c : word) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return false;
        v = (v << 4) | uint64_t(digit);
    }
    // The caller's id stays untouched on every refusal.
    if (v == 0) return false;
    id = v;
    return true;
}

}  // namespace orbitex
