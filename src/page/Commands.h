// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Commands of meaning: what the player asks of a page, whichever device said
// it. Keys become commands in one table (ui/KeyCommands); a click or a press
// becomes the same command where that is what it means (a press on a swatch
// picks its colour, a click on a letter adds it), so both devices reach the
// rules through one path. What only a pointer can do (sweeping a held button
// over the holes, holding SOUND, the hover looks) stays the pointer's.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

namespace orbitex {

enum class CommandKind : uint8_t {
    None,
    PickSwatch,   // Value: palette entry, 1 = the leftmost swatch
    StepSwatch,   // Value: -1 the previous palette entry, +1 the next (wrapping)
    Place,        // the picked colour into hole Value; 0: the focused hole, and the focus moves on to the next empty one
    EmptyHole,    // hole Value (0: the focused one) of the current attempt is emptied
    TakeBack,     // the hole filled last in the current attempt is emptied and focused
    MoveFocus,    // Value: a FocusStep
    ViewAttempt,  // Value: attempt 1.. into view, or a ViewStep
    PressButton,  // Value: the panel's button slot, pressed once; Right: its right-button action
    ChooseMode,   // Value: the mode of the next board
    ChooseLimit,  // Value: the repetition limit of the next board; 0: the next one after the current
    SwitchSound,  // the sound effects on or off
    ShowPage,     // Value: a page that has no button of its own
    AddLetter,    // Value: the letter, code page 1252
    EraseLetter,  // the last letter typed goes
    TurnPage,     // the review's rows: Value a PageStep
};

// How MoveFocus moves: through the holes in order (wrapping), or in a 3D
// square along the depths (a row) or the heights (a column), wrapping in it.
enum FocusStep : int32_t {
    kFocusPrevious = 1,
    kFocusNext,
    kFocusShallower,  // towards the front
    kFocusDeeper,
    kFocusHigher,
    kFocusLower,
};

// ViewAttempt's steps, beside an attempt's own number.
enum ViewStep : int32_t {
    kViewEarlier = -1,  // the attempt before the one at the left edge
    kViewLater = -2,
    kViewCurrent = -3,
};

// TurnPage's steps.
enum PageStep : int32_t {
    kPageBack = -1,
    kPageOn = 1,
    kPageFirst = -2,
    kPageLast = 2,
};

struct Command {
    CommandKind Kind = CommandKind::None;
    int32_t Value = 0;
    bool Right = false;    // PressButton: as with the right button
    bool Chained = false;  // carried out only if the command before it was (a digit's place after its pick)
    friend bool operator==(const Command&, const Command&) = default;
};

// The commands one page is given in a tick, in the order they were said;
// fixed storage, so a tick never allocates.
struct Commands {
    static constexpr int kCapacity = 64;
    std::array<Command, kCapacity> Items{};
    int32_t Count = 0;

    void Add(const Command& c) {
        // More than a hand can type in a tick: the last ones are dropped.
        if (Count < kCapacity) Items[static_cast<size_t>(Count++)] = c;
    }
    void Clear() { Count = 0; }
    const Command* begin() const { return Items.data(); }
    const Command* end() const { return Items.data() + Count; }
};

}  // namespace orbitex
