// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures as outside input: the sizes the sheets demand, the bounded reader
// that only ever opens regular files, the BMP decoder against broken headers,
// and the start-up refusing each bad picture by name.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "platform/Bmp.h"
#include "platform/Files.h"
#include "sheets/PictureCheck.h"

namespace orbitex {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

struct Folder : test::TempFolder {
    Folder() : TempFolder("orbitex-pictures") {}
};

using test::WriteBytes;

// The bytes of a plain 24-bit BMP of the given size.
Bytes BmpBytes(int32_t width, int32_t height) {
    Folder folder;
    Surface s;
    s.Resize(width, height);
    s.Fill(Rgb565(10, 200, 30));
    std::string error;
    const std::string file = folder.path + "/p.bmp";
    if (!SaveBmpFile(file, s, error)) std::abort();
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void Put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

TEST(PictureCheck, EverySheetTakesAPictureOfItsOwnSizeAndNoOther) {
    for (const sheets::PictureSheet& p : sheets::kPictures) {
        SCOPED_TRACE(p.Path);
        EXPECT_EQ(sheets::PictureFault(p, p.Width, p.Height), "");
        const struct {
            int32_t width, height;
        } wrong[] = {{p.Width + 1, p.Height}, {p.Width - 1, p.Height}, {p.Width, p.Height + 1},
                     {p.Width, p.Height - 1}, {1, 1},                  {p.Height, p.Width}};
        for (const auto& w : wrong) {
            if (w.width == p.Width && w.height == p.Height) continue;  // a square sheet turned
            const std::string fault = sheets::PictureFault(p, w.width, w.height);
            EXPECT_EQ(fault, "wrong size: " + std::to_string(w.width) + " x " + std::to_string(w.height) +
                                 " pixels, the game needs " + std::to_string(p.Width) + " x " + std::to_string(p.Height));
        }
    }
}

// The glyph cells a map gives out, found from the maps: the small fonts use
// six rows of ten cells, the large ones eight, whatever the cell size.
TEST(PictureCheck, AFontMustHoldEveryGlyphCellItsMapGivesOut) {
    const struct {
        int font;
        int32_t width, height;
    } cases[] = {
        {sheets::kFontGreen, 70, 42},       {sheets::kFontDarkGreen, 70, 42}, {sheets::kFontPlain, 70, 42},
        {sheets::kFontLargeGreen, 150, 120}, {sheets::kFontLargeIce, 150, 120}, {sheets::kFontLargeGold, 300, 240},
        {sheets::kFontNoPicture, 0, 0},     {0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font);
        const sheets::PictureSize need = sheets::GlyphExtent(c.font);
        EXPECT_EQ(need.Width, c.width);
        EXPECT_EQ(need.Height, c.height);
    }
    // A sheet that promised a picture too small for its glyphs is caught even
    // when the picture has the promised size.
    sheets::PictureSheet cramped = sheets::kPictures[4];
    ASSERT_EQ(cramped.Font, sheets::kFontLargeGold);
    cramped.Height = 210;
    EXPECT_EQ(sheets::PictureFault(cramped, 300, 210), "too small for its glyphs: 300 x 210 pixels, font 3 needs 300 x 240");
}

TEST(ReadWholeFile, OnlyRegularFilesWithinTheLimitAreRead) {
    Folder folder;
    const std::string dir = folder.path;
    const Bytes hundred(100, 0x5A);
    WriteBytes(dir + "/hundred", hundred);
    WriteBytes(dir + "/empty", {});
    fs::create_directory(dir + "/folder");
    ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir + "/endless");
    fs::create_symlink(dir + "/hundred", dir + "/link");
    fs::create_symlink(dir + "/nowhere", dir + "/dangling");
    const struct {
        const char* name;
        size_t limit;
        const char* error;  // nullptr: read whole
    } cases[] = {
        {"hundred", 100, nullptr},
        {"hundred", 1000, nullptr},
        {"link", 100, nullptr},
        {"empty", 100, nullptr},
        {"hundred", 99, "too large: 100 bytes, the game reads at most 99"},
        {"missing", 100, "No such file or directory"},
        {"dangling", 100, "No such file or directory"},
        {"folder", 100, "not a regular file"},
        // Neither may be opened: the pipe would wait for a writer for ever,
        // the device would be read until the memory runs out.
        {"pipe", 100, "not a regular file"},
        {"endless", 100, "not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes{1, 2, 3};
        std::string error;
        const bool ok = ReadWholeFile(dir + "/" + c.name, bytes, error, c.limit);
        if (c.error == nullptr) {
            EXPECT_TRUE(ok) << error;
            EXPECT_EQ(bytes, std::string(c.name) == "empty" ? Bytes{} : hundred);
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(error, c.error);
        }
    }
}

// A picture file is never read past the largest the game can use, however
// large it claims or turns out to be.
TEST(ReadWholeFile, APictureLargerThanAnySheetIsRefusedUnread) {
    Folder folder;
    const std::string file = folder.path + "/huge.bmp";
    WriteBytes(file, BmpBytes(4, 4));
    ASSERT_EQ(::truncate(file.c_str(), off_t(kMaxPictureBytes) + 1), 0);  // a hole: no disk space used
    Surface s;
    std::string error;
    EXPECT_FALSE(LoadBmpFile(file, s, error));
    EXPECT_EQ(error, "too large: " + std::to_string(kMaxPictureBytes + 1) + " bytes, the game reads at most " +
                         std::to_string(kMaxPictureBytes));
    EXPECT_TRUE(s.Empty());
    // The largest sheet fits, even at 32 bits a pixel.
    for (const sheets::PictureSheet& p : sheets::kPictures) EXPECT_LE(54 + size_t(p.Width) * p.Height * 4, kMaxPictureBytes);
}

TEST(Bmp, BrokenHeadersAndAbsurdFieldsAreRefusedWithAReason) {
    const Bytes good = BmpBytes(5, 3);
    Surface s;
    std::string error;
    ASSERT_TRUE(DecodeBmp(good, s, error)) << error;
    ASSERT_EQ(s.Width, 5);
    ASSERT_EQ(s.Height, 3);

    const struct {
        const char* name;
        size_t at;     // a 32-bit field to set, or the length to cut to when cut
        uint32_t value;
        bool cut;
        const char* reason;
    } cases[] = {
        {"0 bytes", 0, 0, true, "not a BMP file"},
        {"10 bytes", 10, 0, true, "not a BMP file"},
        {"53 bytes", 53, 0, true, "not a BMP file"},
        {"100 bytes", 100, 0, true, "truncated"},
        {"no BM", 0, 0x00004D42 ^ 0x0101, false, "not a BMP file"},
        {"short info header", 14, 12, false, "unsupported or damaged BMP header"},
        {"info header past the end", 14, 0xFFFFFFFF, false, "unsupported or damaged BMP header"},
        {"width 0", 18, 0, false, "bad BMP size 0 x 3"},
        {"width negative", 18, 0xFFFFFFFB, false, "bad BMP size -5 x 3"},
        {"width absurd", 18, 0x7FFFFFFF, false, "bad BMP size 2147483647 x 3"},
        {"height 0", 22, 0, false, "bad BMP size 5 x 0"},
        {"height absurd", 22, 0x7FFFFFFF, false, "bad BMP size 5 x 2147483647"},
        {"height most negative", 22, 0x80000000, false, "bad BMP size 5 x -2147483648"},
        {"tall but not there", 22, 16384, false, "truncated"},
        {"0 bits", 28, 0x00010000, false, "0 bits per pixel"},
        {"1 bit", 28, 0x00010001, false, "1 bits per pixel"},
        {"16 bits", 28, 0x00010010, false, "16 bits per pixel"},
        {"65535 bits", 28, 0xFFFFFFFF, false, "65535 bits per pixel"},
        {"run-length", 30, 1, false, "compression 1"},
        {"bit fields at 24 bits", 30, 3, false, "compression 3"},
        {"data offset absurd", 10, 0xFFFFFFFF, false, "truncated"},
        {"data offset past the end", 10, uint32_t(good.size()), false, "truncated"},
        {"data offset in the headers", 10, 20, false, "inside the headers"},
        {"data offset 0", 10, 0, false, "inside the headers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bad = good;
        if (c.cut) {
            bad.resize(c.at);
        } else {
            Put32(bad, c.at, c.value);
        }
        Surface out;
        error.clear();
        EXPECT_FALSE(DecodeBmp(bad, out, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // Rows stored top down (a negative height) are as good as bottom up.
    Bytes topDown = good;
    Put32(topDown, 22, uint32_t(-3));
    EXPECT_TRUE(DecodeBmp(topDown, s, error)) << error;
    EXPECT_EQ(s.Height, 3);
}

// Each picture the start-up loads is checked against its own sheet: one a
// pixel too wide anywhere stops the start with its name and both sizes.
TEST(PictureCheck, TheStartUpRefusesAnyPictureOfTheWrongSize) {
    for (const sheets::PictureSheet& p : sheets::kPictures) {
        SCOPED_TRACE(p.Path);
        const std::string folder = test::MakePictureFolder();
        Surface wide;
        wide.Resize(p.Width + 1, p.Height);
        wide.Fill(Rgb565(200, 10, 10));
        std::string error;
        ASSERT_TRUE(SaveBmpFile(folder + "/" + p.Path, wide, error));
        test::HeadlessGame h(folder);
        h.Tick(12);
        EXPECT_FALSE(h.game->shell.TimerEnabled);
        EXPECT_EQ(h.game->shell.StartUpError, std::string(p.Path) + ": wrong size: " + std::to_string(p.Width + 1) + " x " +
                                                  std::to_string(p.Height) + " pixels, the game needs " +
                                                  std::to_string(p.Width) + " x " + std::to_string(p.Height));
        fs::remove_all(folder);
    }
    // The folder as made loads.
    const std::string folder = test::MakePictureFolder();
    test::HeadlessGame h(folder);
    h.Tick(12);
    EXPECT_TRUE(h.game->shell.TimerEnabled);
    EXPECT_EQ(h.game->shell.StartUpError, "");
    fs::remove_all(folder);
}

}  // namespace
}  // namespace orbitex
