// SPDX-License-Identifier: GPL-3.0-or-later
// A tick allocates nothing: every table is fixed, and the few numbers shown as
// text are short enough for the string's own buffer. The quiescence watch the
// front end asks after every tick allocates nothing either. Counted per thread: the
// coach's own thread may allocate as it likes, the tick's may not. The forms
// of new that the library uses go through malloc and free here, so that a
// sanitizer sees them paired.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string_view>
#include <thread>

#include "BuiltTexts.h"
#include "TestSupport.h"
#include "game/CoachView.h"
#include "rules/Modes.h"
#include "shell/Quiescence.h"
#include "ui/PanelState.h"

namespace {
thread_local bool counting = false;
thread_local long allocations = 0;
}  // namespace

// Counts every allocation while `counting` is set; malloc and free underneath.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace orbitex {
namespace {

// Each game in German, as written, and in English, from the catalogue.
class Allocation : public ::testing::TestWithParam<const char*> {
protected:
    Catalogue Texts() const { return std::string_view(GetParam()) == "de" ? Catalogue() : test::BuiltTexts(GetParam()); }
};

TEST_P(Allocation, PlayingTicksAllocateNothing) {
    const std::string folder = test::MakePictureFolder();
    test::HeadlessGame h(folder, Texts());
    Game& g = *h.game;
    h.Tick(12);
    ASSERT_TRUE(g.shell.TimerEnabled) << g.shell.StartUpError;

    // START, then sweep the pointer over the palette and the first attempt with
    // the button held, hovering buttons and menus on the way.
    const struct {
        int x, y;
    } path[] = {{240, 43}, {400, 485}, {184, 252}, {184, 300}, {184, 348}, {184, 396}, {60, 50},
                {653, 520}, {320, 43}, {400, 300}, {147, 520}, {753, 520}, {703, 570}, {97, 570},
                {47, 520}, {560, 43}, {321, 348}};
    long worst = 0;
    QuiescenceWatch watch;  // the front end asks it after every tick
    const auto countedTick = [&] {
        h.machine.Waves().clear();  // the replay tool empties it the same way each tick
        allocations = 0;
        counting = true;
        RunTick(g);
        watch.AfterTick(g, false);
        counting = false;
        worst = std::max<long>(worst, allocations);
    };
    for (const auto& p : path) {
        const auto x = static_cast<int16_t>(p.x), y = static_cast<int16_t>(p.y);
        PushInput(g, {InputKind::Move, MouseButton::Left, false, x, y});
        PushInput(g, {InputKind::Down, MouseButton::Left, false, x, y});
        for (int i = 0; i < 3; ++i) countedTick();
        PushInput(g, {InputKind::Click, MouseButton::Left, false, x, y});
        PushInput(g, {InputKind::Up, MouseButton::Left, false, x, y});
        countedTick();
        if (g.shell.QuitRequested) break;
    }
    EXPECT_EQ(worst, 0);
    std::filesystem::remove_all(folder);
}

// A won game on its way through the lowscore page: the end of the game, the
// insertion, letters typed and cleared. Only the tick of ENTER, which writes
// the file, may allocate.
TEST_P(Allocation, WinningAndTypingANameAllocateNothing) {
    const std::string folder = test::MakePictureFolder();
    test::HeadlessGame h(folder, Texts());
    Game& g = *h.game;
    h.Tick(12);
    ASSERT_TRUE(g.shell.TimerEnabled) << g.shell.StartUpError;

    long worst = 0;
    QuiescenceWatch watch;  // the front end asks it after every tick
    const auto countedTick = [&] {
        h.machine.Waves().clear();
        allocations = 0;
        counting = true;
        RunTick(g);
        watch.AfterTick(g, false);
        counting = false;
        worst = std::max<long>(worst, allocations);
    };
    const auto push = [&](InputKind kind, int32_t x, int32_t y) {
        PushInput(g, {kind, MouseButton::Left, false, static_cast<int16_t>(x), static_cast<int16_t>(y)});
    };
    const auto press = [&](int32_t x, int32_t y) {
        push(InputKind::Move, x, y);
        push(InputKind::Down, x, y);
        push(InputKind::Click, x, y);
        push(InputKind::Up, x, y);
        countedTick();
    };
    press(240, 43);  // START
    ASSERT_TRUE(g.rules.GameRunning);
    // The secret code, colour by colour: pressed on its swatch, carried to its cell.
    const ObjectTable& t = g.objects;
    for (int32_t c = 1; c <= g.rules.CodeSize; ++c) {
        int32_t swatch = 1;
        while (g.board.SwatchColour[swatch] != g.rules.SecretCode[c]) ++swatch;
        const int16_t s = g.board.SwatchSlot[swatch];
        push(InputKind::Move, t.ObjX[s], t.ObjY[s]);
        push(InputKind::Down, t.ObjX[s], t.ObjY[s]);
        countedTick();
        const int16_t cell = g.board.CellSlot[1][c];
        push(InputKind::Move, t.ObjX[cell], t.ObjY[cell]);
        countedTick();
        push(InputKind::Up, t.ObjX[cell], t.ObjY[cell]);
    }
    ASSERT_TRUE(g.rules.GameWon);
    countedTick();  // the end of the game hands it to the lowscore page
    ASSERT_EQ(g.panel.CurrentPage, kLowscorePage);
    for (const char letter : std::string_view("ORBITEXY")) press(154 + 20 * (letter - 'A'), 370);
    ASSERT_EQ(g.nameEntry.NameEntry, "ORBITEX");
    press(480, 43);  // NEU
    for (const char letter : std::string_view("KIM")) press(154 + 20 * (letter - 'A'), 370);
    push(InputKind::Move, 700, 300);
    countedTick();
    EXPECT_EQ(worst, 0);

    push(InputKind::Move, 400, 43);  // ENTER
    push(InputKind::Down, 400, 43);
    RunTick(g);
    push(InputKind::Up, 400, 43);
    ASSERT_EQ(g.panel.CurrentPage, kBoardPage);
    ASSERT_EQ(g.lowscores.LowscoreNames[1][1], "KIM");
    for (int i = 0; i < 3; ++i) countedTick();
    EXPECT_EQ(worst, 0);
    std::filesystem::remove_all(folder);
}

// A game by keys: START, the menus, the pages, the palette, the focus, balls
// placed and taken back, the win, and a name typed with an umlaut and
// corrected. Only the tick of Return on the lowscore page writes the file.
TEST_P(Allocation, AGameByKeysAllocatesNothing) {
    const std::string folder = test::MakePictureFolder();
    test::HeadlessGame h(folder, Texts());
    Game& g = *h.game;
    h.Tick(12);
    ASSERT_TRUE(g.shell.TimerEnabled) << g.shell.StartUpError;
    long worst = 0;
    const auto countedTick = [&] {
        h.machine.Waves().clear();
        allocations = 0;
        counting = true;
        RunTick(g);
        counting = false;
        worst = std::max<long>(worst, allocations);
    };
    const auto key = [&](Key k, bool ctrl = false, uint8_t typed = 0) {
        InputEvent e{InputKind::KeyDown, MouseButton::Left, ctrl, 400, 300};
        e.Key = KeyPress{k, ctrl, false, false, typed};
        PushInput(g, e);
        countedTick();
    };
    for (const Key k : {Key::F1, Key::F6, Key::F3, Key::F5, Key::F2}) key(k);
    key(Key::Digit6, true);  // mode 6, a 3D board
    key(Key::L, true);
    key(Key::N, true);
    ASSERT_TRUE(g.rules.GameRunning);
    for (const Key k : {Key::Tab, Key::Tab, Key::Return, Key::Right, Key::Down, Key::Digit3, Key::Backspace,
                        Key::Delete, Key::PageDown, Key::Home, Key::End, Key::KpPlus, Key::Space})
        key(k);
    key(Key::Up, true);
    key(Key::M, true);
    key(Key::M, true);
    // The code, by its palette entries.
    while (!g.rules.GameOver) {
        for (int c = 1; c <= CellsOf(g.rules) && !g.rules.GameOver; ++c) {
            int swatch = 1;
            while (g.board.SwatchColour[swatch] != g.rules.SecretCode[c]) ++swatch;
            g.board.FocusHole = static_cast<int16_t>(c);
            key(swatch == 10 ? Key::Digit0 : DigitRowKey(swatch));
        }
    }
    ASSERT_TRUE(g.rules.GameWon);
    countedTick();
    ASSERT_EQ(g.panel.CurrentPage, kLowscorePage);
    for (const uint8_t c : {uint8_t('k'), uint8_t(0xF6), uint8_t('n'), uint8_t('x')}) key(Key::Typed, false, c);
    key(Key::Backspace);
    key(Key::Typed, false, 'i');
    ASSERT_EQ(g.nameEntry.NameEntry, "K\xD6NI");
    EXPECT_EQ(worst, 0);
    InputEvent enter{InputKind::KeyDown, MouseButton::Left, false, 400, 300};
    enter.Key = KeyPress{Key::Return};
    PushInput(g, enter);
    RunTick(g);
    ASSERT_EQ(g.panel.CurrentPage, kBoardPage);
    for (int i = 0; i < 3; ++i) countedTick();
    EXPECT_EQ(worst, 0);
    std::filesystem::remove_all(folder);
}

// A mode-8 board slid both ways by the pointer at a screen edge: the scroll
// layer takes its room when the game is made, and a slide, the strip it
// draws and the layer drawn anew take none.
TEST_P(Allocation, ASlidingBoardAllocatesNothing) {
    const std::string folder = test::MakePictureFolder();
    test::HeadlessGame h(folder, Texts());
    Game& g = *h.game;
    h.Tick(12);
    ASSERT_TRUE(g.shell.TimerEnabled) << g.shell.StartUpError;
    const auto key = [&](Key k) {
        InputEvent e{InputKind::KeyDown, MouseButton::Left, true, 400, 300};
        e.Key = KeyPress{k, true, false, false, 0};
        PushInput(g, e);
        RunTick(g);
    };
    key(Key::Digit8);  // mode 8
    key(Key::N);       // START
    ASSERT_TRUE(g.rules.GameRunning);
    ASSERT_EQ(g.rules.Mode, 8);
    long worst = 0;
    int slid = 0;
    for (const int16_t x : {795, 5, 795}) {
        PushInput(g, {InputKind::Move, MouseButton::Left, false, x, 330});
        for (int i = 0; i < 60; ++i) {
            h.machine.Waves().clear();
            allocations = 0;
            counting = true;
            RunTick(g);
            counting = false;
            worst = std::max<long>(worst, allocations);
            if (g.frame.Drawn == FrameMemo::Drawing::LayerSlid) ++slid;
        }
    }
    EXPECT_GT(slid, 60) << "the board must have slid through its layer";
    EXPECT_EQ(worst, 0);
    std::filesystem::remove_all(folder);
}

// The coach on: its requests posted after every rating, its answers picked up
// by later ticks, a suggestion asked for with H and placed.
TEST_P(Allocation, TicksWithTheCoachOnAllocateNothing) {
    const std::string folder = test::MakePictureFolder();
    test::HeadlessGame h(folder, Texts());
    Game& g = *h.game;
    h.Tick(12);
    ASSERT_TRUE(g.shell.TimerEnabled) << g.shell.StartUpError;

    long worst = 0;
    QuiescenceWatch watch;  // the front end asks it after every tick
    const auto countedTick = [&] {
        h.machine.Waves().clear();
        allocations = 0;
        counting = true;
        RunTick(g);
        watch.AfterTick(g, false);
        counting = false;
        worst = std::max<long>(worst, allocations);
    };
    const auto push = [&](InputKind kind, int32_t x, int32_t y) {
        PushInput(g, {kind, MouseButton::Left, false, static_cast<int16_t>(x), static_cast<int16_t>(y)});
    };
    const auto press = [&](int32_t x, int32_t y) {
        push(InputKind::Move, x, y);
        push(InputKind::Down, x, y);
        push(InputKind::Click, x, y);
        push(InputKind::Up, x, y);
        countedTick();
    };
    // Counted ticks until the coach has answered; the bound only keeps a hung
    // worker from hanging the run.
    const auto awaitAnswer = [&] {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        do {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the coach never answered";
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            countedTick();
        } while (!g.coach.HasAnswer);
    };
    press(197, 570);  // TRAINER
    press(240, 43);   // START
    ASSERT_TRUE(g.settings.CoachOn);
    ASSERT_TRUE(g.rules.GameRunning);
    const ObjectTable& t = g.objects;
    for (int32_t attempt = 1; attempt <= 3; ++attempt) {
        ASSERT_NO_FATAL_FAILURE(awaitAnswer());
        // One colour in every cell, a different one each time.
        const int32_t swatch = attempt;
        for (int32_t c = 1; c <= g.rules.CodeSize && !g.rules.GameOver; ++c) {
            const int16_t s = g.board.SwatchSlot[swatch];
            push(InputKind::Move, t.ObjX[s], t.ObjY[s]);
            push(InputKind::Down, t.ObjX[s], t.ObjY[s]);
            countedTick();
            const int16_t cell = g.board.CellSlot[attempt][c];
            push(InputKind::Move, t.ObjX[cell], t.ObjY[cell]);
            countedTick();
            push(InputKind::Up, t.ObjX[cell], t.ObjY[cell]);
        }
        if (g.rules.GameOver) break;
    }
    ASSERT_FALSE(g.rules.GameOver);
    ASSERT_NO_FATAL_FAILURE(awaitAnswer());
    InputEvent key{InputKind::KeyDown, MouseButton::Left, false, 400, 590};
    key.Key = KeyPress{Key::H, false, false};
    PushInput(g, key);
    countedTick();
    EXPECT_NE(g.rules.CellColour[g.rules.CurrentAttempt][1], kEmptyHole) << "the suggestion was not placed";
    for (int i = 0; i < 3; ++i) countedTick();
    EXPECT_EQ(worst, 0);
    std::filesystem::remove_all(folder);
}

// After the game: the coach's question asked and answered no, the game given
// up and kept, its review shown by R while the review's thread fills in the
// rows, its pages turned, the board and the review again.
TEST_P(Allocation, TheQuestionAndTheReviewAllocateNothing) {
    const std::string folder = test::MakePictureFolder();
    test::HeadlessGame h(folder, Texts());
    Game& g = *h.game;
    h.Tick(12);
    ASSERT_TRUE(g.shell.TimerEnabled) << g.shell.StartUpError;
    long worst = 0;
    const auto countedTick = [&] {
        h.machine.Waves().clear();
        allocations = 0;
        counting = true;
        RunTick(g);
        counting = false;
        worst = std::max<long>(worst, allocations);
    };
    const auto key = [&](Key k, bool ctrl = false) {
        InputEvent e{InputKind::KeyDown, MouseButton::Left, ctrl, 400, 300};
        e.Key = KeyPress{k, ctrl, false, false, 0};
        PushInput(g, e);
        countedTick();
    };
    key(Key::Digit5, true);  // mode 5: a review of some length
    key(Key::N, true);
    ASSERT_TRUE(g.rules.GameRunning);
    key(Key::H);
    ASSERT_NE(g.coach.Question, kNoQuestion);
    countedTick();
    key(Key::Tab);  // no
    ASSERT_EQ(g.coach.Question, kNoQuestion);
    key(Key::T, true);
    ASSERT_NE(g.coach.Question, kNoQuestion);
    // A few attempts, one colour each, then given up.
    for (int a = 1; a <= 4; ++a)
        for (int c = 1; c <= g.rules.CodeSize; ++c) key(DigitRowKey(a));
    key(Key::E, true);
    ASSERT_TRUE(g.finished.Kept);
    key(Key::R);
    ASSERT_EQ(g.panel.CurrentPage, kReviewPage);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    do {
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "the review never finished";
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        countedTick();
    } while (g.review.Rows.Done < g.review.Rows.Size);
    for (const Key k : {Key::PageDown, Key::PageUp, Key::End, Key::Home, Key::F2, Key::R, Key::F1, Key::R}) key(k);
    EXPECT_EQ(worst, 0);
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Languages, Allocation, ::testing::Values("de", "en"));

}  // namespace
}  // namespace orbitex
