// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the tests of the kept files share: games played by the rules, and
// the kinds of bad input every decoder must refuse.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "keep/SavedGameFile.h"
#include "rules/Modes.h"
#include "rules/Random.h"
#include "rules/Rules.h"

namespace orbitex::test {

using Bytes = std::vector<uint8_t>;

inline Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }
inline std::string TextOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A game of `mode` and `limit` whose code comes from `seed`, played by the
// rules: `rated` attempts of colours drawn from the seed too (fewer when one
// of them wins), then `placed` balls of the current attempt, in its first
// cells. A game with all its attempts rated has ended.
inline SavedGame PlayedGame(int32_t mode, int32_t limit, uint32_t seed, int32_t rated, int32_t placed,
                            uint64_t id = 0x0123456789abcdefull) {
    SavedGame g;
    g.Id = id;
    Rules& r = g.rules;
    ResetRules(r, mode, limit);
    Random random;
    random.Reseed(int32_t(seed));
    NewCode(r, random);
    StartPlay(r);
    const ModeInfo& m = ModeOf(mode);
    const int32_t cells = CellsPerAttempt(m);
    for (int32_t j = 1; j <= rated && !r.GameOver; ++j) {
        for (int32_t c = 1; c <= cells; ++c) PlaceColour(r, c, kFirstColour + random.Next(m.Colours));
        RateIfFull(r);
    }
    if (!r.GameOver)
        for (int32_t c = 1; c <= placed && c < cells; ++c) PlaceColour(r, c, kFirstColour + random.Next(m.Colours));
    return g;
}

// The same game won at its next attempt: the code itself placed.
inline SavedGame WonGame(SavedGame g) {
    Rules& r = g.rules;
    const int32_t cells = CellsOf(r);
    for (int32_t c = 1; c <= cells; ++c) PlaceColour(r, c, r.SecretCode[size_t(c)]);
    RateIfFull(r);
    return g;
}

// The state two games must share to be the same game to resume.
inline bool SameRules(const Rules& a, const Rules& b) {
    return a.Mode == b.Mode && a.AttemptCount == b.AttemptCount && a.CodeSize == b.CodeSize &&
           a.BoardRepeatLimit == b.BoardRepeatLimit && a.CurrentAttempt == b.CurrentAttempt &&
           a.GameRunning == b.GameRunning && a.GameOver == b.GameOver && a.GameWon == b.GameWon &&
           a.CellColour == b.CellColour && a.SecretCode == b.SecretCode && a.GoldCount == b.GoldCount &&
           a.SilverCount == b.SilverCount && a.BronzeCount == b.BronzeCount;
}

// Buffers of random bytes of every length up to `most`, and some random
// printable text in lines, from a fixed seed.
inline std::vector<Bytes> RandomInputs(size_t count, size_t most, uint32_t seed) {
    std::vector<Bytes> inputs;
    uint64_t x = seed * 2654435761u + 1;
    const auto next = [&x] {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        return x;
    };
    for (size_t i = 0; i < count; ++i) {
        Bytes b(next() % (most + 1));
        const bool text = i % 2 == 1;
        for (uint8_t& v : b) v = text ? (next() % 8 == 0 ? '\n' : uint8_t(0x20 + next() % 95)) : uint8_t(next());
        inputs.push_back(std::move(b));
    }
    return inputs;
}

// A text with the first occurrence of `from` replaced by `to`; a test fails
// when `from` is not in it.
inline std::string Edited(std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) {
        ADD_FAILURE() << "the edit found no " << from << " in:\n" << text;
        return text;
    }
    return text.replace(at, from.size(), to);
}

}  // namespace orbitex::test
