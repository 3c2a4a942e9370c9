// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared fixtures of the core tests: a folder of plain pictures of the game's
// sheet sizes with a lowscore table, and a game on the headless front end.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/Bmp.h"
#include "platform/Files.h"
#include "platform/HeadlessMachine.h"
#include "sheets/LowscoreRecord.h"
#include "sheets/PictureSheets.h"
#include "shell/FrameTick.h"
#include "shell/Game.h"

namespace orbitex::test {

// A fresh folder of the test's own under the system's temporary folder,
// removed with everything in it at the end, so two runs never collide.
struct TempFolder {
    explicit TempFolder(const std::string& name = "orbitex-test") {
        std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string path;
};

inline std::vector<uint8_t> ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
inline void WriteBytes(const std::string& file, const std::vector<uint8_t>& b) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// The plain colour of picture `index` (in load order) in a folder made with
// distinct colours.
inline uint16_t SheetColour(size_t index) {
    return Rgb565(static_cast<uint8_t>(30 + 12 * index), static_cast<uint8_t>(200 - 8 * index), static_cast<uint8_t>(60 + 9 * index));
}

// A fresh folder holding every picture the start-up loads, each a plain
// colour, so that tests of the engine do not depend on the real artwork.
// With `distinct`, each picture has a colour of its own (SheetColour).
inline std::string MakePictureFolder(uint16_t colour = Rgb565(40, 80, 120), bool distinct = false) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "orbitex-pictures-XXXXXX").string();
    const std::string dir = ::mkdtemp(pattern.data());
    for (size_t i = 0; i < std::size(sheets::kPictures); ++i) {
        const sheets::PictureSheet& p = sheets::kPictures[i];
        fs::create_directories(fs::path(dir + "/" + p.Path).parent_path());
        Surface s;
        s.Resize(p.Width, p.Height);
        s.Fill(distinct ? SheetColour(i) : colour);
        std::string error;
        if (!SaveBmpFile(dir + "/" + p.Path, s, error)) std::abort();
    }
    // The start-up also needs a lowscore table: every place "-" with 99
    // attempts, so that any win enters its row at place 1.
    std::vector<uint8_t> table(sheets::kLowscoreFileSize, 0);
    for (int row = 1; row <= sheets::kLowscoreRows; ++row) {
        for (int place = 1; place <= sheets::kLowscorePlaces; ++place) {
            const sheets::Record r = sheets::EncodeRecord("-", 99);
            std::copy(r.begin(), r.end(), table.begin() + sheets::RecordIndex(row, place) * sheets::kRecordSize);
        }
    }
    std::string error;
    unsigned notes = kNoteNone;
    if (WriteFileWhole(dir + "/groar.dat", table, WriteMode::Replace, notes, error) != FileOutcome::Done) std::abort();
    return dir;
}

struct HeadlessGame {
    explicit HeadlessGame(const std::string& folder, Catalogue texts = {})
        : machine(folder), game(std::make_unique<Game>(machine)) {
        game->texts = std::move(texts);
        CreateGame(*game);
    }
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) RunTick(*game);
    }
    HeadlessMachine machine;
    std::unique_ptr<Game> game;
};

}  // namespace orbitex::test
