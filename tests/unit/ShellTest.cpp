// SPDX-License-Identifier: GPL-3.0-or-later
// Mouse handlers, the frame tick's order and start-up, and the sound cues.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "TestSupport.h"
#include "scene/ObjectUpdate.h"
#include "sound/SoundPlayback.h"

namespace orbitex {
namespace {

// The handlers are called directly on a game that is neither started nor ticked, so what a test
// reads is the work of the handler alone. No picture is loaded, which is why the machine can stand
// on a folder that does not exist.
class MouseTest : public ::testing::Test {
protected:
    HeadlessMachine machine{"/nonexistent"};
    std::unique_ptr<Game> game = std::make_unique<Game>(machine);
    // Members are initialised in the order they are declared, so the machine must come before the
    // game built on it, and the game before this reference into it.
    MouseState& m = game->mouse;
};

// The key combination is a toggle: the first press turns the sound from on to off, the second back
// to on, and neither may leave LeftDown set.
TEST_F(MouseTest, CtrlWithTheLeftButtonSwitchesTheSoundAndPressesNothing) {
    game->settings.SoundOn = true;
    OnMouseDown(*game, MouseButton::Left, true);
    EXPECT_FALSE(game->settings.SoundOn);
    EXPECT_FALSE(m.LeftDown);
    OnMouseUp(*game, MouseButton::Left);
    OnMouseDown(*game, MouseButton::Left, true);
    EXPECT_TRUE(game->settings.SoundOn);

    OnMouseDown(*game, MouseButton::Right, true);  // Ctrl + right: nothing at all
    EXPECT_FALSE(m.RightDown);
    EXPECT_TRUE(game->settings.SoundOn);
    OnMouseDown(*game, MouseButton::Middle, false);
    EXPECT_FALSE(m.LeftDown || m.RightDown);
}

// OnMouseUp takes no Ctrl argument, so a button pressed plainly can be released with the key held
// and does not stay stuck down.
TEST_F(MouseTest, ReleasesClearWhateverKeysAreHeldAndOnlyMovesMoveThePointer) {
    OnMouseDown(*game, MouseButton::Left, false);
    OnMouseDown(*game, MouseButton::Right, false);
    EXPECT_TRUE(m.LeftDown && m.RightDown);
    EXPECT_EQ(m.MouseX, 0);  // presses do not move the pointer
    OnMouseUp(*game, MouseButton::Left);
    OnMouseUp(*game, MouseButton::Right);
    EXPECT_FALSE(m.LeftDown || m.RightDown);
    // The last pixel of an 800 by 600 screen, so the far corner must arrive unchanged.
    OnMouseMove(*game, 799, 599);
    EXPECT_EQ(m.MouseX, 799);
    EXPECT_EQ(m.MouseY, 599);
}

// The picture folder is written once for the suite, because making it is slow work next to a tick,
// and each test builds its own game on it. Tests must leave the folder whole; one that damages a
// picture makes a folder for itself.
class TickTest : public ::testing::Test {
protected:
    static std::string folder;
    static void SetUpTestSuite() { folder = test::MakePictureFolder(); }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder); }
};
std::string TickTest::folder;

TEST_F(TickTest, FirstTenTicksAreBlackThenStartUpRuns) {
    test::HeadlessGame h(folder);
    h.machine.SetClock(12345);
    h.Tick(10);
    // Ten ticks of the same black frame: it is presented once and stays shown.
    EXPECT_EQ(h.machine.PresentCount(), 1);
    EXPECT_EQ(h.machine.LastFrame().Width, 800);
    EXPECT_EQ(h.machine.LastFrame().Height, 600);
    EXPECT_TRUE(std::all_of(h.machine.LastFrame().Pixels.begin(), h.machine.LastFrame().Pixels.end(),
                            [](uint16_t p) { return p == 0; }));
    // Checked on both sides of the eleventh tick: off here and on below, so the change must come
    // from the start-up.
    EXPECT_FALSE(h.game->settings.SoundOn);  // start-up has not run yet
    h.Tick();
    const Game& g = *h.game;
    // The start-up runs inside tick 11, which is counted like the ten before it.
    EXPECT_EQ(g.shell.TickCount, 11);
    EXPECT_TRUE(g.shell.TimerEnabled);
    EXPECT_TRUE(g.shell.StartUpError.empty());
    EXPECT_EQ(g.shell.ScreenWidth, 800);
    EXPECT_EQ(g.shell.ScreenHeight, 600);
    EXPECT_TRUE(g.settings.SoundOn);
    EXPECT_EQ(g.settings.SoundVolume, 50000);
    // The pointer starts at the middle of the screen: 800 / 2 and 600 / 2.
    EXPECT_EQ(g.mouse.MouseX, 400);
    EXPECT_EQ(g.mouse.MouseY, 300);
    EXPECT_EQ(g.settings.GameMode, 1);
    EXPECT_EQ(g.settings.RepeatLimit, 1);
    EXPECT_EQ(g.images.Entry[10][1].Width, 800);
    EXPECT_EQ(g.images.Entry[4][5].ColourKey, 0);
    // 0xF81F is full red and blue without green, the magenta of Rgb565(255, 0, 255); the picture
    // checked above is keyed on black instead.
    EXPECT_EQ(g.fonts.Picture[4].ColourKey, 0xF81F);
    EXPECT_EQ(g.fonts.Picture[4].Width, 150);
}

// ClickPending is a flag and not a counter. Two clicks set it once, and the next tick clears it,
// so the tick after that sees no click.
TEST_F(TickTest, AClickIsSeenByExactlyOneTick) {
    test::HeadlessGame h(folder);
    h.Tick(11);
    OnClick(*h.game);
    OnClick(*h.game);  // several clicks between two ticks count as one
    EXPECT_TRUE(h.game->mouse.ClickPending);
    h.Tick();
    EXPECT_FALSE(h.game->mouse.ClickPending);
}

TEST_F(TickTest, QuitEndsTheTimerAfterTheTickIsPresented) {
    // The quit tick's frame is shown: presented when it changed (the pointer
    // arrived on START), already on screen when it did not.
    const struct {
        bool pointerMoves;
        int32_t presents;
    } cases[] = {{true, 1}, {false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointerMoves);
        test::HeadlessGame h(folder);
        // One tick more than the start-up needs, so a finished frame is already on screen and a
        // still pointer gives nothing new to present.
        h.Tick(12);
        if (c.pointerMoves) OnMouseMove(*h.game, 240, 43);
        h.game->shell.QuitRequested = true;
        // Taken just before the quit tick, so that only this tick's own presents are counted.
        const int32_t presented = h.machine.PresentCount();
        h.Tick();
        EXPECT_FALSE(h.game->shell.TimerEnabled);
        EXPECT_EQ(h.machine.PresentCount(), presented + c.presents);
        // Holds in both cases: without a new present, the frame shown earlier must already equal
        // the back buffer.
        EXPECT_EQ(h.machine.LastFrame().Pixels, h.game->backBuffer.Pixels);
    }
}

TEST_F(TickTest, AMissingOrBrokenPictureStopsTheStartUpWithItsNameAndReason) {
    namespace fs = std::filesystem;
    // A folder of its own, since the shared one has to stay complete for the other tests.
    const std::string broken = test::MakePictureFolder();
    fs::remove(broken + "/res/felder/bewert.bmp");
    test::HeadlessGame missing(broken);
    missing.Tick(11);
    EXPECT_FALSE(missing.game->shell.TimerEnabled);
    EXPECT_NE(missing.game->shell.StartUpError.find("res/felder/bewert.bmp"), std::string::npos);

    // The text has the right two first letters but is only 27 bytes long, too short for the BMP
    // headers. The temporary stream closes at the end of the statement, so the bytes are on disk
    // before the next game loads them.
    std::ofstream(broken + "/res/felder/bewert.bmp") << "BM but not really a picture";
    test::HeadlessGame garbage(broken);
    garbage.Tick(11);
    EXPECT_FALSE(garbage.game->shell.TimerEnabled);
    EXPECT_NE(garbage.game->shell.StartUpError.find("not a BMP"), std::string::npos);
    fs::remove_all(broken);
}

TEST(Bmp, MalformedFilesAreRefusedWithAReason) {
    Surface s;
    // With a width of 3 the rows need padding to a multiple of four bytes, 6 to 8 at 16 bits per
    // pixel or 9 to 12 at 24, so a padding mistake would spoil the second row.
    s.Resize(3, 2);
    s.Pixels = {1, 2, 3, Rgb565(255, 0, 255), 0xFFFF, 0};
    const test::TempFolder dir("orbitex-bmp");
    const std::string path = dir.path + "/picture.bmp";
    std::string error;
    ASSERT_TRUE(SaveBmpFile(path, s, error));
    const std::vector<uint8_t> good = test::ReadBytes(path);

    Surface back;
    ASSERT_TRUE(DecodeBmp(good, back, error)) << error;
    EXPECT_EQ(back.Pixels, s.Pixels);

    // Offsets follow the BMP headers: signature at 0, width at 18, bits per pixel at 28,
    // compression at 30. The width 3 is stored as the bytes 3, 0, 0, 0, so clearing the first one
    // makes it zero. A cut to 30 bytes ends inside the headers, while 60 keeps the usual 54 bytes
    // of them and loses picture data.
    const struct {
        const char* name;
        size_t offset;  // byte to change, or the length to cut to when value < 0
        int value;
        const char* reason;
    } cases[] = {
        {"truncated", 60, -1, "truncated"},     {"not BMP", 0, 'X', "not a BMP"},
        {"8-bit", 28, 8, "bits per pixel"},     {"compressed", 30, 1, "compression"},
        {"zero width", 18, 0, "size"},          {"short header", 30, -1, "not a BMP"},
    };
    for (const auto& c : cases) {
        // Each case starts from the good file again, so it has exactly one fault.
        std::vector<uint8_t> bad = good;
        if (c.value < 0)
            bad.resize(c.offset);
        else
            bad[c.offset] = static_cast<uint8_t>(c.value);
        // Cleared so that a reason left by the case before cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(DecodeBmp(bad, back, error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

// Waves start in the order of the cue numbers, not of the raising: 17, 2, 2, 0, 13 comes out as 0,
// 2, 13, 17. Cue 2 sounds once although raised twice, and cue 5 adds nothing.
TEST(SoundCues, RaisedCuesStartTheirWavesOnceInOrderAtTheSetVolume) {
    HeadlessMachine machine("/nonexistent");
    auto game = std::make_unique<Game>(machine);
    game->settings.SoundVolume = 30000;
    RaiseCue(game->cues, 17);
    RaiseCue(game->cues, 2);
    RaiseCue(game->cues, 2);
    RaiseCue(game->cues, 0);
    RaiseCue(game->cues, 13, -2000);
    RaiseCue(game->cues, 5);  // wired to no wave
    PlaySoundCues(game->cues, true, game->settings.SoundVolume, machine);
    const auto& w = machine.Waves();
    ASSERT_EQ(w.size(), 4u);
    EXPECT_EQ(w[0].name, "weiter.wav");
    EXPECT_EQ(w[0].volume, -2000);
    EXPECT_EQ(w[1].name, "maser3.wav");
    // Each wave has its own offset from the set volume: at 30000 cue 0 plays at -2000, cue 2 lies
    // 2000 below it and cue 17 lies 500 above.
    EXPECT_EQ(w[1].volume, -4000);
    EXPECT_EQ(w[2].name, "tusch.wav");
    EXPECT_EQ(w[2].pan, -2000);
    EXPECT_EQ(w[3].name, "ballweg.wav");
    EXPECT_EQ(w[3].volume, -1500);

    // Over the top of the range the loudest two waves stay at full volume.
    machine.Waves().clear();
    game->settings.SoundVolume = 50000;
    // Playing does not lower the flags, so the same cues sound again without being raised;
    // ClearCues below is what ends them.
    PlaySoundCues(game->cues, true, game->settings.SoundVolume, machine);
    EXPECT_EQ(machine.Waves().back().volume, 0);
    ClearCues(game->cues);
    machine.Waves().clear();
    PlaySoundCues(game->cues, true, game->settings.SoundVolume, machine);
    EXPECT_TRUE(machine.Waves().empty());
}

// The tick with the sound off must still clear the flag. Otherwise the old cue would sound in the
// first tick after the sound is switched on again.
TEST_F(TickTest, CuesRaisedWhileTheSoundIsOffAreDropped) {
    test::HeadlessGame h(folder);
    h.Tick(11);
    h.game->settings.SoundOn = false;
    RaiseCue(h.game->cues, 0);
    h.Tick();
    h.game->settings.SoundOn = true;
    h.Tick();
    EXPECT_TRUE(h.machine.Waves().empty());
    EXPECT_FALSE(h.game->cues.Cue[0].Flag);
}

// Pictures of distinct plain colours show which one lies on top.
class LayerTest : public ::testing::Test {
protected:
    // Positions in the load order of the pictures, which SheetColour turns into colours; a change
    // of that order must be followed here.
    static constexpr size_t kFontGreenPicture = 0, kLayoutPicture = 6, kButtonPicture = 7;
    static std::string folder;
    static void SetUpTestSuite() { folder = test::MakePictureFolder(0, true); }
    static void TearDownTestSuite() { std::filesystem::remove_all(folder); }
    static uint16_t Colour(size_t picture) { return test::SheetColour(picture); }
    // Puts an event in the queue without touching the mouse state, which changes when the queue is
    // applied.
    void Push(InputKind kind, int16_t x, int16_t y, MouseButton b = MouseButton::Left) {
        PushInput(*h.game, {kind, b, false, x, y});
    }
    bool Held(MouseButton b) const { return b == MouseButton::Left ? h.game->mouse.LeftDown : h.game->mouse.RightDown; }
    uint16_t Pixel(int x, int y) const { return h.machine.LastFrame().At(x, y); }
    test::HeadlessGame h{folder};
};
std::string LayerTest::folder;

TEST_F(LayerTest, TextIsDrawnOverTheSceneALabelOverItsButton) {
    h.Tick(11);
    // "START" stands at (213, 39): its first letter's cell covers x 221..227 over the button.
    EXPECT_EQ(Pixel(224, 42), Colour(kFontGreenPicture));
    EXPECT_EQ(Pixel(240, 60), Colour(kButtonPicture));  // below the label: the button
}

TEST_F(LayerTest, TheFrameOfAStartPressShowsTheWholePanel) {
    h.Tick(11);
    // The pointer arrives a tick before the press, so the next tick has only the button to react
    // to.
    Push(InputKind::Move, 240, 43);
    h.Tick();
    Push(InputKind::Down, 240, 43);
    h.Tick();  // START acts in this tick and rebuilds every object
    ASSERT_TRUE(h.game->rules.GameRunning);
    const ObjectTable& t = h.game->objects;
    for (int16_t slot = 1; slot <= kSlotCount; ++slot) {
        if (t.ObjUsed[slot] <= 0) continue;
        // The source box is worked out again from the object's present kind, image, state, piece
        // and slice. If the stored fields still held the values from before the rebuild, this
        // frame would draw the new objects from the wrong part of their pictures.
        const Rect r = SourceBox(t.ObjKind[slot], t.ObjImage[slot], t.ObjState[slot], t.ObjPiece[slot], t.ObjSlice[slot]);
        ASSERT_EQ(t.ObjSrcLeft[slot], r.Left) << "slot " << slot;
        ASSERT_EQ(t.ObjSrcTop[slot], r.Top) << "slot " << slot;
        ASSERT_EQ(t.ObjWidth[slot], r.Right - r.Left) << "slot " << slot;
        ASSERT_EQ(t.ObjHeight[slot], r.Bottom - r.Top) << "slot " << slot;
    }
    EXPECT_EQ(Pixel(700, 150), Colour(kLayoutPicture));  // the top strip
    EXPECT_EQ(Pixel(450, 590), Colour(kLayoutPicture));  // the bottom strip
    EXPECT_EQ(Pixel(561, 60), Colour(kButtonPicture));   // EXIT
    EXPECT_EQ(Pixel(753, 540), Colour(kButtonPicture));  // TIPS
}

// The one input path: what the tick sees of a button, and what holds after it,
// for both buttons (a touchpad's right click on SOUND is as quick as a left tap).
TEST_F(LayerTest, AQuickPressIsSeenByOneTickAndANewPressCancelsItsRelease) {
    // A release that comes before any tick has seen its press is held back until one has. A tap is
    // therefore seen as down and is up afterwards, and a further press drops the waiting release,
    // so the button stays down. A press already seen by a tick is released at once.
    const struct {
        const char* name;
        bool heldBefore;                // pressed and seen by an earlier tick
        std::vector<InputKind> events;  // between two ticks
        bool seenByTick, heldAfter;
    } cases[] = {
        {"press", false, {InputKind::Down}, true, true},
        {"tap", false, {InputKind::Down, InputKind::Up}, true, false},
        {"tap, press again", false, {InputKind::Down, InputKind::Up, InputKind::Down}, true, true},
        {"two taps", false, {InputKind::Down, InputKind::Up, InputKind::Down, InputKind::Up}, true, false},
        {"release of an older press", true, {InputKind::Up}, false, false},
    };
    h.Tick(11);
    for (const MouseButton b : {MouseButton::Left, MouseButton::Right}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << (b == MouseButton::Left ? "left: " : "right: ") << c.name);
            if (c.heldBefore) {
                Push(InputKind::Down, 700, 300, b);
                h.Tick();
            }
            for (const InputKind k : c.events) Push(k, 700, 300, b);
            // Applied here so that the sample shows what the tick will see; the tick that follows
            // then finds no new events.
            ApplyInput(*h.game);
            const TickInput seen = SampleInput(*h.game);  // what the next tick will see
            EXPECT_EQ(b == MouseButton::Left ? seen.LeftDown : seen.RightDown, c.seenByTick);
            // The other button must stay untouched, as each has its own state.
            EXPECT_FALSE(b == MouseButton::Left ? seen.RightDown : seen.LeftDown);
            h.Tick();
            EXPECT_EQ(Held(b), c.heldAfter);
            Push(InputKind::Up, 700, 300, b);
            // Leaves the button up with no release waiting, since all cases share one game; the
            // assertion ends the test rather than let a held button disturb the next case.
            h.Tick(2);
            ASSERT_FALSE(Held(b));
        }
    }
}

TEST_F(LayerTest, AFullQueueIsAppliedInOrderAndNothingIsLost) {
    h.Tick(11);
    // Three times the capacity, with no tick between to empty the queue. The remainder keeps x
    // within 0 to 799.
    for (int i = 0; i < 3 * InputState::kCapacity; ++i) Push(InputKind::Move, static_cast<int16_t>(i % 800), 7);
    // The press lies between moves, so it is lost if late events are dropped, and the last move
    // must still decide the position.
    Push(InputKind::Down, 5, 5);
    Push(InputKind::Move, 123, 456);
    ApplyInput(*h.game);
    EXPECT_EQ(h.game->mouse.MouseX, 123);
    EXPECT_EQ(h.game->mouse.MouseY, 456);
    EXPECT_TRUE(h.game->mouse.LeftDown);
}

}  // namespace
}  // namespace orbitex
