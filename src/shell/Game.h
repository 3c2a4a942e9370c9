// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// All run-wide state of one run of the game, one struct per subsystem, each
// declared in its own folder. Only shell/ includes this header: the pages, the
// panel and the services each take the parts they need, so what a routine can
// touch is what its parameters say. A test makes a fresh Game.
//
// Fields throughout the core are PascalCase, as the game's own names are
// (MouseX, CurrentAttempt, ObjX); the Game's parts are the one exception, each
// named after its type in lower case, since a member cannot share its type's name.

#include <array>
#include <cstdint>
#include <string>

#include "game/Board.h"
#include "game/CoachView.h"
#include "game/ReviewPage.h"
#include "lowscore/LowscoreFile.h"
#include "lowscore/LowscorePage.h"
#include "machine/Machine.h"
#include "rules/KeptGame.h"
#include "rules/LowscoreTable.h"
#include "rules/Random.h"
#include "rules/Rules.h"
#include "scene/ObjectTable.h"
#include "scene/SceneRenderer.h"
#include "scene/Surface.h"
#include "sheets/Screen.h"
#include "shell/FrameDraw.h"
#include "shell/Input.h"
#include "sound/SoundCues.h"
#include "text/Catalogue.h"
#include "text/GlyphDrawing.h"
#include "text/GlyphQueue.h"
#include "ui/PanelState.h"
#include "ui/Settings.h"

namespace orbitex {

struct ShellState {
    // The tick that starts the game up: the tick counter is read for nothing else.
    static constexpr int32_t kStartUpTick = 10;

    int32_t TickCount = 0;
    int32_t ScreenWidth = 0;
    int32_t ScreenHeight = 0;
    bool QuitRequested = false;
    bool TimerEnabled = false;  // ticks run only while set
    std::string StartUpError;   // why the game could not start, if it could not
    std::string EndCause;       // what ended the game from outside (a signal, the display lost); empty otherwise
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
    Catalogue texts;  // the chosen language's, set before the first tick; empty: German
    GlyphQueue glyphs;
    Fonts fonts;
    SoundCues cues;
    PanelState panel;
    Rules rules;
    BoardState board;
    CoachState coach;
    KeptGame finished;  // the last game that ended, for its review
    ReviewState review;
    StoredLowscoreTable lowscores;
    NameEntryState nameEntry;
    Random random;
    Surface backBuffer;
    FrameMemo frame;
};

}  // namespace orbitex
