// The frame tick orders all work of the game:
//   clear the back buffer -> (tick 10: start-up) -> clear the glyph queue ->
//   the current page places objects and queues text -> the panel does the same ->
//   the object update derives rectangles and presses buttons -> the click is
//   forgotten -> the scene is drawn, then the text over it -> the raised sound
//   cues play -> present -> count the tick.
// Pages never draw directly; everything they want on screen goes through the
// object table, the glyph queue and the cue table, and is turned into pixels
// and sound at the end of the tick.


#include "game/Board.h"
#include "lowscore/Lowscores.h"
#include "scene/ObjectUpdate.h"
#include "scene/SceneRenderer.h"
#include "shell/Game.h"
#include "text/GlyphQueue.h"
#include "ui/ControlPanel.h"

namespace orbitex {

namespace {

struct PictureFile {
    const char* path;
    uint16_t key;
    int font;    // 1..7, or 0 for a scene picture
    int kind;
    int number;
};

constexpr uint16_t kMagenta = Rgb565(0xFF, 0x00, 0xFF);
constexpr uint16_t kBlack = Rgb565(0x00, 0x00, 0x00);

// Loaded in this order on tick 10.
constexpr PictureFile kPictures[] = {
    {"res/schriftz/font1gruen.bmp", kMagenta, 1, 0, 0},
    {"res/schriftz/font1dgruen.bmp", kMagenta, 6, 0, 0},
    {"res/schriftz/font1.bmp", kMagenta, 7, 0, 0},
    {"res/schriftz/font2gruen.bmp", kMagenta, 2, 0, 0},
    {"res/schriftz/font3.bmp", kMagenta, 3, 0, 0},
    {"res/schriftz/font5.bmp", kMagenta, 4, 0, 0},
    {"res/layouts/layout2.bmp", kBlack, 0, 2, 1},
    {"res/layouts/knoepfe2.bmp", kBlack, 0, 3, 1},
    {"res/felder/feld4x8.bmp", kBlack, 0, 4, 1},
    {"res/felder/feld5x12.bmp", kBlack, 0, 4, 2},
    {"res/felder/feld7x20.bmp", kBlack, 0, 4, 3},
    {"res/felder/feld8x24.bmp", kBlack, 0, 4, 4},
    {"res/felder/alle3D2.bmp", kBlack, 0, 4, 5},
    {"res/felder/bewert.bmp", kBlack, 0, 5, 1},
    {"res/hgs/hg3.bmp", kBlack, 0, 10, 1},
};

bool LoadPictures(Game& game) {
    for (const PictureFile& p : kPictures) {
        Surface& target = p.font != 0 ? game.fonts.Picture[p.font] : game.images.Entry[p.kind][p.number];
        std::string error;
        if (!game.machine->LoadPicture(p.path, target, error)) {
            game.shell.StartUpError = std::string(p.path) + ": " + error;
            return false;
        }
        target.ColourKey = p.key;
    }
    return true;
}

void StartUp(Game& game) {
    game.shell.TimerEnabled = false;  // no tick may start while the pictures load
    game.shell.ScreenWidth = game.backBuffer.Width;
    game.shell.ScreenHeight = game.backBuffer.Height;
    StartUpInit(game);
    NewGame(game);
    if (!LoadPictures(game)) return;  // the timer stays off; the front end reports and ends the run
    game.shell.TimerEnabled = true;
}

}  // namespace

void FormCreate(Game& game) {
    game.backBuffer.Resize(kScreenWidth, kScreenHeight);
    game.shell.TickCount = 0;
    game.shell.TimerEnabled = true;
}

void StartUpInit(Game& game) {
    game.shell.SoundOn = true;
    game.shell.SoundVolume = 50000;
    game.shell.QuitRequested = false;
    game.mouse.MouseX = 400;
    game.mouse.MouseY = 300;
    game.random.Reseed(game.machine->TimeOfDayMs());
    ResetAllObjects(game);
    game.panel.DialogOpen = false;
    game.panel.GameMode = 1;
    game.panel.RepeatLimit = 1;
    ReadLowscores(game);
}

void DXTimer1Timer(Game& game) {
    ShellState& shell = game.shell;
    game.backBuffer.Fill(0);
    if (shell.TickCount == 10) {
        StartUp(game);
        if (!shell.StartUpError.empty()) return;
    }
    if (shell.TickCount >= 10) {
        ClearGlyphQueue(game);
        DispatchPage(game);
        PanelFrame(game);
        UpdateObjects(game);
        game.mouse.ClickPending = false;
        DrawScene(game);
        DrawGlyphs(game);
        if (shell.SoundOn) PlaySoundCues(game);
        ClearCues(game);  // cues raised while the sound is off are dropped, not kept
        if (shell.QuitRequested) shell.TimerEnabled = false;
    }
    game.machine->Present(game.backBuffer);
    ++shell.TickCount;
}

}  // namespace orbitex
