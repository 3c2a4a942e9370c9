// SPDX-License-Identifier: GPL-3.0-or-later
// Object table, object update and renderer, on small surfaces where every
// pixel can be checked.

#include <gtest/gtest.h>

#include "scene/ObjectUpdate.h"
#include "scene/SceneRenderer.h"
#include "TestSupport.h"

namespace orbitex {
namespace {

struct BoxCase {
    int16_t kind, image, state, piece, slice;
    Rect box;
};

TEST(SourceBox, FollowsTheSheetGeometry) {
    // Kind 3 stacks boxes 48 high, three states to a look: piece 5 in state 2 starts at (4 * 3 +
    // 1) * 48 = 624. State 4 comes after all 18, so piece 6 starts at (18 + 5) * 48 = 1104. Kind
    // 4, image 5 takes its row from the state and moves 172 to the right for each piece: slice 3
    // starts at 94, so with piece 2 at 94 + 172 = 266.
    const BoxCase cases[] = {
        {2, 1, 0, 1, 0, {0, 0, 800, 190}},      {2, 1, 0, 2, 0, {0, 480, 800, 600}},
        {2, 1, 0, 3, 0, {0, 540, 800, 600}},    {2, 1, 0, 4, 0, {590, 60, 800, 540}},
        {2, 1, 0, 5, 0, {240, 190, 560, 410}},  {2, 1, 0, 6, 0, {0, 600, 800, 930}},
        // The strips of the pages of text.
        {2, 1, 0, 7, 0, {0, 930, 800, 1120}},   {2, 1, 0, 8, 0, {0, 1120, 800, 1240}},
        {3, 1, 1, 1, 0, {0, 0, 64, 48}},
        // Inactive faces, one per look, below the looks' three states.
        {3, 1, 4, 1, 0, {0, 864, 64, 912}},     {3, 1, 4, 6, 0, {0, 1104, 64, 1152}},
        {3, 1, 3, 6, 0, {0, 816, 64, 864}},     {3, 1, 2, 5, 0, {0, 624, 64, 672}},
        {4, 1, 3, 2, 0, {96, 48, 144, 96}},     {4, 2, 1, 1, 0, {0, 0, 38, 38}},
        {4, 3, 11, 3, 0, {330, 66, 363, 99}},   {4, 4, 12, 1, 0, {330, 0, 360, 30}},
        {4, 5, 1, 1, 1, {0, 0, 48, 48}},        {4, 5, 2, 1, 2, {48, 48, 94, 96}},
        {4, 5, 11, 2, 3, {266, 480, 309, 528}}, {4, 5, 1, 3, 4, {481, 0, 516, 48}},
        {4, 5, 1, 1, 5, {172, 0, 207, 48}},     {5, 1, 3, 2, 0, {40, 20, 60, 40}},
        {10, 1, 0, 1, 0, {0, 0, 800, 518}},
        // Combinations the game never builds come out empty.
        {2, 2, 0, 1, 0, {}},                    {2, 1, 0, 9, 0, {}},
        {3, 1, 1, 7, 0, {}},                    {4, 6, 1, 1, 0, {}},
        {4, 5, 1, 1, 6, {}},                    {5, 2, 1, 1, 0, {}},
        {7, 1, 1, 1, 0, {}},
    };
    for (const BoxCase& c : cases) {
        const Rect r = SourceBox(c.kind, c.image, c.state, c.piece, c.slice);
        EXPECT_EQ(r.Left, c.box.Left) << "kind " << c.kind << " image " << c.image << " piece " << c.piece;
        EXPECT_EQ(r.Top, c.box.Top) << "kind " << c.kind << " image " << c.image << " piece " << c.piece;
        EXPECT_EQ(r.Right, c.box.Right) << "kind " << c.kind << " image " << c.image << " piece " << c.piece;
        EXPECT_EQ(r.Bottom, c.box.Bottom) << "kind " << c.kind << " image " << c.image << " piece " << c.piece;
    }
}

class SceneTest : public ::testing::Test {
protected:
    HeadlessMachine machine{"/nonexistent"};
    std::unique_ptr<Game> game = std::make_unique<Game>(machine);
    // The reference is bound once to the table inside *game, so machine, game and t must keep this
    // order, and a test must not replace game.
    ObjectTable& t = game->objects;

    // A 20 x 10 screen and a 10 x 6 picture in the rating-ball kind, whose
    // pixels encode their own column and row so cropping can be read back.
    void SetUp() override {
        game->backBuffer.Resize(20, 10);
        game->shell.ScreenWidth = 20;
        game->shell.ScreenHeight = 10;
        Surface& pic = game->images.Entry[5][1];
        pic.Resize(10, 6);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 10; ++x) pic.Pixels[y * 10 + x] = static_cast<uint16_t>(0x100 + y * 16 + x);
        // The smallest pixel value is 0x100, so with 0 as the key no pixel is transparent until a
        // test makes one so, and Drawn can count whatever is not 0 as painted.
        pic.ColourKey = 0;
    }

    // A used 10 x 6 object (state 1, piece 1 of kind 5 is 20 x 20 in the game;
    // here the derived fields are written directly).
    void Place(int16_t slot, int16_t x, int16_t y, int16_t depth, int16_t used = 1) {
        // X and Y are the centre. With half sizes 5 and 3, an object placed at 10, 5 covers
        // columns 5 to 14 and rows 2 to 7; the expected pixels in the tests are reckoned from
        // this.
        t.ObjUsed[slot] = used;
        t.ObjKind[slot] = 5;
        t.ObjImage[slot] = 1;
        t.ObjX[slot] = x;
        t.ObjY[slot] = y;
        t.ObjDepth[slot] = depth;
        t.ObjSrcLeft[slot] = 0;
        t.ObjSrcTop[slot] = 0;
        t.ObjSrcRight[slot] = 10;
        t.ObjSrcBottom[slot] = 6;
        t.ObjWidth[slot] = 10;
        t.ObjHeight[slot] = 6;
        t.ObjHalfWidth[slot] = 5;
        t.ObjHalfHeight[slot] = 3;
    }
    uint16_t Screen(int x, int y) const { return game->backBuffer.At(x, y); }
    static uint16_t Source(int x, int y) { return static_cast<uint16_t>(0x100 + y * 16 + x); }
    int Drawn() const {
        int n = 0;
        for (uint16_t p : game->backBuffer.Pixels) n += p != 0;
        return n;
    }
};

TEST_F(SceneTest, EqualDepthsFollowTheUnstableSelectionSort) {
    Place(3, 10, 5, 5);
    Place(7, 10, 5, 5);
    Place(9, 10, 5, 3);
    DrawList list;
    ASSERT_EQ(BuildDrawList(t, game->backBuffer.Width, list), 3);
    // The list starts in slot order 3, 7, 9 with depths 5, 5, 3. The first pass swaps 9 with 3 and
    // gives 9, 7, 3; the next finds 7 and 3 equal and leaves them. Without slot 9 nothing is
    // swapped, and the same two come out as 3, 7.
    EXPECT_EQ(list[0], 9);
    EXPECT_EQ(list[1], 7);
    EXPECT_EQ(list[2], 3);

    ResetObject(t, 9);
    ASSERT_EQ(BuildDrawList(t, game->backBuffer.Width, list), 2);
    EXPECT_EQ(list[0], 3);
    EXPECT_EQ(list[1], 7);
}

TEST_F(SceneTest, LaterInTheListLiesOnTop) {
    Place(3, 10, 5, 5);
    Place(9, 10, 5, 3);
    game->images.Entry[5][2] = game->images.Entry[5][1];
    game->images.Entry[5][2].Fill(0x0777);
    t.ObjImage[9] = 2;  // deeper down, drawn first
    DrawScene(t, game->images, game->backBuffer);
    EXPECT_EQ(Screen(5, 2), Source(0, 0));
    t.ObjDepth[9] = 6;
    DrawScene(t, game->images, game->backBuffer);
    EXPECT_EQ(Screen(5, 2), 0x0777);
}

TEST_F(SceneTest, WhollyOnScreenIsOneExactCopy) {
    Place(1, 10, 5, 1, 2);  // ObjUsed 2 counts as used
    DrawScene(t, game->images, game->backBuffer);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(Screen(5 + x, 2 + y), Source(x, y));
    EXPECT_EQ(Drawn(), 60);
}

TEST_F(SceneTest, OneEdgeCrossedIsCutAtThatEdge) {
    struct EdgeCase {
        const char* name;
        int16_t x, y;
        int firstScreenX, firstScreenY;  // where source pixel (srcX, srcY) lands
        int srcX, srcY;
        int pixels;
    };
    // Left: the object spans columns -3 to 6, so screen column 0 shows source column 3 and 7
    // columns remain. Top cut: it spans rows -1 to 4, so row 0 shows source row 1 and 5 rows
    // remain.
    const EdgeCase cases[] = {
        {"left", 2, 5, 0, 2, 3, 0, 7 * 6},      // 3 columns beyond the left edge
        {"right", 17, 5, 12, 2, 0, 0, 8 * 6},   // 2 columns beyond the right edge
        {"top", 10, 3, 5, 0, 0, 0, 10 * 6},     // top at 0: wholly on screen
        {"top cut", 10, 2, 5, 0, 0, 1, 10 * 5}, // centre on screen, one row cut
        {"bottom", 10, 8, 5, 5, 0, 0, 10 * 5},  // one row beyond the bottom
    };
    for (const EdgeCase& c : cases) {
        game->backBuffer.Fill(0);
        ResetAllObjects(t);
        Place(1, c.x, c.y, 1);
        DrawScene(t, game->images, game->backBuffer);
        EXPECT_EQ(Screen(c.firstScreenX, c.firstScreenY), Source(c.srcX, c.srcY)) << c.name;
        EXPECT_EQ(Drawn(), c.pixels) << c.name;
    }
}

TEST_F(SceneTest, NothingIsDrawnOverTwoEdgesOrWithTheCentreAboveTheTop) {
    // At 2, 2 the object starts at -3, -1 and crosses two edges, so it is dropped whole although 7
    // by 5 pixels lie on the screen. At 10, -1 it crosses the top alone and rows 0 and 1 are
    // within reach, but its centre is off the screen.
    const struct {
        const char* name;
        int16_t x, y;
    } cases[] = {
        {"top-left corner", 2, 2}, {"bottom-right corner", 17, 8}, {"centre above top", 10, -1},
        {"far left", -20, 5},      {"far right", 40, 5},
    };
    for (const auto& c : cases) {
        game->backBuffer.Fill(0);
        ResetAllObjects(t);
        Place(1, c.x, c.y, 1);
        DrawScene(t, game->images, game->backBuffer);
        EXPECT_EQ(Drawn(), 0) << c.name;
    }
}

TEST_F(SceneTest, TransparentPixelsAndMissingPicturesDrawNothing) {
    game->images.Entry[5][1].Pixels[0] = 0;  // the key
    game->backBuffer.Fill(0x1234);
    Place(1, 10, 5, 1);
    Place(2, 10, 5, 2);
    t.ObjImage[2] = 3;  // no picture loaded there
    DrawScene(t, game->images, game->backBuffer);
    EXPECT_EQ(Screen(5, 2), 0x1234);
    EXPECT_EQ(Screen(6, 2), Source(1, 0));
}

TEST_F(SceneTest, ResetKeepsWhatTheNextOwnerMustOverwrite) {
    Place(900, 10, 5, 7);
    t.ObjSlice[900] = 4;
    t.ObjState[900] = 3;
    t.ObjPiece[900] = 2;
    t.ObjTag[900] = 1;
    ResetObject(t, 900);
    EXPECT_EQ(t.ObjUsed[900], 0);
    EXPECT_EQ(t.ObjState[900], 0);
    EXPECT_EQ(t.ObjPiece[900], 1);
    EXPECT_EQ(t.ObjX[900], 0);
    EXPECT_EQ(t.ObjTag[900], 0);
    EXPECT_EQ(t.ObjSrcRight[900], 0);
    // Kind, image, depth, slice and width outlive the reset, so whoever takes the slot next and
    // leaves one unset inherits the old value.
    EXPECT_EQ(t.ObjKind[900], 5);
    EXPECT_EQ(t.ObjImage[900], 1);
    EXPECT_EQ(t.ObjDepth[900], 7);
    EXPECT_EQ(t.ObjSlice[900], 4);
    EXPECT_EQ(t.ObjWidth[900], 10);
    ResetAllObjects(t);
    DrawScene(t, game->images, game->backBuffer);
    EXPECT_EQ(Drawn(), 0);
}

class ButtonTest : public SceneTest {
protected:
    // The button gets no width, height or source box here; UpdateObjects derives them, so they are
    // not there until it has run once.
    void SetUp() override {
        SceneTest::SetUp();
        t.ObjUsed[12] = 1;
        t.ObjKind[12] = 3;
        t.ObjImage[12] = 1;
        t.ObjPiece[12] = 1;
        t.ObjState[12] = 1;
        t.ObjX[12] = 320;
        t.ObjY[12] = 43;
    }
    int16_t StateAfterUpdate(int32_t mx, int32_t my) {
        game->mouse.MouseX = mx;
        game->mouse.MouseY = my;
        Update();
        return t.ObjState[12];
    }
    void Update() {
        const MouseState& m = game->mouse;
        UpdateObjects(t, {m.MouseX, m.MouseY, m.LeftDown || m.RightDown}, pressed);
    }
    PressedButtons pressed;
};

// The pointer is tested against the half sizes before the update derives them. They are still 0
// the first time, so even the exact centre is not inside; the second update finds 32 and 24, half
// of 64 by 48.
TEST_F(ButtonTest, FirstUpdateHasNoSizeSoTheButtonCannotBeHovered) {
    EXPECT_EQ(StateAfterUpdate(320, 43), 1);
    EXPECT_EQ(t.ObjHalfWidth[12], 32);
    EXPECT_EQ(t.ObjHalfHeight[12], 24);
    EXPECT_EQ(StateAfterUpdate(320, 43), 2);
}

TEST_F(ButtonTest, HoverIsStrictOnEverySide) {
    Update();
    // The edges are 320 - 32 = 288, 320 + 32 = 352, 43 - 24 = 19 and 43 + 24 = 67, and a pointer
    // on an edge is outside. The Update above has to come first, or there would be no sizes to
    // test against.
    const struct {
        int32_t x, y;
        int16_t state;
    } cases[] = {{288, 43, 1}, {289, 43, 2}, {351, 43, 2}, {352, 43, 1},
                 {320, 19, 1}, {320, 20, 2}, {320, 66, 2}, {320, 67, 1}};
    for (const auto& c : cases) EXPECT_EQ(StateAfterUpdate(c.x, c.y), c.state) << c.x << "," << c.y;
}

TEST_F(ButtonTest, HeldButtonPressesWhenThePointerArrivesAndShowsPressedAtOnce) {
    Update();
    game->mouse.RightDown = true;
    EXPECT_EQ(StateAfterUpdate(200, 43), 1);  // pressed beside the button
    EXPECT_EQ(StateAfterUpdate(320, 43), 3);  // moved onto it, still held
    // The box of state 3 starts at (3 - 1) * 48 = 96. It is taken after the state is set, so the
    // picture does not lag one update behind.
    EXPECT_EQ(t.ObjSrcTop[12], 96);           // the pressed row, same update
    game->mouse.RightDown = false;
    EXPECT_EQ(StateAfterUpdate(320, 43), 2);
}

TEST(Surfaces, KeyedCopyLeavesOutTheKeyAndNeverClips) {
    Surface from;
    from.Resize(2, 2);
    from.Pixels = {5, 9, 9, 6};
    from.ColourKey = 9;
    Surface to;
    to.Resize(3, 3);
    to.Fill(1);
    CopyKeyed(to, 1, 1, from, {0, 0, 2, 2});
    EXPECT_EQ(to.Pixels, (std::vector<uint16_t>{1, 1, 1, 1, 5, 1, 1, 1, 6}));
    to.Fill(1);
    // A copy that does not fit is skipped whole: columns 2 and 3 are asked for and the target ends
    // at 2, yet not even column 2 is written.
    CopyKeyed(to, 2, 0, from, {0, 0, 2, 2});   // one column off the target
    CopyKeyed(to, -1, 0, from, {0, 0, 2, 2});  // one column off the left
    CopyKeyed(to, 0, 0, from, {1, 1, 3, 2});   // source rectangle outside the picture
    EXPECT_EQ(to.Pixels, std::vector<uint16_t>(9, 1));
}

TEST(Surfaces, AdditiveBlendScalesAndSaturatesEachChannel) {
    Surface from;
    from.Resize(3, 1);
    from.Pixels = {Rgb565(255, 255, 255), Rgb565(0, 128, 0), 0xF81F};
    from.ColourKey = 0xF81F;
    Surface to;
    to.Resize(3, 1);
    to.Pixels = {Rgb565(64, 0, 128), Rgb565(0, 252, 0), 0x1234};
    BlendAdd(to, 0, 0, from, {0, 0, 3, 1}, 128);
    // 31 * 128 / 255 = 15 and 63 * 128 / 255 = 31 added; green saturates at 63.
    EXPECT_EQ(to.Pixels[0], static_cast<uint16_t>(((8 + 15) << 11) | (31 << 5) | (16 + 15)));
    // Green 128 becomes 32, and 32 * 128 / 255 = 16 is added to 63; the sum 79 is held at 63 and
    // does not spill into red.
    EXPECT_EQ(to.Pixels[1], static_cast<uint16_t>(63 << 5));
    EXPECT_EQ(to.Pixels[2], 0x1234);
    // This adds to the result of the first blend: at 255 the white pixel adds its full 31, 63 and
    // 31, so every channel reaches its top.
    BlendAdd(to, 0, 0, from, {0, 0, 3, 1}, 255);
    EXPECT_EQ(to.Pixels[0], 0xFFFF);
}

}  // namespace
}  // namespace orbitex
