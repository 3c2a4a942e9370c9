// SPDX-License-Identifier: GPL-3.0-or-later
// The draw order against the plain selection sort it must reproduce exactly,
// equal depths included, on tables of every mix of depths.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <utility>

#include "scene/SceneRenderer.h"

namespace orbitex {
namespace {

// The order by the rule as written: first smallest key exchanged forwards.
int PlainOrder(const ObjectTable& t, int32_t screenW, DrawList& list) {
    std::array<int16_t, kSlotCount> key{};
    int n = 0;
    for (int16_t slot = 1; slot <= kSlotCount; ++slot)
        if (t.ObjUsed[slot] > 0 && t.ObjX[slot] - t.ObjHalfWidth[slot] <= screenW && t.ObjX[slot] + t.ObjHalfWidth[slot] >= 0) {
            list[static_cast<size_t>(n)] = slot;
            key[static_cast<size_t>(n++)] = t.ObjDepth[slot];
        }
    for (int j = 0; j < n; ++j) {
        int m = j;
        for (int v = j; v < n; ++v)
            if (key[static_cast<size_t>(m)] > key[static_cast<size_t>(v)]) m = v;
        std::swap(list[static_cast<size_t>(m)], list[static_cast<size_t>(j)]);
        std::swap(key[static_cast<size_t>(m)], key[static_cast<size_t>(j)]);
    }
    return n;
}

TEST(DrawOrder, EqualsThePlainSelectionSortForEveryMixOfDepths) {
    const struct {
        const char* name;
        int used;    // slots in use, spread over the table
        int depths;  // distinct depths drawn from
    } cases[] = {
        {"empty", 0, 1},        {"one", 1, 1},          {"one depth", 300, 1},   {"the game's five", 600, 5},
        {"sixteen", 900, 16},   {"seventeen", 900, 17}, {"many", 500, 400},      {"full, two", 900, 2},
    };
    uint32_t seed = 1;
    const auto next = [&seed](uint32_t m) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % m;
    };
    for (const auto& c : cases) {
        for (int round = 0; round < 20; ++round) {
            auto t = std::make_unique<ObjectTable>();
            for (int k = 0; k < c.used; ++k) {
                const auto slot = static_cast<size_t>(1 + next(kSlotCount));
                t->ObjUsed[slot] = 1;
                t->ObjX[slot] = static_cast<int16_t>(static_cast<int32_t>(next(900)) - 50);  // some off screen
                t->ObjHalfWidth[slot] = static_cast<int16_t>(next(40));
                t->ObjDepth[slot] = static_cast<int16_t>(static_cast<int32_t>(next(static_cast<uint32_t>(c.depths))) * 7 - 20);
            }
            DrawList fast{}, plain{};
            const int n = BuildDrawList(*t, 800, fast);
            ASSERT_EQ(n, PlainOrder(*t, 800, plain)) << c.name;
            for (int i = 0; i < n; ++i) ASSERT_EQ(fast[static_cast<size_t>(i)], plain[static_cast<size_t>(i)]) << c.name << " at " << i;
        }
    }
}

// An order kept from the tick before is used only for the same slots at the
// same depths: a table that changes a little from one listing to the next
// (a slot comes or goes, a depth or a place changes, or nothing does) is
// always in the plain order.
TEST(DrawOrder, AKeptOrderIsUsedOnlyForTheSameSlotsAndDepths) {
    uint32_t seed = 7;
    const auto next = [&seed](uint32_t m) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % m;
    };
    auto t = std::make_unique<ObjectTable>();
    for (int k = 0; k < 300; ++k) {
        const auto slot = static_cast<size_t>(1 + next(kSlotCount));
        t->ObjUsed[slot] = 1;
        t->ObjX[slot] = static_cast<int16_t>(static_cast<int32_t>(next(900)) - 50);
        t->ObjHalfWidth[slot] = static_cast<int16_t>(next(40));
        t->ObjDepth[slot] = static_cast<int16_t>(89 + next(3));
    }
    auto memo = std::make_unique<DrawOrderMemo>();
    for (int round = 0; round < 400; ++round) {
        const auto slot = static_cast<size_t>(1 + next(kSlotCount));
        switch (next(5)) {
            case 0: t->ObjUsed[slot] = static_cast<int16_t>(1 - t->ObjUsed[slot]); break;
            case 1: t->ObjDepth[slot] = static_cast<int16_t>(89 + next(3)); break;
            case 2: t->ObjX[slot] = static_cast<int16_t>(t->ObjX[slot] + static_cast<int32_t>(next(41)) - 20); break;
            default: break;  // the same table again
        }
        DrawList kept{}, plain{};
        const int n = BuildDrawList(*t, 800, kept, memo.get());
        ASSERT_EQ(n, PlainOrder(*t, 800, plain)) << "round " << round;
        for (int i = 0; i < n; ++i) ASSERT_EQ(kept[static_cast<size_t>(i)], plain[static_cast<size_t>(i)]) << "round " << round << " at " << i;
    }
}

}  // namespace
}  // namespace orbitex
