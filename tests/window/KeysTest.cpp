// SPDX-License-Identifier: GPL-3.0-or-later
// The keys the SDL front end passes on to the game, the ones it keeps for
// itself, and the smallest window it allows.

#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/SdlFrontEnd.h"
#include "platform/SdlScreen.h"

namespace orbitex {
namespace {

// Feeds hand-built SDL keyboard events and text to the front end's pure functions and compares the
// answers with tables of cases. Press fills in a whole event, and At calls it and then replaces
// the position, so a key can say one thing and sit where another layout has something else. The
// GameKey tests check which events become a KeyPress and which are dropped; the later ones cover
// typed text, the full-screen keys and the smallest window. Events go straight to the functions,
// so SDL's event queue plays no part.
SDL_KeyboardEvent Press(SDL_Keycode sym, Uint16 mod, Uint8 repeat = 0, Uint32 type = SDL_KEYDOWN) {
    SDL_KeyboardEvent e{};
    e.type = type;
    e.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.repeat = repeat;
    e.keysym.sym = sym;
    e.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.keysym.mod = mod;
    return e;
}

// A key of another layout: what its position is and what it says are set apart.
SDL_KeyboardEvent At(SDL_Scancode position, SDL_Keycode says, Uint16 mod = KMOD_NONE) {
    // Press has already looked up a position for the symbol; it is overwritten below. The event is
    // a first press, as At takes no repeat or type.
    SDL_KeyboardEvent e = Press(says, mod);
    e.keysym.scancode = position;
    return e;
}

// Letters and named keys are expected by what the key says, the digit row by where it sits. Left
// and right modifiers count alike, and the locks do not count at all: Shift with Num Lock gives
// Shift alone.
TEST(GameKey, TheKeysTheGameAnswersWithTheirModifiers) {
    struct Case {
        const char* what;
        SDL_KeyboardEvent event;
        Key code;
        bool ctrl, alt, shift;
    };
    // Two rows show the split. Scancode 1 saying & with Ctrl must give Digit1 with Ctrl, by
    // position; scancode Q saying a must give A, by symbol. Reading both keys the same way would
    // break one of them. The last three rows are repeats that must still get through.
    const Case cases[] = {
        {"Esc", Press(SDLK_ESCAPE, KMOD_NONE), Key::Escape, false, false, false},
        {"Esc with Shift and Num Lock", Press(SDLK_ESCAPE, KMOD_LSHIFT | KMOD_NUM), Key::Escape, false, false, true},
        {"F1", Press(SDLK_F1, KMOD_NONE), Key::F1, false, false, false},
        {"F6", Press(SDLK_F6, KMOD_NONE), Key::F6, false, false, false},
        {"Ctrl+F11", Press(SDLK_F11, KMOD_RCTRL), Key::F11, true, false, false},
        {"Ctrl+Q", Press(SDLK_q, KMOD_LCTRL), Key::Q, true, false, false},
        {"Ctrl+Q with Caps Lock", Press(SDLK_q, KMOD_RCTRL | KMOD_CAPS), Key::Q, true, false, false},
        {"Ctrl+Alt+Q", Press(SDLK_q, KMOD_LCTRL | KMOD_LALT), Key::Q, true, true, false},
        {"Q alone, a letter the core may want", Press(SDLK_q, KMOD_NONE), Key::Q, false, false, false},
        {"Alt+Return", Press(SDLK_RETURN, KMOD_LALT), Key::Return, false, true, false},
        {"Return", Press(SDLK_RETURN, KMOD_NONE), Key::Return, false, false, false},
        {"the keypad's Enter is Return", Press(SDLK_KP_ENTER, KMOD_RALT), Key::Return, false, true, false},
        {"H", Press(SDLK_h, KMOD_NONE), Key::H, false, false, false},
        {"Shift+Tab", Press(SDLK_TAB, KMOD_LSHIFT), Key::Tab, false, false, true},
        {"Backspace", Press(SDLK_BACKSPACE, KMOD_NONE), Key::Backspace, false, false, false},
        {"Page Down", Press(SDLK_PAGEDOWN, KMOD_NONE), Key::PageDown, false, false, false},
        {"keypad 4", Press(SDLK_KP_4, KMOD_NUM), Key::Kp4, false, false, false},
        {"keypad plus", Press(SDLK_KP_PLUS, KMOD_NONE), Key::KpPlus, false, false, false},
        {"the digit 1", At(SDL_SCANCODE_1, SDLK_1), Key::Digit1, false, false, false},
        {"the key right of 0", At(SDL_SCANCODE_MINUS, SDLK_MINUS), Key::DigitMinus, false, false, false},
        // AZERTY: the top row says & é " ... without Shift; its position is the digit.
        {"AZERTY's 1 key (&)", At(SDL_SCANCODE_1, SDLK_AMPERSAND), Key::Digit1, false, false, false},
        {"AZERTY's 0 key (à)", At(SDL_SCANCODE_0, 0xE0), Key::Digit0, false, false, false},
        {"AZERTY's key right of 0 ())", At(SDL_SCANCODE_MINUS, SDLK_RIGHTPAREN), Key::DigitMinus, false, false, false},
        // German: the key right of 0 says ß; the one that says - is elsewhere and no digit.
        {"German ß, right of 0", At(SDL_SCANCODE_MINUS, 0xDF), Key::DigitMinus, false, false, false},
        // AZERTY's A sits where QWERTY has Q: letters go by what the key says.
        {"AZERTY's A key", At(SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL), Key::A, true, false, false},
        {"Ctrl+1 by position", At(SDL_SCANCODE_1, SDLK_AMPERSAND, KMOD_LCTRL), Key::Digit1, true, false, false},
        {"Left held: a repeat still moves", Press(SDLK_LEFT, KMOD_NONE, 1), Key::Left, false, false, false},
        {"Ctrl+Up held: the volume goes on", Press(SDLK_UP, KMOD_LCTRL, 1), Key::Up, true, false, false},
        {"Backspace held: goes on taking back", Press(SDLK_BACKSPACE, KMOD_NONE, 1), Key::Backspace, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<KeyPress> k = GameKey(c.event);
        // An assertion, as the lines below read through the optional and an empty one must not be
        // dereferenced. It ends the test at the first key that is dropped.
        ASSERT_TRUE(k.has_value());
        EXPECT_EQ(k->Code, c.code);
        EXPECT_EQ(k->Ctrl, c.ctrl);
        EXPECT_EQ(k->Alt, c.alt);
        EXPECT_EQ(k->Shift, c.shift);
    }
}

// An empty result means the game is told nothing. Repeats are judged key by key: Return, Escape
// and Ctrl+Q pass as first presses in the test above and are dropped here with repeat 1, while
// Left, Ctrl+Up and Backspace pass there even when held.
TEST(GameKey, EveryOtherKeyReleasesAndMostRepeatsAreDropped) {
    struct Case {
        const char* what;
        SDL_KeyboardEvent event;
    };
    const Case cases[] = {
        {"F12", Press(SDLK_F12, KMOD_NONE)},
        {"Insert", Press(SDLK_INSERT, KMOD_NONE)},
        {"a German - key (no digit)", At(SDL_SCANCODE_SLASH, SDLK_MINUS)},
        {"Ctrl alone", Press(SDLK_LCTRL, KMOD_LCTRL)},
        {"Alt alone", Press(SDLK_LALT, KMOD_LALT)},
        {"Escape held: a repeat", Press(SDLK_ESCAPE, KMOD_NONE, 1)},
        {"F11 held: a repeat", Press(SDLK_F11, KMOD_NONE, 1)},
        {"Ctrl+Q held: a repeat", Press(SDLK_q, KMOD_LCTRL, 1)},
        {"a digit held: one ball, not many", [] {
             // The repeat has to be set on the finished event, because At builds first presses
             // only. With repeat 0 the position alone would make this Digit3.
             SDL_KeyboardEvent e = At(SDL_SCANCODE_3, SDLK_3);
             e.repeat = 1;
             return e;
         }()},
        {"Return held", Press(SDLK_RETURN, KMOD_NONE, 1)},
        {"Escape released", Press(SDLK_ESCAPE, KMOD_NONE, 0, SDL_KEYUP)},
        {"Alt+Return released", Press(SDLK_RETURN, KMOD_LALT, 0, SDL_KEYUP)},
    };
    for (const Case& c : cases) EXPECT_FALSE(GameKey(c.event).has_value()) << c.what;
}

// Text typed: the letters a name can take (any case, the umlauts) and '?',
// each as one key in code page 1252; anything else, and broken UTF-8, dropped.
TEST(TypedKeys, LettersUmlautsAndTheQuestionMarkOnly) {
    struct Case {
        const char* what;
        const char* utf8;
        // The expected bytes, one for each key. UTF-8 C3 A4 is U+00E4 and so becomes the single
        // byte E4.
        std::string typed;
    };
    // Dropping a bad or unwanted character must not lose its neighbours: the cut sequence keeps
    // its a, the stray byte its z, and the emoji both letters around it. The emoji's literal is
    // split before b because b is a hexadecimal digit and would otherwise be read as part of the
    // escape.
    const Case cases[] = {
        {"letters", "Kim", "Kim"},
        {"umlauts", "\xC3\xA4\xC3\x96\xC3\xBC", "\xE4\xD6\xFC"},
        {"a question mark", "?", "?"},
        {"digits, blanks, signs", "1 -#", ""},
        {"\xC3\x9F, which no font has", "\xC3\x9F", ""},
        {"the euro sign", "\xE2\x82\xAC", ""},
        {"an emoji between letters", "a\xF0\x9F\x98\x80" "b", "ab"},
        {"a cut sequence", "a\xC3", "a"},
        {"a stray continuation byte", "\x84z", "z"},
    };
    // One vector serves all the cases and is not cleared here, so TypedKeys has to replace what it
    // holds. If it appended, the umlaut case would still begin with Kim.
    std::vector<KeyPress> keys;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypedKeys(c.utf8, keys);
        std::string got;
        for (const KeyPress& k : keys) {
            EXPECT_EQ(k.Code, Key::Typed);
            // Code is Typed for each of these keys; which letter it was stands only in Char.
            got += static_cast<char>(k.Char);
        }
        EXPECT_EQ(got, c.typed);
    }
}

// F11 counts only without Ctrl and Alt, Return only with Alt and without Ctrl. GameKey does pass
// on Ctrl+F11 and plain Return, so the modifiers have to be tested here as well.
TEST(SwitchesFullScreen, F11AndAltEnterOnly) {
    struct Case {
        KeyPress key;
        bool switches;
    };
    const Case cases[] = {
        {{Key::F11, false, false}, true},     {{Key::Return, false, true}, true},
        {{Key::F11, true, false}, false},     {{Key::F11, false, true}, false},
        {{Key::Return, true, true}, false},   {{Key::Return, false, false}, false},
        {{Key::Escape, false, false}, false}, {{Key::F1, false, false}, false},
        {{Key::Q, true, false}, false},       {{Key::H, false, false}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SwitchesFullScreen(c.key), c.switches)
            << int(c.key.Code) << " ctrl " << c.key.Ctrl << " alt " << c.key.Alt;
}

// Width and height are limited separately: each is the game's 800 or 600, or the display's own
// size where that is less.
TEST(MinimumWindowSize, TheGamesOwnPixelsOrTheWholeDisplay) {
    struct Case {
        int displayW, displayH, w, h;
    };
    // A display of 1280 by 540 keeps the width of 800 but cuts the height to 540. One reported as
    // 0 by 0 still gives 1 by 1, so neither side ever falls to zero in these cases.
    const Case cases[] = {
        {1920, 1080, 800, 600}, {1024, 768, 800, 600}, {800, 600, 800, 600},
        {640, 480, 640, 480},  // a display smaller than the game: all of it
        {1280, 540, 800, 540}, {0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        const WindowSize m = MinimumWindowSize(c.displayW, c.displayH);
        EXPECT_EQ(m.Width, c.w) << c.displayW << "x" << c.displayH;
        EXPECT_EQ(m.Height, c.h) << c.displayW << "x" << c.displayH;
    }
}

}  // namespace
}  // namespace orbitex
