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
#include "shell/Keeping.h"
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

// Ticks as the front end runs them, every allocation of this thread counted:
// the waves emptied as the replay tool empties them, the quiescence watch
// asked after the tick, and (for a run that keeps its files) the kept files'
// step between ticks, which may allocate. The most any tick made is `worst`.
class CountedTicks {
public:
    explicit CountedTicks(test::HeadlessGame& h, bool keep = false) : h_(h), keep_(keep) {}
    void operator()() {
        h_.machine.Waves().clear();
        allocations = 0;
        counting = true;
        RunTick(*h_.game);
        watch_.AfterTick(*h_.game, false);
        counting = false;
        worst = std::max<long>(worst, allocations);
        if (keep_) KeepAfterTick(*h_.game);
    }
    long worst = 0;

private:
    test::HeadlessGame& h_;
    bool keep_;
    QuiescenceWatch watch_;
};

// A key as the front end passes it on.
void PushKey(Game& g, Key k, bool ctrl = false, uint8_t typed = 0) {
    InputEvent e{InputKind::KeyDown, MouseButton::Left, ctrl, 400, 300};
    e.Key = KeyPress{k, ctrl, false, false, typed};
    PushInput(g, e);
}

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
    CountedTicks countedTick(h);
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
    EXPECT_EQ(countedTick.worst, 0);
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

    CountedTicks countedTick(h);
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
    EXPECT_EQ(countedTick.worst, 0);

    push(InputKind::Move, 400, 43);  // ENTER
    push(InputKind::Down, 400, 43);
    RunTick(g);
    push(InputKind::Up, 400, 43);
    ASSERT_EQ(g.panel.CurrentPage, kBoardPage);
    ASSERT_EQ(g.lowscores.LowscoreNames[1][1], "KIM");
    for (int i = 0; i < 3; ++i) countedTick();
    EXPECT_EQ(countedTick.worst, 0);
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
    CountedTicks countedTick(h);
    const auto key = [&](Key k, bool ctrl = false, uint8_t typed = 0) {
        PushKey(g, k, ctrl, typed);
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
    EXPECT_EQ(countedTick.worst, 0);
    PushKey(g, Key::Return);
    RunTick(g);
    ASSERT_EQ(g.panel.CurrentPage, kBoardPage);
    for (int i = 0; i < 3; ++i) countedTick();
    EXPECT_EQ(countedTick.worst, 0);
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
    for (const Key k : {Key::Digit8, Key::N}) {  // mode 8, START
        PushKey(g, k, true);
        RunTick(g);
    }
    ASSERT_TRUE(g.rules.GameRunning);
    ASSERT_EQ(g.rules.Mode, 8);
    CountedTicks countedTick(h);
    int slid = 0;
    for (const int16_t x : {795, 5, 795}) {
        PushInput(g, {InputKind::Move, MouseButton::Left, false, x, 330});
        for (int i = 0; i < 60; ++i) {
            countedTick();
            if (g.frame.Drawn == FrameMemo::Drawing::LayerSlid) ++slid;
        }
    }
    EXPECT_GT(slid, 60) << "the board must have slid through its layer";
    EXPECT_EQ(countedTick.worst, 0);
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

    CountedTicks countedTick(h);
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
    EXPECT_EQ(countedTick.worst, 0);
    std::filesystem::remove_all(folder);
}

// A run that keeps its files: games started, replaced, won and given up,
// each saved and counted between the ticks (which may allocate, as the front
// end's step after a tick does), and the statistics page shown with its
// chart, over a finished game and over one in progress.
TEST_P(Allocation, AKeptGameAndTheStatisticsPageAllocateNothing) {
    const std::string folder = test::MakePictureFolder();
    test::HeadlessGame h(folder, Texts());
    Game& g = *h.game;
    KeepOptions keep;
    keep.Files = &h.machine;
    keep.Games = true;
    keep.Statistics = true;
    keep.Lockstep = true;
    KeepFrom(g, keep, KeptSettings{});
    for (int i = 0; i < 12; ++i) {
        RunTick(g);
        KeepAfterTick(g);
    }
    ASSERT_TRUE(g.shell.TimerEnabled) << g.shell.StartUpError;
    CountedTicks countedTick(h, true);
    const auto key = [&](Key k, bool ctrl = false) {
        PushKey(g, k, ctrl);
        countedTick();
    };
    const auto playCode = [&] {
        for (int32_t c = 1; c <= g.rules.CodeSize; ++c) {
            int swatch = 1;
            while (g.board.SwatchColour[swatch] != g.rules.SecretCode[c]) ++swatch;
            key(DigitRowKey(swatch));
        }
    };
    key(Key::N, true);  // START: saved
    key(Key::Digit1);
    key(Key::N, true);  // replaced: counted as given up
    key(Key::E, true);  // ENDE: counted
    key(Key::N, true);
    key(Key::T, true);  // the coach, asked first and then switched on: a coached win, which enters no table
    key(Key::T, true);
    playCode();
    ASSERT_TRUE(g.rules.GameWon);
    countedTick();
    key(Key::F7);
    for (int i = 0; i < 3; ++i) countedTick();
    ASSERT_EQ(g.panel.CurrentPage, kStatisticsPage);
    ASSERT_EQ(g.keep.Shown.Recent.size(), 3u);
    key(Key::N, true);  // a game in progress, its chart over it
    key(Key::Digit2);
    key(Key::F7);
    for (int i = 0; i < 3; ++i) countedTick();
    key(Key::F2);
    countedTick();
    EXPECT_EQ(countedTick.worst, 0);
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
    CountedTicks countedTick(h);
    const auto key = [&](Key k, bool ctrl = false) {
        PushKey(g, k, ctrl);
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
    EXPECT_EQ(countedTick.worst, 0);
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Languages, Allocation, ::testing::Values("de", "en"));

}  // namespace
}  // namespace orbitex
