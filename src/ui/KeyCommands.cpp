// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/KeyCommands.h"

#include "ui/PanelState.h"

namespace orbitex {

namespace {

enum class When : uint8_t {
    Anywhere,      // a panel button: the button itself decides where it acts
    DialogOpen,
    DialogClosed,
    NotOnLowscorePage,
    OnLowscorePage,
    Playing,       // a game in progress on the board, without the dialog over it
    Playing2D,
    Playing3D,
    Board3D,       // a 3D board shown, without the dialog, whether or not a game runs
    Reviewable,    // a finished game is kept and may be reviewed from here
    OnReviewPage,
};

enum class Mods : uint8_t {
    None,       // neither Ctrl nor Shift asked; Shift is let through
    Ctrl,       // Ctrl held
    Shift,      // Shift held, without Ctrl
};

struct KeyRow {
    Key Code;
    Mods With;
    When Where;
    Command First;
    Command Then = {};
};

using enum CommandKind;

constexpr Command Press(int16_t button, bool right = false) { return {PressButton, button, right}; }
constexpr Command Do(CommandKind kind, int32_t value = 0) { return {kind, value, false}; }

// The colour keys: the top row's 1..9, 0 and the key right of 0, and the
// keypad's digits, each for its palette entry.
constexpr KeyRow Colour(Key key, int32_t swatch) {
    return {key, Mods::None, When::Playing, Do(PickSwatch, swatch), {Place, 0, false, true}};
}

// First match wins: the rows that need a modifier or a state come before the
// plainer ones for the same key.
constexpr KeyRow kKeys[] = {
    // The exit dialog.
    {Key::Escape, Mods::None, When::DialogOpen, Press(kNoButton)},
    {Key::Return, Mods::None, When::DialogOpen, Press(kYesButton)},
    {Key::Escape, Mods::None, When::DialogClosed, Press(kExitButton)},
    {Key::Q, Mods::Ctrl, When::Anywhere, Press(kExitButton)},

    // The panel's buttons.
    {Key::N, Mods::Ctrl, When::Anywhere, Press(kStartButton)},
    {Key::E, Mods::Ctrl, When::Anywhere, Press(kEndeButton)},
    {Key::F1, Mods::None, When::Anywhere, Press(kHilfeButton)},
    {Key::F2, Mods::None, When::Anywhere, Press(kSpielButton)},
    {Key::F3, Mods::None, When::Anywhere, Press(kTipsButton)},
    {Key::F4, Mods::None, When::Anywhere, Press(kTricksButton)},
    {Key::F5, Mods::None, When::Anywhere, Press(kWerbungButton)},
    {Key::F6, Mods::None, When::NotOnLowscorePage, Do(ShowPage, kKeysPage)},
    {Key::M, Mods::Ctrl, When::Anywhere, Do(SwitchSound)},
    {Key::Up, Mods::Ctrl, When::Anywhere, Press(kSoundButton)},
    {Key::Down, Mods::Ctrl, When::Anywhere, Press(kSoundButton, true)},
    {Key::T, Mods::Ctrl, When::Anywhere, Press(kCoachButton)},
    // H asks for a hint, R for the review: the two roles of the coach's second button.
    {Key::H, Mods::None, When::Playing, Press(kSuggestButton)},
    {Key::R, Mods::None, When::Reviewable, Press(kSuggestButton)},

    // The menus, while no game is in progress (the menus decide).
    {Key::Digit1, Mods::Ctrl, When::Anywhere, Do(ChooseMode, 1)},
    {Key::Digit2, Mods::Ctrl, When::Anywhere, Do(ChooseMode, 2)},
    {Key::Digit3, Mods::Ctrl, When::Anywhere, Do(ChooseMode, 3)},
    {Key::Digit4, Mods::Ctrl, When::Anywhere, Do(ChooseMode, 4)},
    {Key::Digit5, Mods::Ctrl, When::Anywhere, Do(ChooseMode, 5)},
    {Key::Digit6, Mods::Ctrl, When::Anywhere, Do(ChooseMode, 6)},
    {Key::Digit7, Mods::Ctrl, When::Anywhere, Do(ChooseMode, 7)},
    {Key::Digit8, Mods::Ctrl, When::Anywhere, Do(ChooseMode, 8)},
    {Key::L, Mods::Ctrl, When::Anywhere, Do(ChooseLimit, 0)},

    // The name on the lowscore page; its letters come as typed text.
    {Key::Backspace, Mods::None, When::OnLowscorePage, Do(EraseLetter)},
    {Key::Delete, Mods::None, When::OnLowscorePage, Press(kNeuButton)},
    {Key::Return, Mods::None, When::OnLowscorePage, Press(kEnterButton)},

    // The board.
    Colour(Key::Digit1, 1), Colour(Key::Digit2, 2), Colour(Key::Digit3, 3), Colour(Key::Digit4, 4),
    Colour(Key::Digit5, 5), Colour(Key::Digit6, 6), Colour(Key::Digit7, 7), Colour(Key::Digit8, 8),
    Colour(Key::Digit9, 9), Colour(Key::Digit0, 10), Colour(Key::DigitMinus, 11),
    Colour(Key::Kp1, 1), Colour(Key::Kp2, 2), Colour(Key::Kp3, 3), Colour(Key::Kp4, 4), Colour(Key::Kp5, 5),
    Colour(Key::Kp6, 6), Colour(Key::Kp7, 7), Colour(Key::Kp8, 8), Colour(Key::Kp9, 9), Colour(Key::Kp0, 10),
    {Key::Left, Mods::None, When::Playing3D, Do(MoveFocus, kFocusShallower)},
    {Key::Right, Mods::None, When::Playing3D, Do(MoveFocus, kFocusDeeper)},
    {Key::Up, Mods::None, When::Playing3D, Do(MoveFocus, kFocusHigher)},
    {Key::Down, Mods::None, When::Playing3D, Do(MoveFocus, kFocusLower)},
    // A 2D attempt stands upright: Up and Down go through it as Left and Right do.
    {Key::Left, Mods::None, When::Playing2D, Do(MoveFocus, kFocusPrevious)},
    {Key::Right, Mods::None, When::Playing2D, Do(MoveFocus, kFocusNext)},
    {Key::Up, Mods::None, When::Playing2D, Do(MoveFocus, kFocusPrevious)},
    {Key::Down, Mods::None, When::Playing2D, Do(MoveFocus, kFocusNext)},
    {Key::Tab, Mods::Shift, When::Playing, Do(StepSwatch, -1)},
    {Key::Tab, Mods::None, When::Playing, Do(StepSwatch, 1)},
    {Key::KpMinus, Mods::None, When::Playing, Do(StepSwatch, -1)},
    {Key::KpPlus, Mods::None, When::Playing, Do(StepSwatch, 1)},
    {Key::Return, Mods::None, When::Playing, Do(Place, 0)},
    {Key::Space, Mods::None, When::Playing, Do(Place, 0)},
    {Key::Backspace, Mods::None, When::Playing, Do(TakeBack)},
    {Key::Z, Mods::Ctrl, When::Playing, Do(TakeBack)},
    {Key::Delete, Mods::None, When::Playing, Do(EmptyHole, 0)},

    // The review's pages of rows.
    {Key::PageUp, Mods::None, When::OnReviewPage, Do(TurnPage, kPageBack)},
    {Key::PageDown, Mods::None, When::OnReviewPage, Do(TurnPage, kPageOn)},
    {Key::Home, Mods::None, When::OnReviewPage, Do(TurnPage, kPageFirst)},
    {Key::End, Mods::None, When::OnReviewPage, Do(TurnPage, kPageLast)},

    // The 3D board's attempts into view, as the navigator's numbers bring them.
    {Key::PageUp, Mods::None, When::Board3D, Do(ViewAttempt, kViewEarlier)},
    {Key::PageDown, Mods::None, When::Board3D, Do(ViewAttempt, kViewLater)},
    {Key::Home, Mods::None, When::Board3D, Do(ViewAttempt, 1)},
    {Key::End, Mods::None, When::Board3D, Do(ViewAttempt, kViewCurrent)},
};

bool Holds(When when, const KeyContext& c) {
    const bool onBoard = c.Page == kBoardPage && !c.DialogOpen;
    const bool playing = onBoard && c.GameInProgress;
    switch (when) {
        case When::Anywhere: return true;
        case When::DialogOpen: return c.DialogOpen;
        case When::DialogClosed: return !c.DialogOpen;
        case When::NotOnLowscorePage: return c.Page != kLowscorePage;
        case When::OnLowscorePage: return c.Page == kLowscorePage;
        case When::Playing: return playing;
        case When::Playing2D: return playing && !c.Is3D;
        case When::Playing3D: return playing && c.Is3D;
        case When::Board3D: return onBoard && c.Is3D;
        case When::Reviewable: return c.ReviewAvailable && !c.GameInProgress && c.Page != kLowscorePage;
        case When::OnReviewPage: return c.Page == kReviewPage && !c.DialogOpen;
    }
    return false;
}

bool Matches(Mods with, const KeyPress& key) {
    switch (with) {
        case Mods::None: return !key.Ctrl;
        case Mods::Ctrl: return key.Ctrl;
        case Mods::Shift: return key.Shift && !key.Ctrl;
    }
    return false;
}

Key LetterOf(const Catalogue& texts, std::string_view german, Key fallback) {
    const std::string_view shown = Tr(texts, german);
    if (shown.size() != 1) return fallback;
    const char c = shown[0];
    if (c >= 'A' && c <= 'Z') return LetterKey(c);
    if (c >= 'a' && c <= 'z') return LetterKey(static_cast<char>(c - 'a' + 'A'));
    return fallback;
}

constexpr uint8_t kUmlauts[][2] = {{0xE4, 0xC4}, {0xF6, 0xD6}, {0xFC, 0xDC}};  // lower, upper

}  // namespace

uint8_t NameLetter(uint8_t typed) {
    if (typed >= 'A' && typed <= 'Z') return typed;
    if (typed >= 'a' && typed <= 'z') return static_cast<uint8_t>(typed - 'a' + 'A');
    for (const auto& u : kUmlauts)
        if (typed == u[0] || typed == u[1]) return u[1];
    return 0;
}

// TRANSLATORS: the one letter that answers JA in the exit dialog (the key pressed for it).
Key YesLetter(const Catalogue& texts) { return LetterOf(texts, N_("J"), Key::J); }
// TRANSLATORS: the one letter that answers NEIN in the exit dialog.
Key NoLetter(const Catalogue& texts) { return LetterOf(texts, N_("N"), Key::N); }

KeyCommandPair KeyCommands(const KeyPress& key, const KeyContext& context) {
    if (key.Alt) return {};
    if (key.Code == Key::Typed) {
        if (context.DialogOpen) return key.Char == '?' ? KeyCommandPair{Press(kCoinButton), {}} : KeyCommandPair{};
        if (context.Page != kLowscorePage) return {};
        const uint8_t letter = NameLetter(key.Char);
        return letter != 0 ? KeyCommandPair{Do(AddLetter, letter), {}} : KeyCommandPair{};
    }
    if (context.DialogOpen && !key.Ctrl) {
        if (key.Code == context.YesKey) return {Press(kYesButton), {}};
        if (key.Code == context.NoKey) return {Press(kNoButton), {}};
    }
    for (const KeyRow& row : kKeys) {
        if (row.Code != key.Code || !Matches(row.With, key) || !Holds(row.Where, context)) continue;
        return {row.First, row.Then};
    }
    return {};
}

}  // namespace orbitex
