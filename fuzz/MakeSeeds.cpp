// SPDX-License-Identifier: GPL-3.0-or-later
// orbitex-fuzz-seeds: the starting corpora of the fuzz targets, all made from
// what our own build made.
//
//   orbitex-fuzz-seeds RUN_DIR LOWSCORE_FILE DEMO_DIR OUT_DIR
//
// OUT_DIR/bmp: every generated picture up to 64 KB (the fonts and the rating
// balls) as it is, and once more as 32-bit BMPs stored bottom up and, with bit
// fields, top down, so that the fuzzer starts from every layout the decoder
// reads. OUT_DIR/lowscore: the starting "groar.dat", and the same with bytes
// after the table. OUT_DIR/script: the regression demos. OUT_DIR/catalogue:
// every compiled catalogue of the run folder, as msgfmt wrote it and once
// more in the other byte order.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/Bmp.h"
#include "sheets/PictureSheets.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The larger sheets take the same paths through the loader as the small ones
// (the rating balls are a scene picture, the fonts are fonts), but every run
// made from them would be ten to a hundred times slower.
constexpr size_t kLargestSeed = 64 * 1024;

Bytes Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& file, const Bytes& b) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
}

void Put(Bytes& b, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// A 32-bit BMP of `s`: BI_RGB bottom up, or BI_BITFIELDS top down.
Bytes Bmp32(const orbitex::Surface& s, bool bitFields) {
    const uint32_t headers = 14 + 40 + (bitFields ? 12 : 0);
    const uint32_t pixels = uint32_t(s.Width) * uint32_t(s.Height) * 4;
    Bytes b{'B', 'M'};
    Put(b, headers + pixels, 4);
    Put(b, 0, 4);
    Put(b, headers, 4);
    Put(b, 40, 4);
    Put(b, uint32_t(s.Width), 4);
    Put(b, bitFields ? uint32_t(-s.Height) : uint32_t(s.Height), 4);
    Put(b, 1, 2);
    Put(b, 32, 2);
    Put(b, bitFields ? 3 : 0, 4);
    for (int i = 0; i < 5; ++i) Put(b, 0, 4);
    if (bitFields) {
        Put(b, 0x00FF0000, 4);
        Put(b, 0x0000FF00, 4);
        Put(b, 0x000000FF, 4);
    }
    for (int32_t i = 0; i < s.Height; ++i) {
        const int32_t row = bitFields ? i : s.Height - 1 - i;
        for (int32_t x = 0; x < s.Width; ++x) {
            const uint16_t p = s.At(x, row);
            b.push_back(uint8_t((p & 31) * 255 / 31));
            b.push_back(uint8_t(((p >> 5) & 63) * 255 / 63));
            b.push_back(uint8_t(((p >> 11) & 31) * 255 / 31));
            b.push_back(0xFF);
        }
    }
    return b;
}

// A .mo file in the other byte order: the header's seven words and both
// tables of string lengths and offsets swapped, the strings as they are.
Bytes OtherByteOrder(Bytes mo) {
    const auto swap = [&](size_t at) {
        if (at + 4 <= mo.size()) std::swap(mo[at], mo[at + 3]), std::swap(mo[at + 1], mo[at + 2]);
    };
    const auto word = [&](size_t at) {
        return at + 4 <= mo.size() ? uint32_t(mo[at]) | uint32_t(mo[at + 1]) << 8 | uint32_t(mo[at + 2]) << 16 |
                                         uint32_t(mo[at + 3]) << 24
                                   : 0;
    };
    const uint32_t count = word(8), originals = word(12), translations = word(16);
    for (size_t at = 0; at < 28; at += 4) swap(at);
    for (const uint32_t table : {originals, translations})
        for (uint64_t at = table; at < uint64_t(table) + uint64_t(count) * 8; at += 4) swap(size_t(at));
    return mo;
}

int Run(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: orbitex-fuzz-seeds RUN_DIR LOWSCORE_FILE DEMO_DIR OUT_DIR\n");
        return 2;
    }
    const fs::path run = argv[1], lowscores = argv[2], demos = argv[3], out = argv[4];
    for (const char* target : {"bmp", "lowscore", "script", "catalogue"}) {
        fs::remove_all(out / target);
        fs::create_directories(out / target);
    }
    for (const orbitex::sheets::PictureSheet& p : orbitex::sheets::kPictures) {
        const Bytes bytes = Read(run / p.Path);
        const std::string name = fs::path(p.Path).stem().string();
        if (bytes.size() > kLargestSeed) continue;
        Write(out / "bmp" / (name + ".bmp"), bytes);
        orbitex::Surface s;
        std::string error;
        if (!orbitex::DecodeBmp(bytes, s, error)) throw std::runtime_error(std::string(p.Path) + ": " + error);
        Write(out / "bmp" / (name + "-32.bmp"), Bmp32(s, false));
        Write(out / "bmp" / (name + "-32-fields.bmp"), Bmp32(s, true));
    }
    Bytes table = Read(lowscores);
    Write(out / "lowscore" / "groar.dat", table);
    table.insert(table.end(), 16, 0xA5);
    Write(out / "lowscore" / "groar-longer.dat", table);
    for (const fs::directory_entry& e : fs::directory_iterator(demos))
        if (e.path().extension() == ".txt") fs::copy_file(e.path(), out / "script" / e.path().filename());
    int catalogues = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(run / "locale")) {
        const fs::path mo = e.path() / "LC_MESSAGES" / "orbitex.mo";
        if (!fs::is_regular_file(mo)) continue;
        const Bytes bytes = Read(mo);
        const std::string language = e.path().filename().string();
        Write(out / "catalogue" / (language + ".mo"), bytes);
        Write(out / "catalogue" / (language + "-big-endian.mo"), OtherByteOrder(bytes));
        ++catalogues;
    }
    if (catalogues == 0) throw std::runtime_error("no catalogue in " + (run / "locale").string());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orbitex-fuzz-seeds: %s\n", e.what());
        return 1;
    }
}
