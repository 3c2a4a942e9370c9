#pragma once
// All run-wide state of one run of the game, one struct per subsystem. The
// named routines are free functions over it; a test makes a fresh Game.

#include <cstdint>
#include <string>

#include "game/Board.h"
#include "lowscore/Lowscores.h"
#include "scene/ObjectTable.h"
#include "scene/Surface.h"
#include "shell/Machine.h"
#include "shell/Mouse.h"
#include "shell/Random.h"
#include "shell/SoundCues.h"
#include "text/GlyphQueue.h"
#include "ui/ControlPanel.h"

namespace orbitex {

constexpr int32_t kScreenWidth = 800;
constexpr int32_t kScreenHeight = 600;

struct ShellState {
    int32_t TickCount = 0;
    int32_t ScreenWidth = 0;
    int32_t ScreenHeight = 0;
    bool QuitRequested = false;
    bool SoundOn = false;
    int32_t SoundVolume = 0;
    bool TimerEnabled = false;  // ticks run only while set
    std::string StartUpError;   // why the pictures could not be loaded, if they could not
};

struct Game {
    explicit Game(Machine& m) : machine(&m) {}

    Machine* machine;
    ShellState shell;
    MouseState mouse;
    ObjectTable objects;
    Images images;
    GlyphQueue glyphs;
    Fonts fonts;
    SoundCues cues;
    PanelState panel;
    BoardState board;
    LowscoreState lowscores;
    Random random;
    Surface backBuffer;
};

// Creates the 800 x 600 back buffer and switches the frame timer on.
void FormCreate(Game& game);

// One frame tick; the platform calls it every 33 ms while TimerEnabled is set.
void DXTimer1Timer(Game& game);

void StartUpInit(Game& game);

}  // namespace orbitex
