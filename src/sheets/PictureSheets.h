// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixed facts of every picture the game loads: its file, colour key, where
// it is stored, its size, and the geometry of the pieces cut from it. The game's
// SourceBox and the picture generator both read them from here, so a sheet and
// the rectangles cut from it cannot drift apart.

#include <cstdint>

#include "sheets/GlyphCells.h"

namespace orbitex::sheets {

// An object's kind is the picture table it draws from.
enum ObjectKind : int16_t {
    kLayoutKind = 2,      // panel strips and the dialog frame
    kButtonKind = 3,      // the panel's and the dialog's buttons
    kCellKind = 4,        // attempt cells, swatches and code balls
    kRatingBallKind = 5,  // gold, silver and bronze rating balls
    kBackgroundKind = 10,
};

// Where a loaded picture goes: a font (1..7) or an image [kind][number].
struct PictureSheet {
    const char* Path;  // relative to the game's folder
    bool MagentaKey;   // fonts are keyed on magenta, scene pictures on black
    int16_t Font;      // 1..7, or 0 for a scene picture
    int16_t Kind;
    int16_t Number;
    int16_t Width;
    int16_t Height;
};

constexpr int kPictureCount = 18;

// Cell sheets: one column per state (1 the empty hole, then the colours), one
// row per marking (1 plain, 2 framed, 3 lit, 4 the keys' focus). Each holds
// the colours of the modes drawn from it.
constexpr int kCellMarkings = 4;
struct CellSheetInfo {
    int16_t Cell;     // square cell size
    int16_t Columns;  // highest state it holds
};
constexpr CellSheetInfo kCellSheets[5] = {{0, 0}, {48, 8}, {38, 10}, {33, 11}, {30, 12}};

// The 3D sheet (image 5 of kind 4): one block of slices per marking, one row
// of 48 pixels per state. Slice d is a cell d steps deep, drawn smaller.
constexpr int16_t k3DImage = 5;
constexpr int16_t k3DBlock = 172;
constexpr int16_t k3DBlocks = 4;
constexpr int16_t k3DRow = 48;
constexpr int16_t k3DStates = 11;
struct SliceSpan {
    int16_t Start;
    int16_t End;  // exclusive
};
// Slice 5 starts where a block ends and reaches into the next one.
constexpr SliceSpan kSlices[6] = {{0, 0}, {0, 48}, {48, 94}, {94, 137}, {137, 172}, {172, 207}};
// Slice 5 of the last block must lie inside the picture too.
constexpr int16_t k3DWidth = (k3DBlocks - 1) * k3DBlock + kSlices[5].End;

// The layout picture's pieces: 1 top strip, 2 bottom strip, 3 bottom band,
// 4 right column, 5 the dialog frame, 6 the plain ground a page of text stands
// on, below the rest of the sheet; 7 and 8 the two strips as a page of text
// shows them (its heading box opens into the ground, so that lines may run
// from the box onto it, and the lower strip's side plates stand lower, clear
// of a page's last line). Right and bottom exclusive.
struct PieceBox {
    int16_t Left, Top, Right, Bottom;
};
constexpr PieceBox kLayoutPieces[9] = {
    {0, 0, 0, 0},        {0, 0, 800, 190},    {0, 480, 800, 600},   {0, 540, 800, 600},   {590, 60, 800, 540},
    {240, 190, 560, 410}, {0, 600, 800, 930}, {0, 930, 800, 1120}, {0, 1120, 800, 1240},
};
constexpr int16_t kLayoutPieceCount = 8;
constexpr int16_t kPageGroundPiece = 6;
constexpr int16_t kTextTopStripPiece = 7;
constexpr int16_t kTextBottomStripPiece = 8;
constexpr int16_t kLayoutWidth = 800;
constexpr int16_t kLayoutHeight = 1240;

// On a page of text the heading box is open at the bottom, from X 204 to 604
// (the menus' and the winners' boxes stand beside it), and the lower strip's
// side plates begin at Y 488 instead of 480.
constexpr int16_t kTextBoxLeft = 204, kTextBoxRight = 604, kTextBoxTop = 92;
constexpr int16_t kStripPlateTop = 480, kTextPlateTop = 488;

// Buttons: six looks stacked, each with three states (1 up, 2 hovered, 3
// pressed); below them, one inactive face per look, in the order of the looks
// (state 4: a button that would do nothing now).
constexpr int16_t kButtonWidth = 64;
constexpr int16_t kButtonHeight = 48;
constexpr int16_t kButtonStates = 3;
constexpr int16_t kButtonLooks = 6;
constexpr int16_t kButtonInactiveState = 4;
constexpr int16_t kButtonRows = kButtonLooks * kButtonStates + kButtonLooks;

// Rating balls: states 1 bronze, 2 silver, 3 gold across; pieces 1 plain, 2 current down.
constexpr int16_t kRatingBall = 20;
constexpr int16_t kRatingMetals = 3;
constexpr int16_t kRatingPieces = 2;

constexpr int16_t kBackgroundWidth = 800;
constexpr int16_t kBackgroundHeight = 518;

// Glyph sheets: ten cells a row.
constexpr int16_t kGlyphColumns = 10;
constexpr int16_t kSmallCell = 7;
constexpr int16_t kSmallRows = 6;
constexpr int16_t kLargeRows = 8;
constexpr int16_t kMarkCell = 9;
static_assert(kMarkCell == FontOf(kFontMarks).Cell);

constexpr int16_t CellSheetWidth(int image) { return static_cast<int16_t>(kCellSheets[image].Cell * kCellSheets[image].Columns); }
constexpr int16_t CellSheetHeight(int image) { return static_cast<int16_t>(kCellSheets[image].Cell * kCellMarkings); }

// In the order the start-up loads them.
constexpr PictureSheet kPictures[kPictureCount] = {
    {"res/schriftz/font1gruen.bmp", true, 1, 0, 0, kGlyphColumns * kSmallCell, kSmallRows * kSmallCell},
    {"res/schriftz/font1dgruen.bmp", true, 6, 0, 0, kGlyphColumns * kSmallCell, kSmallRows * kSmallCell},
    {"res/schriftz/font1.bmp", true, 7, 0, 0, kGlyphColumns * kSmallCell, kSmallRows * kSmallCell},
    {"res/schriftz/font2gruen.bmp", true, 2, 0, 0, kGlyphColumns * 15, kLargeRows * 15},
    {"res/schriftz/font3.bmp", true, 3, 0, 0, kGlyphColumns * 30, kLargeRows * 30},
    {"res/schriftz/font5.bmp", true, 4, 0, 0, kGlyphColumns * 15, kLargeRows * 15},
    {"res/layouts/layout2.bmp", false, 0, kLayoutKind, 1, kLayoutWidth, kLayoutHeight},
    {"res/layouts/knoepfe2.bmp", false, 0, kButtonKind, 1, kButtonWidth, kButtonRows * kButtonHeight},
    {"res/felder/feld4x8.bmp", false, 0, kCellKind, 1, CellSheetWidth(1), CellSheetHeight(1)},
    {"res/felder/feld5x12.bmp", false, 0, kCellKind, 2, CellSheetWidth(2), CellSheetHeight(2)},
    {"res/felder/feld7x20.bmp", false, 0, kCellKind, 3, CellSheetWidth(3), CellSheetHeight(3)},
    {"res/felder/feld8x24.bmp", false, 0, kCellKind, 4, CellSheetWidth(4), CellSheetHeight(4)},
    {"res/felder/alle3D2.bmp", false, 0, kCellKind, k3DImage, k3DWidth, k3DStates * k3DRow},
    {"res/felder/bewert.bmp", false, 0, kRatingBallKind, 1, kRatingMetals * kRatingBall, kRatingPieces * kRatingBall},
    {"res/hgs/hg3.bmp", false, 0, kBackgroundKind, 1, kBackgroundWidth, kBackgroundHeight},
    // Our own additions: the grey of what does nothing now, the narrow digits.
    {"res/schriftz/font1grau.bmp", true, 8, 0, 0, kGlyphColumns * kSmallCell, kSmallRows * kSmallCell},
    {"res/schriftz/ziffern.bmp", true, 9, 0, 0, kGlyphColumns * kSmallCell, kSmallRows * kSmallCell},
    // The review's small balls, metals and signs.
    {"res/schriftz/zeichen.bmp", true, 10, 0, 0, kGlyphColumns * kMarkCell, kMarkRows * kMarkCell},
};

// The colour keys as RGB565 values.
constexpr uint16_t kMagentaKey = 0xF81F;
constexpr uint16_t kBlackKey = 0x0000;
constexpr uint16_t KeyOf(const PictureSheet& p) { return p.MagentaKey ? kMagentaKey : kBlackKey; }

}  // namespace orbitex::sheets
