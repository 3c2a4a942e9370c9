// The frame tick orders all work of the game. Ticks 0 to 9 only clear and
// present; tick 10 starts the game up. From then on, every tick:
//   the back buffer is cleared and the glyph queue emptied;
//   the current page, then the panel, place objects, queue text and raise cues;
//   the object update derives every object's rectangle and reports the buttons
//   held under the pointer, and the panel acts on them after the walk;
//   the click is forgotten;
//   the scene is drawn, then the text over it (a label lies over its button);
//   the raised cues start their waves and are cleared;
//   the frame is presented and the tick counted.
// Pages never draw directly: everything they want on screen or in the speakers
// goes through the object table, the glyph queue and the cue table, and is
// turned into pixels and sound at the end of the tick.

#include <string>

#include "lowscore/LowscoreFile.h"
#include "scene/ObjectUpdate.h"
#include "scene/SceneRenderer.h"
#include "sheets/PictureSheets.h"
#include "shell/FrameTick.h"
#include "shell/Game.h"
#include "text/GlyphQueue.h"
#include "ui/ControlPanel.h"
#include "ui/NewGame.h"

namespace orbitex {

namespace {

constexpr int32_t kStartUpTick = 10;
constexpr int32_t kDefaultVolume = 50000;

bool LoadPictures(Game& game) {
    for (const sheets::PictureSheet& p : sheets::kPictures) {
        Surface& target = p.font != 0 ? game.fonts.Picture[static_cast<size_t>(p.font)]
                                      : game.images.Entry[static_cast<size_t>(p.kind)][static_cast<size_t>(p.number)];
        std::string error;
        if (!game.machine->LoadPicture(p.path, target, error)) {
            game.shell.StartUpError = std::string(p.path) + ": " + error;
            return false;
        }
        target.ColourKey = sheets::KeyOf(p);
    }
    return true;
}

void StartUp(Game& game) {
    game.shell.TimerEnabled = false;  // no tick may start while the pictures load
    game.shell.ScreenWidth = game.backBuffer.Width;
    game.shell.ScreenHeight = game.backBuffer.Height;
    StartUpInit(game);
    if (!game.shell.StartUpError.empty()) return;  // the timer stays off; the front end reports and ends the run
    NewGame(game);
    // A press made before the game started does not count.
    game.mouse.ClickPending = false;
    game.mouse.LeftDown = false;
    if (!LoadPictures(game)) return;
    game.shell.TimerEnabled = true;
}

}  // namespace

void CreateGame(Game& game) {
    game.backBuffer.Resize(kScreenWidth, kScreenHeight);
    game.shell.TickCount = 0;
    game.shell.TimerEnabled = true;
}

void StartUpInit(Game& game) {
    game.settings.SoundOn = true;
    game.settings.SoundVolume = kDefaultVolume;
    game.shell.QuitRequested = false;
    game.mouse.MouseX = kScreenWidth / 2;
    game.mouse.MouseY = kScreenHeight / 2;
    game.random.Reseed(game.machine->TimeOfDayMs());
    ResetAllObjects(game.objects);
    game.panel.DialogOpen = false;
    game.settings.GameMode = 1;
    game.settings.RepeatLimit = 1;
    std::string error;
    if (!ReadLowscores(game.lowscores, *game.machine, error)) game.shell.StartUpError = error;
}

void Tick(Game& game) {
    ShellState& shell = game.shell;
    game.backBuffer.Fill(0);
    if (shell.TickCount == kStartUpTick) {
        StartUp(game);
        if (!shell.StartUpError.empty()) return;
    }
    if (shell.TickCount >= kStartUpTick) {
        ClearGlyphQueue(game.glyphs);
        DispatchPage(game);
        PanelFrame(game);
        PressedButtons pressed;
        UpdateObjects(game.objects, {game.mouse.MouseX, game.mouse.MouseY, game.mouse.LeftDown || game.mouse.RightDown},
                      pressed);
        PanelButtons(game, pressed);
        game.mouse.ClickPending = false;
        DrawScene(game.objects, game.images, game.backBuffer);
        DrawGlyphs(game.glyphs, game.fonts, game.backBuffer);
        PlaySoundCues(game.cues, game.settings.SoundOn, game.settings.SoundVolume, *game.machine);
        ClearCues(game.cues);
        if (shell.QuitRequested) shell.TimerEnabled = false;
    }
    game.machine->Present(game.backBuffer);
    ++shell.TickCount;
}

}  // namespace orbitex
