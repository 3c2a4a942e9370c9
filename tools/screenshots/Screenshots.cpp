// SPDX-License-Identifier: GPL-3.0-or-later
// orbitex-screenshots: plays the scenes a review of the game's looks needs, on
// the headless front end with the real pictures, and writes each frame at 1:1
// as a PNG.
//
//   orbitex-screenshots [--lang LANG] RUN_DIR OUT_DIR
//
// The texts are German unless --lang names another language, whose catalogue
// is read from RUN_DIR/locale.
// The game runs in a scratch copy of RUN_DIR's lowscore table, so the players'
// "groar.dat" is never touched. Every move is made with the mouse and the keys
// as a player would; positions are read from the game's own objects. The
// scenes: an idle board; a 2D and a 3D game in progress with every page of
// text over each and the board again after SPIEL; the lowscore page after a
// win; the sound switched off; the exit dialog; a lost mode-8 game, while its
// board glides to the code and after; the coach switched on, its count, its
// suggestions in 2D and 3D and a coached win.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Catalogues.h"
#include "platform/HeadlessMachine.h"
#include "platform/Png.h"
#include "rules/Modes.h"
#include "shell/FrameTick.h"
#include "shell/Game.h"

namespace fs = std::filesystem;
using namespace orbitex;

namespace {

struct Point {
    int32_t x, y;
};
constexpr Point kStart{240, 43}, kEnde{320, 43}, kSpiel{47, 520}, kRest{400, 590}, kExit{561, 43}, kNein{481, 348};
constexpr Point kCoach{197, 570}, kSuggest{603, 570};
struct PageButton {
    const char* name;
    Point at;
};
constexpr PageButton kPages[] = {{"help", {147, 520}}, {"tips", {753, 520}}, {"tricks", {703, 570}}, {"info", {97, 570}}};

Point ModeEntry(int mode) {
    constexpr int32_t y[9] = {0, 50, 60, 70, 80, 90, 120, 130, 140};
    return {60, y[mode]};
}

class Player {
public:
    Player(const fs::path& folder, fs::path out, Catalogue texts) : machine_(folder.string()), out_(std::move(out)) {
        machine_.SetClock(45296789);
        game_ = std::make_unique<Game>(machine_);
        game_->texts = std::move(texts);
        CreateGame(*game_);
        game_->coach.Lockstep = true;  // the coach's answers in the frame they are asked for
        Tick(11);
        if (!game_->shell.StartUpError.empty()) throw std::runtime_error("cannot start: " + game_->shell.StartUpError);
    }

    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) RunTick(*game_);
    }
    void Push(InputKind kind, MouseButton b = MouseButton::Left, bool ctrl = false) {
        PushInput(*game_, {kind, b, ctrl, static_cast<int16_t>(at_.x), static_cast<int16_t>(at_.y)});
    }
    void MoveTo(Point p) {
        at_ = p;
        Push(InputKind::Move);
    }
    void Rest(int ticks = 1) {
        MoveTo(kRest);
        Tick(ticks);
    }
    void Hold(Point p) {
        MoveTo(p);
        Push(InputKind::Down);
        Tick();
        Push(InputKind::Up);
        Tick();
    }
    void ClickAt(Point p) {
        MoveTo(p);
        Push(InputKind::Down);
        Push(InputKind::Click);
        Push(InputKind::Up);
        Tick();
    }
    void KeyPressed(Key key) {
        InputEvent e{InputKind::KeyDown, MouseButton::Left, false, static_cast<int16_t>(at_.x), static_cast<int16_t>(at_.y)};
        e.Key = KeyPress{key, false, false};
        PushInput(*game_, e);
        Tick();
    }
    void CtrlClick() {
        Push(InputKind::Down, MouseButton::Left, true);
        Push(InputKind::Up);
        Tick();
    }
    // A 3D board comes to rest after a new game or a jump.
    void Settle() {
        for (int guard = 0; guard < 300 && game_->board.ScrollSpeed != 0; ++guard) Tick();
        Tick(2);
    }

    Point Centre(int16_t slot) const { return {game_->objects.ObjX[slot], game_->objects.ObjY[slot]}; }
    // Picks `colour` on the palette and sweeps it onto `cell` of the current attempt.
    void Place(int32_t cell, int32_t colour) {
        MoveTo(Centre(game_->board.SwatchSlot[colour - 1]));
        Push(InputKind::Down);
        Tick();
        MoveTo(Centre(game_->board.CellSlot[game_->rules.CurrentAttempt][cell]));
        Tick();
        Push(InputKind::Up);
    }
    void Attempt(const std::vector<int16_t>& colours) {
        for (size_t c = 0; c < colours.size(); ++c) Place(static_cast<int32_t>(c) + 1, colours[c]);
    }
    std::vector<int16_t> Code() const {
        const Rules& r = game_->rules;
        return {r.SecretCode.begin() + 1, r.SecretCode.begin() + 1 + CellsOf(r)};
    }
    // Holds attempt `a`'s number in the VERSUCH-O-MAT row until the board rests.
    void BringAttempt(int a) {
        for (const auto& line : {std::pair{1, 140}, std::pair{13, 150}}) {
            if (a < line.first || a > line.first + 11) continue;
            MoveTo({260 + 20 * (a - line.first + 1) + 12, line.second + 5});
        }
        Push(InputKind::Down);
        Tick();
        Push(InputKind::Up);
        Rest();
        Settle();
    }
    void NewBoard(int mode) {
        // The menus take no clicks while a game is in progress: give it up first.
        if (game_->rules.GameRunning && !game_->rules.GameOver) Hold(kEnde);
        if (game_->settings.GameMode != mode) ClickAt(ModeEntry(mode));
        if (game_->settings.GameMode != mode) throw std::logic_error("the menu did not take the mode");
        Hold(kStart);
        Rest();
        Settle();
    }
    Game& State() { return *game_; }

    void Shot(const std::string& name) const { Save(name, game_->backBuffer); }
    // A part of the frame, at 1:1.
    void ShotOf(const std::string& name, int x, int y, int w, int h) const {
        Surface part;
        part.Resize(w, h);
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col)
                part.Pixels[static_cast<size_t>(row * w + col)] = game_->backBuffer.At(x + col, y + row);
        Save(name, part);
    }

private:
    void Save(const std::string& name, const Surface& s) const {
        std::string error;
        if (!SavePngFile((out_ / (name + ".png")).string(), s, error)) throw std::runtime_error(error);
        std::printf("%s.png\n", name.c_str());
    }

    HeadlessMachine machine_;
    fs::path out_;
    std::unique_ptr<Game> game_;
    Point at_{400, 300};
};

// One colour everywhere but the first cell, which is right: counts that are not
// all zero, and never a win.
std::vector<int16_t> NearMiss(const std::vector<int16_t>& code, int16_t colour) {
    std::vector<int16_t> a(code.size(), colour);
    a[0] = code[0];
    return a;
}

void PagesOver(Player& p, const std::string& board) {
    p.Rest(2);
    p.Shot(board);
    for (const PageButton& page : kPages) {
        p.Hold(page.at);
        p.Rest();
        p.Shot(board + "-" + page.name);
    }
    p.Hold(kSpiel);
    p.Rest(2);
    p.Shot(board + "-again");
}

// Attempt `a` of a game that takes its time: the code with its cells turned
// round by `a` places, every third one colour throughout.
std::vector<int16_t> Wandering(const std::vector<int16_t>& code, int a, int colours) {
    std::vector<int16_t> attempt(code.size());
    for (size_t c = 0; c < code.size(); ++c)
        attempt[c] = a % 3 == 2 ? static_cast<int16_t>(2 + a % colours) : code[(c + static_cast<size_t>(a)) % code.size()];
    return attempt;
}

void PlayGame(Player& p, int mode, int attempts, bool win) {
    p.NewBoard(mode);
    Game& g = p.State();
    const std::vector<int16_t> code = p.Code();
    const ModeInfo& m = ModeOf(mode);
    for (int a = 1; a <= attempts && !g.rules.GameOver; ++a) {
        if (m.Is3D) p.BringAttempt(a == g.rules.AttemptCount ? a - 3 : a);
        const bool last = a == attempts;
        std::vector<int16_t> attempt = last && win ? code : Wandering(code, a, m.Colours);
        if (!(last && win) && attempt == code) std::swap(attempt[0], attempt[1]);
        if (!(last && win) && attempt == code) attempt[0] = static_cast<int16_t>(code[0] == 2 ? 3 : 2);
        p.Attempt(attempt);
    }
    if (!g.rules.GameOver) throw std::logic_error("the game did not end");
    p.Rest(70);  // a 3D board glides to its code
    // A win good enough for the table: the name first, then the idle board.
    if (g.panel.CurrentPage == kLowscorePage) {
        p.KeyPressed(Key::Return);
        p.Rest(2);
    }
}

void Reviews(Player& p) {
    // The coach's question in a game that could still enter the table: the
    // coach switched off first, while no game runs.
    p.NewBoard(2);
    p.Hold(kEnde);
    if (p.State().settings.CoachOn) p.Hold(kCoach);
    p.Hold(kStart);
    p.Rest();
    p.Hold(kSuggest);
    p.Rest();
    p.Shot("21-coach-asks-2d");
    p.ShotOf("22-coach-asks-heading", 220, 90, 360, 95);
    p.NewBoard(7);
    p.KeyPressed(Key::H);
    p.Rest();
    p.Shot("23-coach-asks-3d");

    // Reviews: a 2D and a 3D game, won and lost, each after the game, by its
    // button or by R.
    PlayGame(p, 3, 5, true);
    p.Shot("24-after-a-2d-win");
    p.Hold(kSuggest);
    p.Rest(2);
    p.Shot("25-review-2d-won");
    PlayGame(p, 5, 24, false);
    p.KeyPressed(Key::R);
    p.Rest(2);
    p.Shot("26-review-2d-lost");
    PlayGame(p, 6, 4, true);
    p.KeyPressed(Key::R);
    p.Rest(2);
    p.Shot("27-review-3d-won");
    PlayGame(p, 8, 24, false);
    p.KeyPressed(Key::R);
    p.Rest(2);
    p.Shot("28-review-3d-lost");
    p.KeyPressed(Key::PageDown);
    p.Rest(2);
    p.Shot("29-review-3d-lost-page-2");
}

void Scenes(const fs::path& folder, const fs::path& out, Catalogue texts) {
    Player p(folder, out, std::move(texts));
    p.Rest(2);
    p.Shot("01-idle-board");

    // A 2D game in progress: NEU, ENTER and the menus greyed.
    p.NewBoard(3);
    const std::vector<int16_t> code2d = p.Code();
    p.Attempt(NearMiss(code2d, 2));
    p.Attempt(NearMiss(code2d, 3));
    std::vector<int16_t> close = code2d;
    std::swap(close[1], close[2]);
    p.Attempt(close);
    if (p.State().rules.CurrentAttempt != 4) throw std::logic_error("the 2D attempts were not all rated");
    PagesOver(p, "02-game-2d");
    p.ShotOf("03-panel-in-a-game", 0, 0, 800, 190);

    // A 3D game in progress, with a two-digit count.
    p.NewBoard(8);
    const std::vector<int16_t> code3d = p.Code();
    p.Attempt(NearMiss(code3d, 2));
    std::vector<int16_t> most = code3d;
    for (size_t c = 0; c < 4; ++c) most[c] = most[c] == 3 ? 4 : 3;
    p.Attempt(most);
    if (p.State().rules.CurrentAttempt != 3) throw std::logic_error("the 3D attempts were not all rated");
    PagesOver(p, "04-game-3d");
    p.ShotOf("05-counts-3d", 0, 180, 800, 80);

    // A win with the first attempt: the lowscore page, its page buttons and EXIT greyed.
    p.NewBoard(1);
    p.Attempt(p.Code());
    p.Rest(2);
    p.Shot("06-lowscore-after-a-win");
    p.Hold(kStart);

    // The sound switched off with Ctrl and a click.
    p.Rest();
    p.CtrlClick();
    p.Rest();
    p.Shot("07-sound-off");
    p.ShotOf("08-sound-button-off", 600, 480, 120, 80);
    p.CtrlClick();

    // EXIT and its question, answered NEIN.
    p.Hold(kExit);
    p.Rest();
    p.Shot("08-exit-dialog");
    p.Hold(kNein);
    p.Rest();

    // A lost mode-8 game: every attempt one colour, the last one played with
    // the code beyond the right edge; the board glides until the code is in view.
    p.NewBoard(8);
    Game& g = p.State();
    for (int a = 1; a <= g.rules.AttemptCount; ++a) {
        p.BringAttempt(a == g.rules.AttemptCount ? a - 3 : a);
        const int16_t colour = static_cast<int16_t>(2 + (a - 1) % 10);
        p.Attempt(std::vector<int16_t>(static_cast<size_t>(CellsOf(g.rules)), colour));
    }
    if (!g.rules.GameOver || g.rules.GameWon) throw std::logic_error("the mode-8 game was not lost");
    p.Rest(6);
    p.Shot("09-lost-mode-8-gliding");
    p.Rest(60);
    p.Shot("10-lost-mode-8");

    // The coach: switched on by its button, the count after a rating, a
    // suggestion asked for by TIPP, then one by the key H on a 3D board.
    p.NewBoard(3);
    // The game could still enter the table: the first press asks what it costs.
    p.Hold(kCoach);
    p.Hold(kCoach);
    p.Rest(2);
    p.Shot("11-coach-on-2d");
    p.ShotOf("12-coach-buttons", 0, 480, 800, 120);
    const std::vector<int16_t> coached2d = p.Code();
    p.Attempt(NearMiss(coached2d, 2));
    p.Rest(2);
    p.Shot("13-coach-count-2d");
    p.Hold(kSuggest);
    p.Rest(2);
    p.Shot("14-coach-suggestion-2d");
    p.ShotOf("15-coach-heading", 220, 90, 360, 95);

    p.NewBoard(7);
    const std::vector<int16_t> coached3d = p.Code();
    p.Attempt(NearMiss(coached3d, 2));
    p.Rest(2);
    p.KeyPressed(Key::H);
    p.Rest(2);
    p.Shot("16-coach-suggestion-3d");
    // A win with the coach: the board says that it enters no table.
    p.Attempt(p.Code());
    p.Rest(60);  // the board glides to the code
    if (!p.State().rules.GameWon || p.State().panel.CurrentPage != kBoardPage)
        throw std::logic_error("the coached win did not stay on the board: won " + std::to_string(p.State().rules.GameWon) +
                               " page " + std::to_string(p.State().panel.CurrentPage) + " coached " +
                               std::to_string(p.State().coach.Coached) + " attempt " + std::to_string(p.State().rules.CurrentAttempt));
    p.Shot("17-coach-won-3d");

    // The keys: the focus on a 2D and a 3D board after a few keys (the pointer
    // resting, which would hide it if it moved), and the page that lists them.
    p.NewBoard(2);
    for (const Key k : {Key::Digit1, Key::Digit2, Key::Right}) p.KeyPressed(k);
    p.Shot("18-keys-focus-2d");
    p.NewBoard(8);
    for (const Key k : {Key::Digit1, Key::Digit2, Key::Down, Key::Right}) p.KeyPressed(k);
    p.Shot("19-keys-focus-3d");
    p.KeyPressed(Key::F6);
    p.Shot("20-keys-page");

    // The review of a finished game, and the coach's question before a hint.
    Reviews(p);
}

}  // namespace

int main(int argc, char** argv) {
    std::string language = "de";
    if (argc == 5 && std::string_view(argv[1]) == "--lang") {
        language = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: orbitex-screenshots [--lang LANG] RUN_DIR OUT_DIR\n");
        return 2;
    }
    const fs::path run = fs::absolute(argv[1]), out = fs::absolute(argv[2]);
    std::string warning;
    Catalogue texts = LoadLanguage(LocaleFolders(run.string()), language, warning);
    if (!warning.empty()) {
        std::fprintf(stderr, "orbitex-screenshots: %s\n", warning.c_str());
        return 1;
    }
    fs::path scratch;
    try {
        fs::create_directories(out);
        std::string pattern = (fs::temp_directory_path() / "orbitex-screenshots-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a scratch folder");
        scratch = pattern;
        fs::create_directory_symlink(run / "res", scratch / "res");
        fs::copy_file(run / "groar.dat", scratch / "groar.dat");
        Scenes(scratch, out, std::move(texts));
        fs::remove_all(scratch);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orbitex-screenshots: %s\n", e.what());
        if (!scratch.empty()) fs::remove_all(scratch);
        return 1;
    }
    return 0;
}
