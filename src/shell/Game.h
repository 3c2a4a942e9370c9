#pragma once
// All run-wide state of one run of the game, one struct per subsystem, each
// declared in its own folder. This header stands above everything it gathers:
// the frame tick, the pages and the panel take the whole Game; every other
// routine takes only the part it needs. A test makes a fresh Game.

#include <array>
#include <cstdint>
#include <string>

#include "game/Board.h"
#include "game/Random.h"
#include "game/Rules.h"
#include "game/Settings.h"
#include "lowscore/LowscoreTable.h"
#include "machine/Machine.h"
#include "scene/ObjectTable.h"
#include "scene/SceneRenderer.h"
#include "scene/Surface.h"
#include "shell/Input.h"
#include "sound/SoundCues.h"
#include "text/GlyphQueue.h"
#include "ui/PanelState.h"

namespace orbitex {

constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;

struct ShellState {
    int32_t TickCount = 0;
    int32_t ScreenWidth = 0;
    int32_t ScreenHeight = 0;
    bool QuitRequested = false;
    bool TimerEnabled = false;  // ticks run only while set
    std::string StartUpError;   // why the game could not start, if it could not
};

// What the frame in the back buffer, the one presented last, was drawn from. A
// tick that would draw the same copies and glyphs again draws and presents
// nothing: the back buffer and the screen already show that frame.
struct FrameMemo {
    SceneCopies Scene;  // this tick's copies
    SceneCopies Shown;  // the copies of the frame presented last
    std::array<GlyphEntry, kGlyphCapacity + 1> ShownGlyphs{};
    int32_t ShownGlyphCount = 0;
    int32_t ShownWidth = 0;  // the back buffer's size then
    int32_t ShownHeight = 0;
    bool Valid = false;  // false until a frame is drawn, and whenever the pictures or the back buffer change
};

struct Game {
    explicit Game(Machine& m) : machine(&m) {}

    Machine* machine;
    ShellState shell;
    Settings settings;
    MouseState mouse;
    InputState input;
    ObjectTable objects;
    Images images;
    GlyphQueue glyphs;
    Fonts fonts;
    SoundCues cues;
    PanelState panel;
    Rules rules;
    BoardState board;
    LowscoreState lowscores;
    Random random;
    Surface backBuffer;
    FrameMemo frame;
};

}  // namespace orbitex
