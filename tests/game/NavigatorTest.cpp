// SPDX-License-Identifier: GPL-3.0-or-later
// The 3D board slides sideways: gliding in after a new board, pushed by the
// screen edges, held between its bounds, and jumping to a chosen attempt.

#include <algorithm>
#include <vector>

#include "GameScenario.h"

#include "game/AttemptNavigator.h"
#include "game/BoardLayout.h"

namespace orbitex::test {
namespace {

// --- The pure rules.

TEST(ScrollRule, EdgesPushBoundsOverruleAndFrictionSlows) {
    // Pointer away from the edges, board inside its bounds unless said.
    constexpr int32_t kInsideCell = 37, kInsideCode = 937;
    const struct {
        ScrollInput in;
        int32_t expected;
    } cases[] = {
        {{0, 400, 300, kInsideCell, kInsideCode, 800}, 0},    // at rest stays at rest
        {{5, 400, 300, kInsideCell, kInsideCode, 800}, 4},    // gliding right slows
        {{-5, 400, 300, kInsideCell, kInsideCode, 800}, -4},  // gliding left slows
        {{1, 400, 300, kInsideCell, kInsideCode, 800}, 0},
        {{0, 9, 300, kInsideCell, kInsideCode, 800}, 9},      // left edge pushes right
        {{0, 10, 300, kInsideCell, kInsideCode, 800}, 0},     // X 10 is not the edge
        {{0, 791, 300, kInsideCell, kInsideCode, 800}, -9},   // right edge pushes left
        {{0, 790, 300, kInsideCell, kInsideCode, 800}, 0},
        {{0, 0, 181, kInsideCell, kInsideCode, 800}, 9},      // the band is strict
        {{0, 0, 180, kInsideCell, kInsideCode, 800}, 0},
        {{0, 0, 484, kInsideCell, kInsideCode, 800}, 9},
        {{0, 0, 485, kInsideCell, kInsideCode, 800}, 0},
        {{0, 799, 485, kInsideCell, kInsideCode, 800}, 0},
        {{-3, 5, 300, kInsideCell, kInsideCode, 800}, 9},     // a push replaces the glide
        {{0, 400, 300, 81, kInsideCode, 800}, -9},            // attempt 1 too far right
        {{0, 400, 300, 80, kInsideCode, 800}, 0},
        {{0, 5, 300, 81, kInsideCode, 800}, -9},              // the bound beats the left edge
        {{0, 400, 300, kInsideCell, 599, 800}, 9},            // the code too far left
        {{0, 400, 300, kInsideCell, 600, 800}, 0},
        {{0, 795, 300, kInsideCell, 599, 800}, 9},            // the bound beats the right edge
        {{0, 400, 300, 81, 599, 800}, 9},                     // both bounds: the code's wins
        {{0, 400, 300, kInsideCell, 699, 900}, 9},            // the right bound follows the screen width
        {{25, 400, 300, kInsideCell, kInsideCode, 800}, 9},   // clamped before the friction
        {{-25, 400, 300, kInsideCell, kInsideCode, 800}, -9},
        // An ended game's code still off the screen pulls the board left, over
        // the pointer at an edge; the bounds still come last.
        {{0, 400, 300, kInsideCell, kInsideCode, 800, 50}, -9},
        {{0, 5, 300, kInsideCell, kInsideCode, 800, 1}, -9},
        {{0, 400, 300, kInsideCell, 599, 800, 50}, 9},
        {{-9, 400, 300, kInsideCell, kInsideCode, 800, 0}, -8},  // once in view, the glide runs out
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "speed " << c.in.Speed << " mouse " << c.in.MouseX << "," << c.in.MouseY
                                        << " cell " << c.in.FirstCellX << " code " << c.in.FirstCodeX << " beyond "
                                        << c.in.CodeBeyond);
        EXPECT_EQ(NextScrollSpeed(c.in), c.expected);
    }
}

TEST(NumberRow, PlacesOfTheNumbersByMode) {
    const struct {
        int mode, attempt, x, y, w;
    } cases[] = {
        {6, 1, 280, 140, 15}, {6, 8, 490, 140, 15},   {7, 1, 240, 140, 23},  {7, 9, 400, 140, 23},
        {7, 16, 540, 140, 23}, {8, 1, 280, 140, 23},  {8, 12, 500, 140, 23}, {8, 13, 280, 150, 23},
        {8, 24, 500, 150, 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " attempt " << c.attempt);
        int found = 0;
        for (const NumberLine& line : NumberLinesOf(c.mode)) {
            if (c.attempt < line.First || c.attempt > line.Last) continue;
            ++found;
            EXPECT_EQ(NumberX(line, c.attempt), c.x);
            EXPECT_EQ(line.Y, c.y);
            EXPECT_EQ(line.W, c.w);
        }
        EXPECT_EQ(found, 1);
    }
    // Every attempt of a 3D board has exactly one number; 2D boards have none.
    for (int mode = 1; mode <= kModeCount; ++mode) {
        std::vector<int> numbers;
        for (const NumberLine& line : NumberLinesOf(mode))
            for (int a = line.First; a <= line.Last; ++a) numbers.push_back(a);
        const int expected = ModeOf(mode).Is3D ? ModeOf(mode).AttemptCount : 0;
        ASSERT_EQ(static_cast<int>(numbers.size()), expected) << mode;
        for (int a = 1; a <= expected; ++a) EXPECT_EQ(numbers[static_cast<size_t>(a - 1)], a) << mode;
    }
}

TEST(NumberRow, HitBoxesAreStrictAndNeverOverlap) {
    // A number queued at (400, 140) with its box reaching 23 pixels right.
    const struct {
        int mx, my;
        bool over;
    } cases[] = {
        {406, 145, true},  {405, 145, false}, {422, 145, true},  {423, 145, false},
        {410, 141, true},  {410, 140, false}, {410, 149, true},  {410, 150, false},
    };
    for (const auto& c : cases) EXPECT_EQ(OverNumber(400, 140, 23, c.mx, c.my), c.over) << c.mx << "," << c.my;

    for (int mode = 6; mode <= 8; ++mode) {
        for (int mx = 0; mx < 800; ++mx) {
            for (int my = 130; my < 170; ++my) {
                int hits = 0;
                for (const NumberLine& line : NumberLinesOf(mode))
                    for (int a = line.First; a <= line.Last; ++a) hits += OverNumber(NumberX(line, a), line.Y, line.W, mx, my);
                ASSERT_LE(hits, 1) << "mode " << mode << " at " << mx << "," << my;
            }
        }
    }
}

// --- On a board in a game.

class Navigator : public GameScenario {
protected:
    // A fresh idle board of `mode`, the pointer then resting in the middle.
    void Board(int mode) {
        ClickAt(ModeEntry(mode));
        ASSERT_EQ(R().Mode, mode);
        MoveTo(400, 300);
    }
    int FirstCellX() const { return game->objects.ObjX[B().CellSlot[1][1]]; }
    int FirstCodeX() const { return game->objects.ObjX[B().CodeSlot[1]]; }
    int CellX(int attempt) const { return game->objects.ObjX[B().CellSlot[attempt][1]]; }
    // Ticks until the board has not moved for a few ticks; the X of attempt 1
    // after every tick that moved it.
    std::vector<int> Settle() {
        std::vector<int> moves;
        for (int quiet = 0, guard = 0; quiet < 3 && guard < 200; ++guard) {
            const int before = FirstCellX();
            Tick();
            if (FirstCellX() == before) {
                ++quiet;
            } else {
                quiet = 0;
                moves.push_back(FirstCellX());
            }
        }
        return moves;
    }
    std::vector<int> TrackFirstCell(int ticks) {
        std::vector<int> xs;
        for (int i = 0; i < ticks; ++i) {
            Tick();
            xs.push_back(FirstCellX());
        }
        return xs;
    }
    // How many QueueText calls of the last tick queued `text` in `font`.
    int QueuedCount(std::string_view text, int16_t font) const {
        const TextLog& log = game->glyphs.Log;
        int n = 0;
        for (int32_t i = 0; i < log.CallCount; ++i) {
            const TextCall& c = log.Calls[static_cast<size_t>(i)];
            n += log.TextOf(c) == text && c.Font == font;
        }
        return n;
    }
    // Index in the last tick's text log of the first call with `text` in `font` at (x, y); -1 if none.
    int CallIndex(std::string_view text, int16_t font, int x, int y) const {
        const TextLog& log = game->glyphs.Log;
        for (int32_t i = 0; i < log.CallCount; ++i) {
            const TextCall& c = log.Calls[static_cast<size_t>(i)];
            if (log.TextOf(c) == text && c.Font == font && c.X == x && c.Y == y) return i;
        }
        return -1;
    }
};

TEST_F(Navigator, ANewBoardGlidesInAndComesToRest) {
    const struct {
        int mode, rest;
        std::vector<int> moves;  // empty: only the resting place is checked
    } cases[] = {
        {6, 37, {91, 82, 73, 65, 58, 52, 47, 43, 40, 38, 37}},
        {7, 42, {}},
        {8, 36, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Board(c.mode);
        const int built = FirstCellX();
        EXPECT_EQ(built, ModeOf(c.mode).Spacing);  // attempt j's cells start around X = spacing x j
        const std::vector<int> moves = Settle();
        EXPECT_EQ(FirstCellX(), c.rest);
        if (!c.moves.empty()) {
            EXPECT_EQ(moves, c.moves);
        }
        EXPECT_EQ(B().ScrollSpeed, 0);
        // Every board object moved by the same amount; the palette and the panel did not.
        const int dx = FirstCellX() - built;
        const Rules& r = R();
        for (int j = 1; j <= r.AttemptCount; ++j) {
            for (int c2 = 1; c2 <= Cells(); ++c2) {
                const int h = (c2 - 1) / r.CodeSize + 1, d = (c2 - 1) % r.CodeSize + 1;
                ASSERT_EQ(G().objects.ObjX[B().CellSlot[j][c2]] - dx, CellPosition3D(c.mode, j, h, d).X);
            }
            for (int m = 1; m <= 3; ++m)
                ASSERT_EQ(G().objects.ObjX[B().RatingBallSlot[j][m]] - dx, RatingBallPosition(c.mode, j, m).X);
        }
        for (int c2 = 1; c2 <= Cells(); ++c2) {
            const int h = (c2 - 1) / r.CodeSize + 1, d = (c2 - 1) % r.CodeSize + 1;
            ASSERT_EQ(G().objects.ObjX[B().CodeSlot[c2]] - dx, CodePosition3D(c.mode, h, d).X);
        }
        for (int i = 1; i <= SwatchCount(ModeOf(c.mode)); ++i)
            EXPECT_EQ(G().objects.ObjX[B().SwatchSlot[i]], SwatchPosition(c.mode, i).X);
        EXPECT_EQ(G().objects.ObjX[orbitex::kStartButton], kStartButton.x);
    }
}

TEST_F(Navigator, TheLeftEdgeSwingsAgainstTheBoundAndTheBoardGlidesBack) {
    Board(6);
    Settle();
    ASSERT_EQ(FirstCellX(), 37);
    MoveTo(5, 300);
    EXPECT_EQ(TrackFirstCell(11), (std::vector<int>{46, 55, 64, 73, 82, 73, 82, 73, 82, 73, 82}));
    MoveTo(400, 300);
    Settle();
    EXPECT_EQ(FirstCellX(), 37);
}

TEST_F(Navigator, TheRightEdgeStopsTheCodeAboutTwoHundredPixelsFromTheEdge) {
    Board(6);
    Settle();
    ASSERT_EQ(FirstCodeX(), 937);
    MoveTo(795, 300);
    std::vector<int> codeX;
    for (int i = 0; i < 60; ++i) {
        Tick();
        codeX.push_back(FirstCodeX());
    }
    // 9 pixels a tick until the code comes closer than 200 pixels to the edge,
    // then pushed back and forth across that line.
    EXPECT_EQ(codeX[0], 928);
    EXPECT_EQ(codeX[37], 595);
    for (size_t i = 38; i < codeX.size(); ++i) EXPECT_EQ(codeX[i], i % 2 == 0 ? 604 : 595) << i;
    EXPECT_EQ(*std::min_element(codeX.begin(), codeX.end()), 595);
    // Let go: it glides back past the bound and stops.
    MoveTo(400, 300);
    Settle();
    EXPECT_GE(FirstCodeX(), 600);
    EXPECT_LE(FirstCodeX(), 650);
}

TEST_F(Navigator, OutsideTheBandTheEdgesDoNotScroll) {
    Board(6);
    Settle();
    const struct {
        int x, y;
        bool scrolls;
    } cases[] = {
        {5, 180, false}, {5, 485, false}, {795, 180, false}, {795, 485, false}, {0, 100, false},
        {799, 560, false}, {5, 181, true}, {795, 484, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        MoveTo(400, 300);
        Settle();
        const int before = FirstCellX();
        MoveTo(c.x, c.y);
        Tick(3);
        EXPECT_EQ(FirstCellX() != before, c.scrolls);
    }
}

TEST_F(Navigator, AHeldNumberPutsItsAttemptAtFortyInThatTick) {
    Board(7);
    Settle();
    // Number 9 of mode 7 is queued at (400, 140); its box is 405 < X < 423, 140 < Y < 150.
    MoveTo(410, 145);
    Tick();
    EXPECT_TRUE(Queued("9", 7, 400, 140));  // hovered: repeated in font 7
    EXPECT_EQ(CellX(9), 42 + 8 * 150);     // but not held: nothing moves
    Down();
    Tick();
    EXPECT_EQ(CellX(9), 40);
    EXPECT_EQ(B().ScrollSpeed, 0);  // the jump leaves the speed alone
    Tick(5);
    EXPECT_EQ(CellX(9), 40);
    Up();
    Tick(5);
    EXPECT_EQ(CellX(9), 40);  // inside both bounds: the board stays
}

TEST_F(Navigator, HoldingTheLastNumberFightsTheBoundUntilReleased) {
    Board(7);
    Settle();
    MoveTo(550, 145);  // number 16 at X 540
    Down();
    Tick();
    EXPECT_EQ(CellX(16), 40);
    // The code now stands too far left: the bound pushes every tick, the jump
    // puts the attempt back.
    for (int i = 0; i < 5; ++i) {
        Tick();
        EXPECT_EQ(CellX(16), 40);
        EXPECT_EQ(B().ScrollSpeed, 9);
    }
    Up();
    MoveTo(400, 300);
    Settle();
    EXPECT_GE(FirstCodeX(), 600);
    EXPECT_GT(CellX(16), 40);
}

TEST_F(Navigator, ModeEightHasTwoLinesOfNumbersAndNothingBetweenThem) {
    Board(8);
    Settle();
    const struct {
        int y;
        int firstOfLine;  // 0: no line is hit
    } rows[] = {{145, 1}, {155, 13}, {150, 0}, {140, 0}, {160, 0}};
    for (const auto& row : rows) {
        for (int b = 1; b <= 12; ++b) {
            SCOPED_TRACE(testing::Message() << "y " << row.y << " b " << b);
            const int x = 260 + 20 * b;
            MoveTo(x + 10, row.y);
            Down();
            Tick();
            if (row.firstOfLine == 0) {
                // Nothing is highlighted, so nothing was hit.
                for (int a = 1; a <= 24; ++a) ASSERT_EQ(QueuedCount(std::to_string(a), 7), 0) << a;
            } else {
                const int a = row.firstOfLine + b - 1;
                EXPECT_EQ(CellX(a), 40);
                EXPECT_TRUE(Queued(std::to_string(a), 7, x, row.firstOfLine == 1 ? 140 : 150));
            }
            Up();
            Tick();
        }
    }
}

TEST_F(Navigator, HeadingAndNumbersAreQueuedLineByLine) {
    Board(8);
    Tick();
    // The heading, with its blanks.
    EXPECT_TRUE(Queued("             VERSUCH-O-MAT", 1, 240, 100));
    EXPECT_TRUE(Queued("BITTE AUF DIE ZAHL MIT DEM GEW\xDCNSCHTEN", 6, 240, 120));
    EXPECT_TRUE(Queued("            VERSUCH KLICKEN.", 6, 240, 130));
    // The current attempt in font 1, all others in font 6.
    EXPECT_TRUE(Queued("1", 1, 280, 140));
    for (int a = 2; a <= 24; ++a) EXPECT_TRUE(Queued(std::to_string(a), 6, 260 + 20 * ((a - 1) % 12 + 1), a <= 12 ? 140 : 150)) << a;
    // A hovered number of the first line is shown again before the second
    // line is queued; one of the second line after it.
    MoveTo(290, 145);  // number 1
    Tick();
    const int hover1 = CallIndex("1", 7, 280, 140);
    ASSERT_GE(hover1, 0);
    EXPECT_LT(CallIndex("12", 6, 500, 140), hover1);
    EXPECT_GT(CallIndex("13", 6, 280, 150), hover1);
    MoveTo(290, 155);  // number 13
    Tick();
    const int hover13 = CallIndex("13", 7, 280, 150);
    ASSERT_GE(hover13, 0);
    EXPECT_GT(hover13, CallIndex("24", 6, 500, 150));
    // The navigator comes before the board's own texts.
    EXPECT_LT(CallIndex("             VERSUCH-O-MAT", 1, 240, 100), CallIndex("SPIEL FERTIG", 6, 345, 160));
}

TEST_F(Navigator, ItWorksWhetherTheGameIsIdleRunningOrOver) {
    Board(6);
    Settle();
    const auto pushLeft = [&] {
        MoveTo(400, 300);
        Settle();
        const int before = FirstCellX();
        MoveTo(5, 300);
        Tick();
        EXPECT_EQ(FirstCellX(), before + 9);
        EXPECT_TRUE(Queued("             VERSUCH-O-MAT", 1, 240, 100));
    };
    pushLeft();  // idle
    HoldButton(kStartButton);
    pushLeft();  // running
    // The current attempt's number follows the play.
    MoveTo(400, 300);
    Settle();
    PlayAttempt({2, 2, 2, 2});
    ASSERT_EQ(R().CurrentAttempt, 2);
    Tick();
    EXPECT_TRUE(Queued("2", 1, 310, 140));
    EXPECT_TRUE(Queued("1", 6, 280, 140));
    HoldButton(kEndeButton);
    ASSERT_TRUE(R().GameOver);
    pushLeft();  // over
}

// Every ball of the code wholly on the screen.
bool CodeInView(const ObjectTable& t, const BoardState& b, int cells) {
    for (int c = 1; c <= cells; ++c) {
        const int16_t slot = b.CodeSlot[c];
        if (t.ObjX[slot] - t.ObjHalfWidth[slot] < 0 || t.ObjX[slot] + t.ObjHalfWidth[slot] > 800) return false;
    }
    return true;
}

TEST_F(Navigator, AnEndedGameGlidesUntilItsCodeIsInViewThenLeavesTheBoardToThePlayer) {
    for (int mode = 6; mode <= 8; ++mode) {
        SCOPED_TRACE(mode);
        Board(mode);
        HoldButton(kStartButton);
        MoveTo(400, 590);
        Settle();
        ASSERT_FALSE(CodeInView(G().objects, B(), Cells())) << "the code of a new board starts off the screen";
        HoldButton(kEndeButton);
        MoveTo(400, 590);
        int ticks = 0;
        while (!CodeInView(G().objects, B(), Cells()) && ticks < 200) {
            Tick();
            ++ticks;
        }
        // About a second of gliding, however far off the code was.
        EXPECT_LE(ticks, 40);
        Settle();
        EXPECT_TRUE(CodeInView(G().objects, B(), Cells()));
        EXPECT_EQ(B().ScrollSpeed, 0);
        // Shown once, the code does not pull the board back: the player may look
        // at the early attempts again.
        MoveTo(5, 300);
        Tick(60);
        MoveTo(400, 590);
        Settle();
        EXPECT_FALSE(CodeInView(G().objects, B(), Cells()));
        EXPECT_LE(FirstCellX(), 80);
    }
}

TEST_F(Navigator, ALostModeEightGameShowsItsCodeWithoutThePlayerFindingTheEdge) {
    Board(8);
    HoldButton(kStartButton);
    MoveTo(400, 590);
    Settle();
    // Attempts 1 to 23 of one colour each, straight into the rules: none of them
    // can win under a limit of 1.
    for (int a = 1; a <= 23; ++a) {
        for (int c = 1; c <= Cells(); ++c) orbitex::PlaceColour(R(), c, 2 + (a - 1) % 10);
        ASSERT_TRUE(RateIfFull(R()).Rated);
    }
    ASSERT_EQ(R().CurrentAttempt, 24);
    // Number 21 brings attempt 21 to the left: attempt 24 in the middle of the
    // screen, the code beyond its right edge.
    MoveTo(450, 155);
    Down();
    Tick();
    Up();
    MoveTo(400, 590);
    Tick();
    ASSERT_EQ(CellX(21), 40);
    ASSERT_FALSE(CodeInView(G().objects, B(), Cells()));
    // The last attempt, all one colour, is played where it stands and loses.
    for (int c = 1; c <= Cells(); ++c) PlaceColour(c, 3);
    ASSERT_TRUE(R().GameOver);
    ASSERT_FALSE(R().GameWon);
    EXPECT_TRUE(WaveStarted("ballweg.wav"));
    MoveTo(400, 590);
    Tick(40);
    EXPECT_TRUE(CodeInView(G().objects, B(), Cells()));
    Tick();
    EXPECT_TRUE(Queued("GAME OVER", kFontLargeGold, 190, 260));
    // The code shows its colours.
    for (int c = 1; c <= Cells(); ++c) EXPECT_EQ(G().objects.ObjState[B().CodeSlot[c]], R().SecretCode[c]);
}

TEST_F(Navigator, TwoDimensionalBoardsAreLeftAlone) {
    for (int mode = 1; mode <= 5; ++mode) {
        SCOPED_TRACE(mode);
        Board(mode);
        Tick();
        const auto xs = G().objects.ObjX;
        for (const auto& p : {ScreenPoint{5, 300}, ScreenPoint{795, 300}, ScreenPoint{290, 145}}) {
            MoveTo(p);
            Down();
            Tick(3);
            Up();
            Tick();
            EXPECT_EQ(G().objects.ObjX, xs);
            EXPECT_EQ(B().ScrollSpeed, 0);
            EXPECT_FALSE(Queued("             VERSUCH-O-MAT"));
            EXPECT_FALSE(Queued("            VERSUCH KLICKEN."));
        }
    }
}

TEST_F(Navigator, ANewBoardStartsStill) {
    Board(8);
    MoveTo(5, 300);
    Tick(20);
    ASSERT_NE(B().ScrollSpeed, 0);
    // START builds the new board after the navigator has run in that tick.
    MoveTo(kStartButton);
    Down();
    Tick();
    Up();
    EXPECT_TRUE(R().GameRunning);
    EXPECT_EQ(B().ScrollSpeed, 0);
    EXPECT_EQ(FirstCellX(), 180);
    Tick();
    EXPECT_EQ(FirstCellX(), 171);
}

}  // namespace
}  // namespace orbitex::test
