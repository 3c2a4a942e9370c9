// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a page asks of the game. Pages write their own state and the tables
// they draw through (objects, glyphs, cues); everything that reaches further —
// a new board, another page, the dialog, a setting, the lowscore file, the end
// of the run — they return as requests, which the shell applies in one place
// after the page has run.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

namespace orbitex {

enum class RequestKind : uint8_t {
    NewGame,         // a fresh idle board; the press or click that asked counts as used
    StartPlay,       // the idle board becomes a running game
    GiveUp,          // a running game ends as lost
    ShowPage,        // Value: the page; an open dialog closes
    BeginNameEntry,  // a good enough win hands over to the lowscore page, this same tick; Value: the attempts it took
    ClearName,       // the typed name starts again
    StoreName,       // the typed name (or "-") is stored and the table written
    OpenDialog,      // the exit dialog, over the board
    CloseDialog,
    Quit,            // the run ends after this tick
    TossCoin,        // quit or stay, at even odds
    ChangeVolume,    // Value: the step, hundredths of a decibel
    ChooseMode,      // Value: the mode of the next board
    ChooseLimit,     // Value: the repetition limit of the next board
    SwitchCoach,     // the coach on or off; a press that asked counts as used
    AskCoach,        // a suggested attempt for the running game (the coach comes on); a press that asked counts as used
    SwitchSound,     // the sound effects on or off
};

struct Request {
    RequestKind Kind = RequestKind::NewGame;
    int32_t Value = 0;
    friend bool operator==(const Request&, const Request&) = default;
};

// A page asks for a few things at most; fixed storage, so a tick never allocates.
struct Requests {
    static constexpr int kCapacity = 8;
    std::array<Request, kCapacity> Items{};
    int32_t Count = 0;

    void Add(RequestKind kind, int32_t value = 0) {
        assert(Count < kCapacity);
        if (Count < kCapacity) Items[static_cast<size_t>(Count++)] = {kind, value};
    }
    const Request* begin() const { return Items.data(); }
    const Request* end() const { return Items.data() + Count; }
};

}  // namespace orbitex
