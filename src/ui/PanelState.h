// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which page shows and whether the exit dialog stands over it.

#include <cstdint>

namespace orbitex {

// Pages by number.
enum Page : int32_t {
    kBoardPage = 1,
    kHelpPage = 2,
    kKeysPage = 3,  // the keys, on a page of their own
    kLowscorePage = 4,
    kMakerPage = 5,
    kReviewPage = 6,  // the coach's review of the last finished game
    kTipsPage = 7,
    kTricksPage = 8,
};

// The panel's slots; a button's number is its slot.
enum PanelSlot : int16_t {
    kTopStripSlot = 1,
    kBottomStripSlot = 2,
    kCoachButton = 3,    // "TRAINER": the coach on or off
    kSuggestButton = 4,  // "TIPP": a suggested attempt; once a game has finished, "ANALYSE": its review
    kExitButton = 5,
    kEndeButton = 6,
    kSpielButton = 7,
    kHilfeButton = 8,
    kWerbungButton = 9,
    kSoundButton = 10,
    kStartButton = 12,
    kNeuButton = 13,
    kEnterButton = 14,
    kYesButton = 15,     // the exit dialog's "JA"
    kNoButton = 16,      // "NEIN"
    kCoinButton = 17,    // "?"
    kDialogFrameSlot = 19,
    kTipsButton = 21,
    kTricksButton = 22,
    kBackgroundSlot = 24,
    kPageGroundSlot = 25,  // the plain ground under a page of text
    kFirstBoardSlot = 26,  // the board always starts here
};

// How the panel looks in this tick beyond its fixed objects: the buttons that
// would do nothing now, by slot (bit s for slot s), and whether the page shown
// is text on a plain ground. A new game rebuilds the panel with these looks.
struct PanelLooks {
    uint32_t InactiveButtons = 0;
    bool PlainGround = false;
    bool ReviewButton = false;  // the coach's second button offers the review, not a hint
    friend bool operator==(const PanelLooks&, const PanelLooks&) = default;
};

struct PanelState {
    int32_t CurrentPage = kBoardPage;
    bool DialogOpen = false;
    PanelLooks Looks;
    // Facts of the game the buttons depend on, set by the shell each tick
    // before they are asked: a finished game is kept for its review, and a
    // hint would do something now.
    bool ReviewAvailable = false;
    bool HintUseful = true;
};

}  // namespace orbitex
