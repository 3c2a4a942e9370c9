// SPDX-License-Identifier: GPL-3.0-or-later
// The window's icon: the one the build drew loads with its alpha, and a
// missing, broken or oversized one is refused with a reason.

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/SdlWindowIcon.h"
#include "sheets/Icons.h"

namespace orbitex {
namespace {

namespace fs = std::filesystem;

// ORBITEX_RUN_DIR must be defined by the build as a string. The icon has to be drawn into that run
// folder before these tests start.
const std::string kDrawnIcon = std::string(ORBITEX_RUN_DIR) + "/" + sheets::kWindowIcon;

// Works only for surfaces with four bytes per pixel, which the caller must check first. Rows are
// pitch bytes apart, which may be more than the width needs: with a pitch of 256, pixel (2, 1)
// starts at byte 256 + 8 = 264.
Uint8 AlphaAt(SDL_Surface* s, int x, int y) {
    const Uint32 pixel = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
    Uint8 r, g, b, a;
    SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
    return a;
}

TEST(WindowIcon, TheDrawnIconLoadsWithItsCoverage) {
    SDL_Surface* icon = SDL_LoadBMP(kDrawnIcon.c_str());
    ASSERT_NE(icon, nullptr) << SDL_GetError();
    EXPECT_EQ(icon->w, sheets::kWindowIconSize);
    EXPECT_EQ(icon->h, sheets::kWindowIconSize);
    ASSERT_EQ(icon->format->BytesPerPixel, 4);
    EXPECT_NE(icon->format->Amask, 0u);
    const int last = sheets::kWindowIconSize - 1, middle = sheets::kWindowIconSize / 2;
    // Transparent around the rounded tile, opaque inside it.
    for (const auto& [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
        EXPECT_EQ(AlphaAt(icon, x, y), 0) << x << "," << y;
    // Two of these points lie just four pixels from an edge, but at its middle, where the rounding
    // of the corners does not reach.
    for (const auto& [x, y] : {std::pair{middle, middle}, {middle, 4}, {4, middle}})
        EXPECT_EQ(AlphaAt(icon, x, y), 255) << x << "," << y;
    SDL_FreeSurface(icon);
}

class WindowIconOnAWindow : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orbitex-icon-XXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        // A window SDL keeps in memory: no display needed.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        // SDL picks its video driver here, so the hint has to be set before. If this assertion
        // fails, the test body is skipped but TearDown still runs, which is why window_ starts as
        // null and is checked there.
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("Orbitex", 0, 0, 800, 600, 0);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (window_) SDL_DestroyWindow(window_);
        SDL_Quit();
        fs::remove_all(folder_);
    }
    uint32_t Id() const { return SDL_GetWindowID(window_); }

    std::string folder_;
    SDL_Window* window_ = nullptr;
};

TEST_F(WindowIconOnAWindow, TakesTheDrawnIconAndRefusesOthers) {
    std::string error;
    EXPECT_TRUE(SetWindowIcon(Id(), kDrawnIcon, error)) << error;

    std::ofstream(folder_ + "/garbage.bmp") << "not a picture at all";
    // A valid picture that SDL can load, so its size is the only ground for refusing it.
    SDL_Surface* big = SDL_CreateRGBSurfaceWithFormat(0, 300, 300, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(big, nullptr);
    ASSERT_EQ(SDL_SaveBMP(big, (folder_ + "/big.bmp").c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(big);

    struct Case {
        const char* file;
        const char* reason;  // part of the error
    };
    const Case cases[] = {
        {"missing.bmp", "No such file or directory"},
        {"garbage.bmp", "BMP"},
        {"big.bmp", "an icon of 300 x 300 pixels"},
    };
    for (const Case& c : cases) {
        // Cleared for each row, so that a reason left by the row before cannot satisfy the search.
        error.clear();
        EXPECT_FALSE(SetWindowIcon(Id(), folder_ + "/" + c.file, error)) << c.file;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.file << ": " << error;
    }
    error.clear();
    // The icon is the good one, so the refusal can only come from the window number, which belongs
    // to no window: the fixture makes just one.
    EXPECT_FALSE(SetWindowIcon(Id() + 1000, kDrawnIcon, error)) << "no such window";
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace orbitex
