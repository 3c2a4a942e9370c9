// SPDX-License-Identifier: GPL-3.0-or-later
// orbitex-assets: writes every picture, the waves and the starting lowscore file.
//
//   orbitex-assets --out RUN_DIR [--embedded FILE.cpp] [--waves-dir DIR] [--font TTF]
//                  [--install-data DIR]
//   orbitex-assets --out RUN_DIR --lowscores-only
//
// Pictures go to RUN_DIR/res/..., "groar.dat" to RUN_DIR only when none is there
// yet (it holds the players' lowscores), the waves as C++ arrays to FILE.cpp and,
// for listening, as .wav files to DIR. With --install-data, the window's icon
// goes beside the pictures, and the files only an installed game needs to DIR:
// the starting "groar.dat" (always fresh, whatever the run folder's holds) and
// the desktop's icons.
#include "Assets.h"
#include "Icon.h"
#include "sheets/Icons.h"
#include "sheets/GlyphCells.h"
#include "sheets/PictureSheets.h"
#include "sheets/WaveSheets.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;
namespace sheets = orbitex::sheets;
using namespace assets;

namespace {

// The drawing of one sheet the game loads.
Canvas Draw(const sheets::PictureSheet& p, const std::string& fontFile) {
    const int cell = sheets::FontOf(p.Font).Cell;
    switch (p.Font) {
    case sheets::kFontGreen: return SmallFont(SmallLook::Green);
    case sheets::kFontDarkGreen: return SmallFont(SmallLook::DarkGreen);
    case sheets::kFontPlain: return SmallFont(SmallLook::Plain);
    case sheets::kFontDim: return SmallFont(SmallLook::Dim);
    case sheets::kFontDigits: return NarrowDigits();
    case sheets::kFontMarks: return Marks();
    case sheets::kFontLargeGreen: return LargeFont(LargeLook::Green, cell, fontFile);
    case sheets::kFontLargeGold: return LargeFont(LargeLook::Gold, cell, fontFile);
    case sheets::kFontLargeIce: return LargeFont(LargeLook::Ice, cell, fontFile);
    default: break;
    }
    switch (p.Kind) {
    case sheets::kLayoutKind: return Layout();
    case sheets::kButtonKind: return Buttons();
    case sheets::kCellKind: {
        if (p.Number == sheets::k3DImage) return Cells3D();
        const sheets::CellSheetInfo& s = sheets::kCellSheets[p.Number];
        return CellSheet(s.Cell, s.Columns);
    }
    case sheets::kRatingBallKind: return RatingBalls();
    case sheets::kBackgroundKind: return Background();
    default: break;
    }
    throw std::logic_error(std::string("nothing draws ") + p.Path);
}

Picture DrawSheet(const sheets::PictureSheet& p, const std::string& fontFile) {
    const Canvas c = Draw(p, fontFile);
    if (c.Width() != p.Width || c.Height() != p.Height)
        throw std::logic_error(std::string("drawn at another size than the game cuts it: ") + p.Path);
    return p.MagentaKey ? KeyOnMagenta(c) : KeyOnBlack(c);
}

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
                 "                      [--install-data DIR]\n"
                 "       orbitex-assets --out RUN_DIR --lowscores-only\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    fs::path out, embedded, wavesDir, installData;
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
        else if (a == "--install-data") installData = argv[++i];
        else return Usage();
    }
    if (out.empty()) return Usage();

    try {
        const fs::path lowscores = out / "groar.dat";
        if (!fs::exists(lowscores)) WriteBytes(lowscores, StartingLowscores());
        if (lowscoresOnly) return 0;

        for (const sheets::PictureSheet& p : sheets::kPictures) WriteBytes(out / p.Path, EncodeBmp(DrawSheet(p, font)));

        std::vector<std::vector<std::uint8_t>> waves;
        for (int i = 0; i < sheets::kWaveCount; ++i) waves.push_back(SynthesiseWave(i));
        if (!embedded.empty()) {
            const std::string source = EmbeddedWavesSource(waves);
            WriteFile(embedded, source.data(), source.size());
        }
        if (!wavesDir.empty())
            for (int i = 0; i < sheets::kWaveCount; ++i) WriteBytes(wavesDir / sheets::kWaves[i].Name, waves[std::size_t(i)]);
        if (!installData.empty()) {
            WriteBytes(installData / "groar.dat", StartingLowscores());
            WriteIcons(installData, out / sheets::kWindowIcon);
        }
    } catch (const std::exception& e) {
        std::cerr << "orbitex-assets: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
