// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A run of the game as a front end drives it (GameRun), on the headless
// machine, in a folder of the test's own holding the run folder's pictures
// and a copy of its table, that keeps the player's files as the real game
// does: the settings, the game in progress, the statistics. Played by keys.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "keep/SettingsFile.h"
#include "platform/Files.h"
#include "platform/HeadlessMachine.h"
#include "rules/Modes.h"
#include "shell/Game.h"
#include "shell/GameRun.h"
#include "shell/StateDump.h"

namespace orbitex::test {

// A folder for the runs of one test, removed at the end.
struct KeptFolder {
    KeptFolder() {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "orbitex-kept-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
        fs::create_directory_symlink(fs::path(ORBITEX_RUN_DIR) / "res", path + "/res");
        fs::copy_file(std::string(ORBITEX_RUN_DIR) + "/groar.dat", path + "/groar.dat");
    }
    ~KeptFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    KeptFolder(const KeptFolder&) = delete;
    KeptFolder& operator=(const KeptFolder&) = delete;

    std::string File(const std::string& name) const { return path + "/" + name; }
    bool Has(const std::string& name) const { return std::filesystem::exists(File(name)); }
    std::string Text(const std::string& name) const {
        std::ifstream in(File(name), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Put(const std::string& name, const std::string& text) const {
        std::ofstream(File(name), std::ios::binary | std::ios::trunc) << text;
    }
    // The names in the folder, in order.
    std::vector<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path)) names.insert(e.path().filename().string());
        return {names.begin(), names.end()};
    }

    std::string path;
};

// What to keep: everything the real game keeps, unless a test asks for less.
struct Keeps {
    bool Settings = true;
    bool Games = true;
    bool Statistics = true;
};

class KeptRun {
public:
    static constexpr int32_t kClock = 45296789;  // every board the same code

    explicit KeptRun(const KeptFolder& folder, Keeps keeps = {}, FileCalls& calls = SystemFileCalls())
        : machine(folder.path, calls) {
        machine.SetClock(kClock);
        KeepOptions options;
        options.Files = &machine;
        options.Settings = keeps.Settings;
        options.Games = keeps.Games;
        options.Statistics = keeps.Statistics;
        options.Lockstep = true;
        KeptSettings start;
        std::string error;
        if (keeps.Settings && ReadSettings(start, machine, error) == SettingsFound::Refused) machine.Report(error);
        run = std::make_unique<GameRun>(machine, Catalogue(), options, start);
    }

    const Game& G() const { return run->State(); }
    const Rules& R() const { return run->State().rules; }

    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) run->Tick();
    }
    // The start: the black ticks and the one that starts the game up, and one more.
    void Start() {
        Tick(12);
        ASSERT_EQ(run->StartUpError(), "");
    }
    void Key(orbitex::Key key, bool ctrl = false, bool shift = false) {
        InputEvent e{InputKind::KeyDown, MouseButton::Left, ctrl, 400, 300};
        e.Key = KeyPress{key, ctrl, false, shift, 0};
        run->Push(e);
        Tick();
    }
    void Mouse(InputKind kind, int16_t x, int16_t y, MouseButton b = MouseButton::Left) {
        run->Push({kind, b, false, x, y});
    }
    // A colour placed by its key into the focused hole.
    void Place(int32_t colour) {
        const int32_t swatch = colour - kFirstColour + 1;  // the palette holds the colours in order
        Key(swatch == 11 ? Key::DigitMinus : DigitRowKey(swatch % 10));
    }
    void PlayAttempt(const std::vector<int16_t>& colours) {
        for (const int16_t c : colours) Place(c);
    }
    std::vector<int16_t> Code() const {
        return {R().SecretCode.begin() + 1, R().SecretCode.begin() + 1 + CellsOf(R())};
    }
    // EXIT, then JA, by keys.
    void Quit() {
        Key(orbitex::Key::Escape);
        Key(orbitex::Key::Return);
    }

    // The dump lines that make the game: the menus, the board, every attempt
    // with its rating, the coach.
    std::vector<std::string> BoardLines() const { return DumpLines(kBoardKeys()); }
    // ... and the objects: where every cell, ball and button stands and what it shows.
    std::vector<std::string> ObjectLines() const { return DumpLines({"object"}); }

private:
    static std::set<std::string> kBoardKeys() {
        return {"mode",           "repeat_limit", "coach_on",        "coached",   "code_size",
                "attempt_count",  "board_repeat_limit", "current_attempt", "game_running", "game_over",
                "game_won",       "selected_colour", "secret_code",  "attempt"};
    }
    std::vector<std::string> DumpLines(const std::set<std::string>& keys) const {
        std::ostringstream dump;
        WriteDump(G(), dump);
        std::istringstream lines(dump.str());
        std::vector<std::string> kept;
        for (std::string line; std::getline(lines, line);)
            if (keys.count(line.substr(0, line.find(' '))) != 0) kept.push_back(line);
        return kept;
    }

public:
    HeadlessMachine machine;
    std::unique_ptr<GameRun> run;
};

}  // namespace orbitex::test
