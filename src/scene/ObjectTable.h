// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixed table of 900 scene objects, one array per field, indexed by slot
// number 1..900 (index 0 is never used), and the picture table they refer to.
// Pages and builders write objects; the object update derives their rectangles;
// the renderer draws them. A button's number is its slot number.

#include <array>
#include <cassert>
#include <cstdint>

#include "scene/Surface.h"
#include "sheets/PictureSheets.h"

namespace orbitex {

constexpr int kSlotCount = 900;
// No slot's values pack to this (ObjectUpdate.cpp).
constexpr uint64_t kNotDerived = ~uint64_t{0};
constexpr int kImageKinds = 11;
constexpr int kImagesPerKind = 20;

using sheets::ObjectKind;
using sheets::kLayoutKind;
using sheets::kButtonKind;
using sheets::kCellKind;
using sheets::kRatingBallKind;
using sheets::kBackgroundKind;

// Drawing order: smaller depths first, so larger ones lie on top.
enum Depth : int16_t {
    kBackgroundDepth = 50,
    kRatingBallDepth = 89,
    kBoardDepth = 90,       // cells, swatches and code balls
    kPageGroundDepth = 95,  // the plain ground of a page of text, over the board
    kPanelDepth = 100,      // the panel strips and the dialog frame
    kButtonDepth = 101,
};

// Button states, also the picture of the button's look they show. An inactive
// button neither lights up nor presses: the panel sets and clears it.
enum ButtonState : int16_t {
    kButtonUp = 1,
    kButtonHovered = 2,
    kButtonPressed = 3,
    kButtonInactive = sheets::kButtonInactiveState,
};

struct ObjectTable {
    template <typename T>
    using Field = std::array<T, kSlotCount + 1>;

    Field<int16_t> ObjUsed{};       // 1 while the slot is in use; only used slots are updated and drawn
    Field<int16_t> ObjKind{};       // the picture table: ObjectKind (layout, button, cell, rating ball, background)
    Field<int16_t> ObjImage{};      // picture within the kind: a cell's sheet (1..4, 5 = 3D); 1 for the rest
    Field<int16_t> ObjPiece{};      // cell: marking 1 plain, 2 framed, 3 lit; button: its look 1..6;
                                    // rating ball: 2 for the current attempt; layout: which strip or frame
    Field<int16_t> ObjX{};          // centre on the screen
    Field<int16_t> ObjY{};
    Field<int16_t> ObjDepth{};      // Depth: drawing order
    Field<int16_t> ObjState{};      // cell: colour (1 the empty hole); button: ButtonState;
                                    // rating ball: metal 1 bronze, 2 silver, 3 gold
    Field<int16_t> ObjWidth{};      // derived every tick from SourceBox: size and source rectangle
    Field<int16_t> ObjSrcLeft{};
    Field<int16_t> ObjSrcRight{};
    Field<int16_t> ObjSrcTop{};
    Field<int16_t> ObjSrcBottom{};
    Field<int16_t> ObjHeight{};
    Field<int16_t> ObjHalfWidth{};  // half sizes: the hit boxes of buttons and cells use them
    Field<int16_t> ObjHalfHeight{};
    Field<int16_t> ObjSlice{};      // 3D cell or code ball: its depth 1..4 (the slice of the 3D sheet); 0 elsewhere
    Field<int32_t> ObjTag{};        // the dialog frame: which question it asks; 0 elsewhere
    // The kind, image, state, piece and slice the sizes and source rectangle
    // were derived from last (kNotDerived: derive them anew). A board of 400
    // cells keeps most of them from tick to tick.
    Field<uint64_t> ObjDerivedFrom{};

    int32_t LastSlot = 0;  // the last slot handed out by a builder counting upwards
};

// Pictures by [kind 1..11][number 1..20]; an empty surface is an empty entry.
struct Images {
    std::array<std::array<Surface, kImagesPerKind + 1>, kImageKinds + 1> Entry;

    const Surface* Find(int kind, int number) const {
        if (kind < 1 || kind > kImageKinds || number < 1 || number > kImagesPerKind) return nullptr;
        const Surface& s = Entry[static_cast<size_t>(kind)][static_cast<size_t>(number)];
        return s.Empty() ? nullptr : &s;
    }
};

inline void CheckSlot([[maybe_unused]] int slot) { assert(slot >= 1 && slot <= kSlotCount); }

// What a builder writes into a slot it fills: picture, piece, state, centre and depth.
struct ObjectValues {
    int16_t Kind, Image, Piece, State, X, Y, Depth;
};

// Marks the slot used and writes the values. Slice and tag are the few owners'
// own business and are left as they are.
void PlaceObject(ObjectTable& t, int16_t slot, const ObjectValues& v);

// Frees a slot: used, state, position, tag and source rectangle to 0, piece to 1.
// Kind, image, depth, sizes and slice are kept for the slot's next owner to overwrite.
void ResetObject(ObjectTable& t, int16_t slot);
void ResetAllObjects(ObjectTable& t);

}  // namespace orbitex
