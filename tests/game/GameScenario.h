// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A game on the headless front end with the real pictures of the run folder,
// played through input events and the tick driver only, as a person would.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "BuiltTexts.h"
#include "game/Board.h"
#include "rules/Modes.h"
#include "rules/Rules.h"
#include "platform/HeadlessMachine.h"
#include "shell/FrameTick.h"
#include "shell/Game.h"
#include "text/Catalogue.h"

namespace orbitex::test {

// Panel buttons by their centres.
struct ScreenPoint {
    int32_t x, y;
};
inline constexpr ScreenPoint kStartButton{240, 43};
inline constexpr ScreenPoint kEndeButton{320, 43};
inline constexpr ScreenPoint kExitButton{561, 43};
inline constexpr ScreenPoint kSoundButton{653, 520};
inline constexpr ScreenPoint kHelpButton{147, 520};
inline constexpr ScreenPoint kGameButton{47, 520};
inline constexpr ScreenPoint kYesButton{321, 348};
inline constexpr ScreenPoint kNoButton{481, 348};
inline constexpr ScreenPoint kCoinButton{400, 320};

// Mode menu entries: mode 1..8; repetition limits 1..4.
inline ScreenPoint ModeEntry(int mode) {
    constexpr int32_t y[9] = {0, 50, 60, 70, 80, 90, 120, 130, 140};
    return {60, y[mode]};
}
inline ScreenPoint LimitEntry(int limit) { return {140, 40 + 10 * limit}; }

// The player's side of a game: input in, ticks run, state read. A test that
// plays more than one game at once (one per language, say) holds several.
class GameDriver {
public:
    static constexpr int32_t kClock = 45296789;  // 12:34:56.789

    // A fresh game showing `texts`, started (eleven ticks run). With
    // `ownFolder`, in a folder of its own holding the run folder's pictures and
    // a copy of its table, for a test whose game may write the table.
    void Start(Catalogue texts = {}, bool ownFolder = false) {
        std::string run = ORBITEX_RUN_DIR;
        if (ownFolder) {
            namespace fs = std::filesystem;
            std::string pattern = (fs::temp_directory_path() / "orbitex-game-XXXXXX").string();
            ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
            folder = pattern;
            fs::create_directory_symlink(fs::path(run) / "res", folder + "/res");
            fs::copy_file(run + "/groar.dat", folder + "/groar.dat");
            run = folder;
        }
        machine = std::make_unique<HeadlessMachine>(run);
        machine->SetClock(kClock);
        game = std::make_unique<Game>(*machine);
        game->texts = std::move(texts);
        CreateGame(*game);
        Tick(11);
        // The test target builds the pictures first: a game that cannot start is a fault.
        ASSERT_EQ(game->shell.StartUpError, "") << "in " << run;
    }

    Game& G() { return *game; }
    BoardState& B() { return game->board; }
    Rules& R() { return game->rules; }

    // One tick; the waves it started are kept in `waves`.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            machine->Waves().clear();
            RunTick(*game);
        }
    }
    bool WaveStarted(std::string_view name) const {
        for (const RecordedWave& w : machine->Waves())
            if (w.name == name) return true;
        return false;
    }

    void Push(InputKind kind, MouseButton b = MouseButton::Left, bool ctrl = false) {
        PushInput(*game, {kind, b, ctrl, static_cast<int16_t>(at.x), static_cast<int16_t>(at.y)});
    }
    void MoveTo(int32_t x, int32_t y) {
        at = {x, y};
        Push(InputKind::Move);
    }
    void MoveTo(ScreenPoint p) { MoveTo(p.x, p.y); }
    void Down(MouseButton b = MouseButton::Left, bool ctrl = false) { Push(InputKind::Down, b, ctrl); }
    void Up(MouseButton b = MouseButton::Left) { Push(InputKind::Up, b); }

    // A panel button held for `ticks` ticks, then released.
    void HoldButton(ScreenPoint p, int ticks = 1, MouseButton b = MouseButton::Left) {
        MoveTo(p);
        Down(b);
        Tick(ticks);
        Up(b);
        Tick();
    }
    // A click as the platform reports it: press, click, release; then the tick that sees it.
    void ClickAt(ScreenPoint p) {
        MoveTo(p);
        Down();
        Push(InputKind::Click);
        Up();
        Tick();
    }

    // A key pressed, seen by the next tick.
    void Press(Key key, bool ctrl = false, bool shift = false) {
        InputEvent e{InputKind::KeyDown, MouseButton::Left, ctrl, static_cast<int16_t>(at.x), static_cast<int16_t>(at.y)};
        e.Key = KeyPress{key, ctrl, false, shift, 0};
        PushInput(*game, e);
    }
    // Characters typed as text (code page 1252), one key each.
    void TypeText(std::string_view text) {
        for (const char c : text) {
            InputEvent e{InputKind::KeyDown, MouseButton::Left, false, static_cast<int16_t>(at.x), static_cast<int16_t>(at.y)};
            e.Key = KeyPress{Key::Typed, false, false, false, static_cast<uint8_t>(c)};
            PushInput(*game, e);
        }
    }
    // The palette entry (1 = leftmost) that holds `colour`.
    int32_t SwatchNumber(int32_t colour) const {
        for (int32_t i = 1; i < static_cast<int32_t>(game->board.SwatchColour.size()); ++i)
            if (game->board.SwatchColour[i] == colour) return i;
        return 0;
    }
    // The key that places palette entry `swatch` (1..11) from the top row.
    static Key ColourKey(int32_t swatch) { return swatch == 11 ? Key::DigitMinus : DigitRowKey(swatch % 10); }
    // Fills the current attempt with `colours` by keys, one tick per key.
    void TypeAttempt(const std::vector<int16_t>& colours) {
        for (const int16_t colour : colours) {
            Press(ColourKey(SwatchNumber(colour)));
            Tick();
        }
    }

    ScreenPoint ObjectCentre(int16_t slot) const { return {game->objects.ObjX[slot], game->objects.ObjY[slot]}; }
    ScreenPoint SwatchOf(int32_t colour) const { return ObjectCentre(game->board.SwatchSlot[colour - 1]); }
    ScreenPoint CellOf(int32_t attempt, int32_t cell) const { return ObjectCentre(game->board.CellSlot[attempt][cell]); }
    int32_t Cells() const { return CellsOf(game->rules); }

    // Presses the swatch of `colour` and, still holding, moves onto the cell;
    // the colour lands in the tick after the move.
    void PlaceColour(int32_t cell, int32_t colour) {
        MoveTo(SwatchOf(colour));
        Down();
        Tick();
        MoveTo(CellOf(R().CurrentAttempt, cell));
        Tick();
        Up();
    }
    // Fills the current attempt with `colours`; the attempt is rated in the
    // tick of its last cell.
    void PlayAttempt(const std::vector<int16_t>& colours) {
        for (size_t c = 0; c < colours.size(); ++c) PlaceColour(static_cast<int32_t>(c) + 1, colours[c]);
    }
    std::vector<int16_t> SecretCode() const {
        return {R().SecretCode.begin() + 1, R().SecretCode.begin() + 1 + Cells()};
    }
    const BoardState& B() const { return game->board; }
    const Rules& R() const { return game->rules; }

    // Whether the last tick queued `text` in `font` at (x, y); any place if x < 0.
    bool Queued(std::string_view text, int16_t font = -1, int32_t x = -1, int32_t y = -1) const {
        const TextLog& log = game->glyphs.Log;
        for (int32_t i = 0; i < log.CallCount; ++i) {
            const TextCall& c = log.Calls[static_cast<size_t>(i)];
            if (log.TextOf(c) != text) continue;
            if (font >= 0 && c.Font != font) continue;
            if (x >= 0 && (c.X != x || c.Y != y)) continue;
            return true;
        }
        return false;
    }

    ~GameDriver() {
        if (folder.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    std::unique_ptr<HeadlessMachine> machine;
    std::unique_ptr<Game> game;
    ScreenPoint at{400, 300};  // where the pointer was last moved to
    std::string folder;        // the game's own folder, if it has one
};

class GameScenario : public ::testing::Test, public GameDriver {
protected:
    void SetUp() override { Start(); }
};

}  // namespace orbitex::test
