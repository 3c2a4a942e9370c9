// SPDX-License-Identifier: GPL-3.0-or-later
// The keys the SDL front end passes on to the game, the ones it keeps for
// itself, and the smallest window it allows.

#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>
#include <string>

#include "platform/SdlFrontEnd.h"
#include "platform/SdlScreen.h"

namespace orbitex {
namespace {

// Builds the event by hand, so the key tests need neither a window nor a keyboard. State is set to
// agree with type, and the defaults give a first key-down. The scancode is looked up from the
// keycode, and fields not set here stay zero.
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

// Left and right modifiers must give the same flag, and the keypad's Enter must arrive as the same
// Key::Return as the main one. Lock keys and Shift may be down without changing the result.
TEST(GameKey, TheKeysTheGameAnswersWithTheirModifiers) {
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        Key code;
        bool ctrl, alt;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, KMOD_NONE, Key::Escape, false, false},
        {SDLK_ESCAPE, KMOD_LSHIFT | KMOD_NUM, Key::Escape, false, false},  // Shift and Num Lock are not asked
        {SDLK_F1, KMOD_NONE, Key::F1, false, false},
        {SDLK_F11, KMOD_NONE, Key::F11, false, false},
        {SDLK_F11, KMOD_RCTRL, Key::F11, true, false},
        {SDLK_q, KMOD_LCTRL, Key::Q, true, false},
        {SDLK_q, KMOD_RCTRL | KMOD_CAPS, Key::Q, true, false},
        {SDLK_q, KMOD_LCTRL | KMOD_LALT, Key::Q, true, true},
        {SDLK_RETURN, KMOD_LALT, Key::Return, false, true},
        {SDLK_RETURN, KMOD_RALT, Key::Return, false, true},
        {SDLK_KP_ENTER, KMOD_LALT, Key::Return, false, true},
        {SDLK_h, KMOD_NONE, Key::H, false, false},
        {SDLK_h, KMOD_LSHIFT, Key::H, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SDL_GetKeyName(c.sym)) + " mod " + std::to_string(c.mod));
        const std::optional<KeyPress> k = GameKey(Press(c.sym, c.mod));
        // This has to be an ASSERT: the lines below dereference the optional, which is undefined
        // when it is empty.
        ASSERT_TRUE(k.has_value());
        EXPECT_EQ(k->Code, c.code);
        EXPECT_EQ(k->Ctrl, c.ctrl);
        EXPECT_EQ(k->Alt, c.alt);
    }
}

// Q counts only with Ctrl and Return only with Alt, so each is tried bare and with the wrong
// modifier.
TEST(GameKey, EveryOtherKeyReleasesAndRepeatsAreDropped) {
    struct Case {
        const char* what;
        SDL_KeyboardEvent event;
    };
    // The held and released cases use combinations the test above accepts, so only the repeat flag
    // or the event type can be why they are dropped. The released ones pass a repeat of 0 just to
    // reach the type argument.
    const Case cases[] = {
        {"plain Q", Press(SDLK_q, KMOD_NONE)},
        {"Alt+Q", Press(SDLK_q, KMOD_LALT)},
        {"plain Return", Press(SDLK_RETURN, KMOD_NONE)},
        {"Ctrl+Return", Press(SDLK_RETURN, KMOD_LCTRL)},
        {"AltGr+Return (the mode key, not Alt)", Press(SDLK_RETURN, KMOD_MODE)},
        {"Space", Press(SDLK_SPACE, KMOD_NONE)},
        {"A", Press(SDLK_a, KMOD_LCTRL)},
        {"F2", Press(SDLK_F2, KMOD_NONE)},
        {"F12", Press(SDLK_F12, KMOD_NONE)},
        {"Ctrl alone", Press(SDLK_LCTRL, KMOD_LCTRL)},
        {"Alt alone", Press(SDLK_LALT, KMOD_LALT)},
        {"Escape held: a repeat", Press(SDLK_ESCAPE, KMOD_NONE, 1)},
        {"F11 held: a repeat", Press(SDLK_F11, KMOD_NONE, 1)},
        {"Ctrl+Q held: a repeat", Press(SDLK_q, KMOD_LCTRL, 1)},
        {"Escape released", Press(SDLK_ESCAPE, KMOD_NONE, 0, SDL_KEYUP)},
        {"Alt+Return released", Press(SDLK_RETURN, KMOD_LALT, 0, SDL_KEYUP)},
    };
    for (const Case& c : cases) EXPECT_FALSE(GameKey(c.event).has_value()) << c.what;
}

// GameKey lets Ctrl+F11 through with its Ctrl flag set, so the refusal has to happen here. The
// match is exact: F11 with no modifier, Return with Alt but without Ctrl.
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

// Each axis is limited by itself: a 1280x540 display gives 800x540, keeping the full width while
// the height shrinks. A display reported as 0x0 still gives 1x1, so neither side ever becomes zero
// in these cases.
TEST(MinimumWindowSize, TheGamesOwnPixelsOrTheWholeDisplay) {
    struct Case {
        int displayW, displayH, w, h;
    };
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
