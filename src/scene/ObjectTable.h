#pragma once
// The fixed table of 900 scene objects, one array per field, indexed by slot
// number 1..900 (index 0 is never used), and the picture table they refer to.

#include <array>
#include <cassert>
#include <cstdint>

#include "scene/Surface.h"

namespace orbitex {

constexpr int kSlotCount = 900;
constexpr int kImageKinds = 11;
constexpr int kImagesPerKind = 20;

struct ObjectTable {
    template <typename T>
    using Field = std::array<T, kSlotCount + 1>;

    Field<int16_t> ObjUsed{};
    Field<int16_t> ObjKind{};
    Field<int16_t> ObjImage{};
    Field<int16_t> ObjPiece{};
    Field<int16_t> ObjX{};
    Field<int16_t> ObjY{};
    Field<int16_t> ObjDepth{};
    Field<int16_t> ObjState{};
    Field<int16_t> ObjWidth{};
    Field<int16_t> ObjSrcLeft{};
    Field<int16_t> ObjSrcRight{};
    Field<int16_t> ObjSrcTop{};
    Field<int16_t> ObjSrcBottom{};
    Field<int16_t> ObjHeight{};
    Field<int16_t> ObjHalfWidth{};
    Field<int16_t> ObjHalfHeight{};
    Field<int16_t> ObjSlice{};
    Field<int32_t> ObjTag{};

    int32_t LastSlot = 0;
};

// Pictures by [kind 1..11][number 1..20]; an empty surface is an empty entry.
struct Images {
    std::array<std::array<Surface, kImagesPerKind + 1>, kImageKinds + 1> Entry;

    const Surface* Find(int kind, int number) const {
        if (kind < 1 || kind > kImageKinds || number < 1 || number > kImagesPerKind) return nullptr;
        const Surface& s = Entry[kind][number];
        return s.Empty() ? nullptr : &s;
    }
};

inline void CheckSlot([[maybe_unused]] int slot) { assert(slot >= 1 && slot <= kSlotCount); }

struct Game;

// What a builder writes into a slot it fills: picture, piece, state, centre and depth.
struct ObjectValues {
    int16_t kind, image, piece, state, x, y, depth;
};

// Marks the slot used and writes the values. Slice and tag are the few owners'
// own business and are left as they are.
void PlaceObject(Game& game, int16_t slot, const ObjectValues& v);

// Frees a slot: used, state, position, tag and source rectangle to 0, piece to 1.
// Kind, image, depth, sizes and slice are kept for the slot's next owner to overwrite.
void ResetObject(Game& game, int16_t slot);
void ResetAllObjects(Game& game);

}  // namespace orbitex
