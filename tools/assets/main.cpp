// orbitex-assets: writes every picture, the waves and the starting lowscore file.
//
//   orbitex-assets --out RUN_DIR [--embedded FILE.cpp] [--waves-dir DIR] [--font TTF]
//   orbitex-assets --out RUN_DIR --lowscores-only
//
// Pictures go to RUN_DIR/res/..., "groar.dat" to RUN_DIR only when none is there
// yet (it holds the players' lowscores), the waves as C++ arrays to FILE.cpp and,
// for listening, as .wav files to DIR.
#include "Assets.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace assets;

namespace {

void WriteFile(const fs::path& path, const void* data, std::size_t size) {
    fs::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(static_cast<const char*>(data), std::streamsize(size));
    f.close();
    if (!f) throw std::runtime_error("cannot write " + path.string());
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    WriteFile(path, bytes.data(), bytes.size());
}

int Usage() {
    std::cerr << "usage: orbitex-assets --out RUN_DIR [--embedded FILE.cpp] [--waves-dir DIR] [--font TTF]\n"
                 "       orbitex-assets --out RUN_DIR --lowscores-only\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    fs::path out, embedded, wavesDir;
    std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    bool lowscoresOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--lowscores-only") {
            lowscoresOnly = true;
            continue;
        }
        if (i + 1 >= argc) return Usage();
        if (a == "--out") out = argv[++i];
        else if (a == "--embedded") embedded = argv[++i];
        else if (a == "--waves-dir") wavesDir = argv[++i];
        else if (a == "--font") font = argv[++i];
        else return Usage();
    }
    if (out.empty()) return Usage();

    try {
        const fs::path lowscores = out / "groar.dat";
        if (!fs::exists(lowscores)) WriteBytes(lowscores, StartingLowscores());
        if (lowscoresOnly) return 0;

        struct Job {
            const char* path;
            std::function<Picture()> draw;
        };
        const std::vector<Job> pictures = {
            {"res/schriftz/font1gruen.bmp", [] { return KeyOnMagenta(SmallFont(SmallLook::Green)); }},
            {"res/schriftz/font1dgruen.bmp", [] { return KeyOnMagenta(SmallFont(SmallLook::DarkGreen)); }},
            {"res/schriftz/font1.bmp", [] { return KeyOnMagenta(SmallFont(SmallLook::Plain)); }},
            {"res/schriftz/font2gruen.bmp", [&] { return KeyOnMagenta(LargeFont(LargeLook::Green, 15, font)); }},
            {"res/schriftz/font3.bmp", [&] { return KeyOnMagenta(LargeFont(LargeLook::Gold, 30, font)); }},
            {"res/schriftz/font5.bmp", [&] { return KeyOnMagenta(LargeFont(LargeLook::Ice, 15, font)); }},
            {"res/layouts/layout2.bmp", [] { return KeyOnBlack(Layout()); }},
            {"res/layouts/knoepfe2.bmp", [] { return KeyOnBlack(Buttons()); }},
            // Each sheet holds the colours of the modes drawn from it.
            {"res/felder/feld4x8.bmp", [] { return KeyOnBlack(CellSheet(48, 8)); }},
            {"res/felder/feld5x12.bmp", [] { return KeyOnBlack(CellSheet(38, 10)); }},
            {"res/felder/feld7x20.bmp", [] { return KeyOnBlack(CellSheet(33, 11)); }},
            {"res/felder/feld8x24.bmp", [] { return KeyOnBlack(CellSheet(30, 12)); }},
            {"res/felder/alle3D2.bmp", [] { return KeyOnBlack(Cells3D()); }},
            {"res/felder/bewert.bmp", [] { return KeyOnBlack(RatingBalls()); }},
            {"res/hgs/hg3.bmp", [] { return KeyOnBlack(Background()); }},
        };
        for (const Job& job : pictures) WriteBytes(out / job.path, EncodeBmp(job.draw()));

        std::vector<std::vector<std::uint8_t>> waves;
        for (int i = 0; i < 5; ++i) waves.push_back(SynthesiseWave(i));
        if (!embedded.empty()) {
            const std::string source = EmbeddedWavesSource(waves);
            WriteFile(embedded, source.data(), source.size());
        }
        if (!wavesDir.empty())
            for (int i = 0; i < 5; ++i) WriteBytes(wavesDir / kWaves[i].name, waves[std::size_t(i)]);
    } catch (const std::exception& e) {
        std::cerr << "orbitex-assets: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
