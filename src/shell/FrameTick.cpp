// SPDX-License-Identifier: GPL-3.0-or-later
// The frame tick orders all work of the game. Ticks 0 to 9 only show a black
// frame; tick 10 starts the game up. From then on, every tick:
//   the input of the tick is sampled once, as a TickInput value;
//   the glyph queue is emptied;
//   the current page, then the panel, place objects, queue text and raise cues,
//   and return requests, which the shell applies after each has run;
//   the object update derives every object's rectangle and reports the buttons
//   held under the pointer, and the panel's requests for them are applied after
//   the walk;
//   a quit asked for in this tick first writes what the lowscore file lacks;
//   while a write of it has failed, a line says the table is not saved;
//   the click is forgotten;
//   the scene's copies are listed; if they and the queued glyphs are the same as
//   those of the frame presented last, nothing is drawn or presented (the back
//   buffer and the screen still show that frame: an idle board costs no pixels);
//   otherwise, in the places where they differ, the back buffer is cleared
//   where the scene leaves it visible, the scene drawn, then the text over it
//   (a label lies over its button);
//   the raised cues start their waves and are cleared;
//   a changed frame is presented, and the tick counted.
// Pages never draw directly: everything they want on screen or in the speakers
// goes through the object table, the glyph queue and the cue table, and is
// turned into pixels and sound at the end of the tick.

#include <memory>
#include <string>

#include "lowscore/LowscoreFile.h"
#include "lowscore/LowscorePage.h"
#include "scene/ObjectUpdate.h"
#include "scene/SceneRenderer.h"
#include "sheets/PictureCheck.h"
#include "sheets/PictureSheets.h"
#include "shell/FrameDraw.h"
#include "shell/FrameTick.h"
#include "shell/Game.h"
#include "shell/Input.h"
#include "shell/NewGame.h"
#include "shell/PageDispatch.h"
#include "sound/SoundPlayback.h"
#include "text/GlyphDrawing.h"
#include "text/GlyphQueue.h"

namespace orbitex {

namespace {

constexpr int32_t kStartUpTick = ShellState::kStartUpTick;
constexpr int32_t kDefaultVolume = 50000;

bool LoadPictures(Game& game) {
    for (const sheets::PictureSheet& p : sheets::kPictures) {
        Surface& target = p.Font != 0 ? game.fonts.Picture[static_cast<size_t>(p.Font)]
                                      : game.images.Entry[static_cast<size_t>(p.Kind)][static_cast<size_t>(p.Number)];
        std::string error;
        if (!game.machine->LoadPicture(p.Path, target, error)) {
            game.shell.StartUpError = std::string(p.Path) + ": " + error;
            return false;
        }
        // Every rectangle and glyph cell the game cuts from it must lie inside.
        if (const std::string fault = sheets::PictureFault(p, target.Width, target.Height); !fault.empty()) {
            game.shell.StartUpError = std::string(p.Path) + ": " + fault;
            return false;
        }
        target.ColourKey = sheets::KeyOf(p);
        target.Prepare();
    }
    return true;
}

void StartUp(Game& game) {
    game.shell.TimerEnabled = false;  // no tick may start while the pictures load
    game.frame.Valid = false;         // the pictures are about to change
    game.shell.ScreenWidth = game.backBuffer.Width;
    game.shell.ScreenHeight = game.backBuffer.Height;
    StartUpInit(game);
    if (!game.shell.StartUpError.empty()) return;  // the timer stays off; the front end reports and ends the run
    NewGame(game);
    // A press made before the game started does not count.
    UsePress(game);
    if (!LoadPictures(game)) return;
    game.shell.TimerEnabled = true;
}

}  // namespace

void CreateGame(Game& game) {
    game.backBuffer.Resize(kScreenWidth, kScreenHeight);
    game.frame.Valid = false;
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
    game.settings.CoachOn = false;
    // The coach's thread starts with the game, so that no tick has to make it.
    if (!game.coach.Worker) game.coach.Worker = std::make_unique<CoachWorker>();
    if (!game.review.Worker) game.review.Worker = std::make_unique<ReviewWorker>();
    std::string error;
    if (!ReadLowscores(game.lowscores, *game.machine, error)) game.shell.StartUpError = error;
}

void CloseGame(Game& game) {
    ShellState& shell = game.shell;
    // Before the start (or after a failed one) there is nothing to save, and
    // after a quit it was saved in the quit's own tick.
    if (shell.TickCount <= kStartUpTick || !shell.TimerEnabled || shell.QuitRequested) return;
    shell.QuitRequested = true;
    RunTick(game);
}

void Tick(Game& game) {
    ShellState& shell = game.shell;
    if (shell.TickCount == kStartUpTick) {
        StartUp(game);
        if (!shell.StartUpError.empty()) {
            game.backBuffer.Fill(0);
            game.frame.Valid = false;
            return;
        }
    }
    const bool started = shell.TickCount >= kStartUpTick;
    // Keys pressed during the black ticks are dropped with them.
    const TickInput input = SampleInput(game);
    if (started) {
        ClearGlyphQueue(game.glyphs);
        RunPages(game, input);
        PressedButtons pressed;
        const TickInput seen = Seen(game, input);
        UpdateObjects(game.objects, {seen.MouseX, seen.MouseY, seen.LeftDown || seen.RightDown}, pressed);
        RunPanelButtons(game, input, pressed);
        // Asked in this tick (JA, the coin, the window closed): what the file
        // lacks is written before the game ends, and this last frame says
        // whether that failed.
        if (shell.QuitRequested && shell.TimerEnabled) SaveBeforeQuit(game);
        UnsavedNotice(game.lowscores.SaveFailed, game.texts, game.glyphs);
        game.mouse.ClickPending = false;
    }
    const bool changed = DrawFrame(game, started);
    if (started) {
        PlaySoundCues(game.cues, game.settings.SoundOn, game.settings.SoundVolume, *game.machine);
        ClearCues(game.cues);
        if (shell.QuitRequested) shell.TimerEnabled = false;
    }
    if (changed) PresentFrame(game);
    ++shell.TickCount;
}

}  // namespace orbitex
