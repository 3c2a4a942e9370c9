#pragma once
// Shared fixtures of the core tests: a folder of plain pictures of the game's
// sheet sizes, and a game on the headless front end.

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/Bmp.h"
#include "platform/HeadlessMachine.h"
#include "shell/Game.h"

namespace orbitex::test {

struct PictureSpec {
    const char* path;
    int32_t width, height;
};

inline constexpr PictureSpec kPictureSpecs[] = {
    {"res/schriftz/font1gruen.bmp", 70, 42},  {"res/schriftz/font1dgruen.bmp", 70, 42},
    {"res/schriftz/font1.bmp", 70, 42},       {"res/schriftz/font2gruen.bmp", 150, 120},
    {"res/schriftz/font3.bmp", 300, 240},     {"res/schriftz/font5.bmp", 150, 120},
    {"res/layouts/layout2.bmp", 800, 600},    {"res/layouts/knoepfe2.bmp", 64, 864},
    {"res/felder/feld4x8.bmp", 384, 144},     {"res/felder/feld5x12.bmp", 380, 114},
    {"res/felder/feld7x20.bmp", 396, 99},     {"res/felder/feld8x24.bmp", 360, 90},
    {"res/felder/alle3D2.bmp", 551, 528},     {"res/felder/bewert.bmp", 60, 40},
    {"res/hgs/hg3.bmp", 800, 518},
};

// A fresh folder holding every picture the start-up loads, each a plain
// colour, so that tests of the engine do not depend on the real artwork.
inline std::string MakePictureFolder(uint16_t colour = Rgb565(40, 80, 120)) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "orbitex-pictures-XXXXXX").string();
    const std::string dir = ::mkdtemp(pattern.data());
    for (const PictureSpec& p : kPictureSpecs) {
        fs::create_directories(fs::path(dir + "/" + p.path).parent_path());
        Surface s;
        s.Resize(p.width, p.height);
        s.Fill(colour);
        std::string error;
        if (!SaveBmpFile(dir + "/" + p.path, s, error)) std::abort();
    }
    return dir;
}

struct HeadlessGame {
    explicit HeadlessGame(const std::string& folder) : machine(folder), game(std::make_unique<Game>(machine)) {
        FormCreate(*game);
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) DXTimer1Timer(*game);
    }
    HeadlessMachine machine;
    std::unique_ptr<Game> game;
};

}  // namespace orbitex::test
