// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/AttemptNavigator.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "rules/Modes.h"
#include "text/DecimalText.h"

namespace orbitex {

namespace {

// The edges only push between the heading and the palette, so reaching for a
// panel button in a screen corner does not slide the board.
constexpr int32_t kBandTop = 180;
constexpr int32_t kBandBottom = 485;
constexpr int32_t kLeftEdge = 10;
constexpr int32_t kRightEdge = 790;
// Attempt 1 may not leave more than this much room at the left, and the code
// must keep this much room before the right edge.
constexpr int32_t kLeftBound = 80;
constexpr int32_t kRightRoom = 200;

constexpr NumberLine kLines6[] = {{1, 8, 250, 30, 140, 15}};
constexpr NumberLine kLines7[] = {{1, 16, 220, 20, 140, 23}};
// 24 numbers do not fit one line: two lines of twelve, one under the other.
constexpr NumberLine kLines8[] = {{1, 12, 260, 20, 140, 23}, {13, 24, 260, 20, 150, 23}};

// Every object that belongs to the board's long row: the cells, the rating
// balls and the code. The palette stays where the hand expects it.
void ShiftBoard(ObjectTable& t, const BoardState& b, const Rules& r, int32_t dx) {
    if (dx == 0) return;
    const ModeInfo& mode = ModeOf(r.Mode);
    const int32_t cells = CellsPerAttempt(mode);
    const auto move = [&](int16_t slot) { t.ObjX[slot] = static_cast<int16_t>(t.ObjX[slot] + dx); };
    for (int32_t j = 1; j <= r.AttemptCount; ++j) {
        for (int32_t c = 1; c <= cells; ++c) move(b.CellSlot[j][c]);
        for (int32_t m = 1; m <= RatingBallsOf(mode); ++m) move(b.RatingBallSlot[j][m]);
    }
    for (int32_t c = 1; c <= cells; ++c) move(b.CodeSlot[c]);
}

// How far the code's rightmost ball reaches past the screen's right edge, by the
// rectangles of the last tick.
int32_t CodeBeyondEdge(const ObjectTable& t, const BoardState& b, const Rules& r, int32_t screenWidth) {
    const int32_t cells = CellsPerAttempt(ModeOf(r.Mode));
    int32_t right = 0;
    for (int32_t c = 1; c <= cells; ++c) {
        const int16_t slot = b.CodeSlot[c];
        right = std::max<int32_t>(right, t.ObjX[slot] + t.ObjHalfWidth[slot]);
    }
    return right - screenWidth;
}

// The attempt whose first cell stands nearest the place a chosen attempt is
// brought to: the one the player looks at.
int32_t AttemptInView(const ObjectTable& t, const BoardState& b, const Rules& r) {
    int32_t best = 1;
    int32_t nearest = INT32_MAX;
    for (int32_t j = 1; j <= r.AttemptCount; ++j) {
        const int32_t d = std::abs(t.ObjX[b.CellSlot[j][1]] - kJumpTargetX);
        if (d < nearest) {
            nearest = d;
            best = j;
        }
    }
    return best;
}

// The attempt a ViewAttempt command names.
int32_t ViewTarget(int32_t value, const ObjectTable& t, const BoardState& b, const Rules& r) {
    const int32_t last = r.AttemptCount;
    switch (value) {
        case kViewEarlier: return std::max(1, AttemptInView(t, b, r) - 1);
        case kViewLater: return std::min(last, AttemptInView(t, b, r) + 1);
        case kViewCurrent: return std::clamp<int32_t>(r.CurrentAttempt, 1, last);
        default: return std::clamp(value, 1, last);
    }
}

// How far to move the board so that attempt `a` stands where a held number
// puts it.
int32_t JumpTo(const ObjectTable& t, const BoardState& b, int32_t a) { return kJumpTargetX - t.ObjX[b.CellSlot[a][1]]; }

// The focused hole, wholly on the screen, or by how far to move the board to
// show its attempt; the margin keeps its focus mark in view too.
constexpr int32_t kFocusMargin = 4;
int32_t FocusJump(const ObjectTable& t, const BoardState& b, const Rules& r, int32_t screenWidth) {
    if (!b.FocusShown || !r.GameRunning || r.GameOver) return 0;
    const int16_t slot = b.CellSlot[r.CurrentAttempt][b.FocusHole];
    const int32_t left = t.ObjX[slot] - t.ObjHalfWidth[slot] - kFocusMargin;
    const int32_t right = t.ObjX[slot] + t.ObjHalfWidth[slot] + kFocusMargin;
    if (left >= 0 && right <= screenWidth) return 0;
    return JumpTo(t, b, r.CurrentAttempt);
}

}  // namespace

int32_t NextScrollSpeed(const ScrollInput& in) {
    int32_t speed = in.Speed;
    if (kBandTop < in.MouseY && in.MouseY < kBandBottom) {
        // A positive speed moves the board right, towards the earlier attempts.
        if (in.MouseX < kLeftEdge) speed = kMaxScrollSpeed;
        if (in.MouseX > kRightEdge) speed = -kMaxScrollSpeed;
    }
    // An ended game shows its code without the player looking for it.
    if (in.CodeBeyond > 0) speed = -kMaxScrollSpeed;
    // The bounds win over the pointer.
    if (in.FirstCellX > kLeftBound) speed = -kMaxScrollSpeed;
    if (in.FirstCodeX + kRightRoom < in.ScreenWidth) speed = kMaxScrollSpeed;
    speed = std::clamp(speed, -kMaxScrollSpeed, kMaxScrollSpeed);
    // Friction: without a new push the board glides to a stop.
    if (speed < 0) ++speed;
    if (speed > 0) --speed;
    return speed;
}

std::span<const NumberLine> NumberLinesOf(int32_t mode) {
    switch (mode) {
        case 6: return kLines6;
        case 7: return kLines7;
        case 8: return kLines8;
        default: return {};
    }
}

void AttemptNavigator(const TickInput& input, const Commands& commands, const Rules& r, BoardState& b,
                      int32_t screenWidth, const Catalogue& texts, PageOutput& out, bool headingShown) {
    if (!ModeOf(r.Mode).Is3D) return;  // a 2D board fits the screen
    ObjectTable& t = out.Objects;
    const int16_t firstCell = b.CellSlot[1][1];

    // Once a game has ended, the board glides until its code has been in view;
    // from then on it is the player's to move again.
    int32_t codeBeyond = 0;
    if (r.GameOver && !b.EndGlideDone) {
        codeBeyond = CodeBeyondEdge(t, b, r, screenWidth);
        if (codeBeyond <= 0) b.EndGlideDone = true;
        if (codeBeyond > kEndGlideRun) {
            ShiftBoard(t, b, r, kEndGlideRun - codeBeyond);
            codeBeyond = kEndGlideRun;
        }
    }
    b.ScrollSpeed = NextScrollSpeed({b.ScrollSpeed, input.MouseX, input.MouseY, t.ObjX[firstCell],
                                     t.ObjX[b.CodeSlot[1]], screenWidth, std::max(codeBeyond, 0)});
    ShiftBoard(t, b, r, b.ScrollSpeed);

    if (headingShown) {
        // TRANSLATORS: the leading blanks centre each line over the row of numbers.
        QueueText(out.Glyphs, 240, 100, Tr(texts, "             VERSUCH-O-MAT"), kFontGreen);
        QueueText(out.Glyphs, 240, 120, Tr(texts, "BITTE AUF DIE ZAHL MIT DEM GEW\xDCNSCHTEN"), kFontDarkGreen);
        QueueText(out.Glyphs, 240, 130, Tr(texts, "            VERSUCH KLICKEN."), kFontDarkGreen);
    }

    // Each line is shown and then tested before the next; a hovered number is
    // shown once more over itself, brighter. A held one brings its attempt to
    // the left edge in this very tick, whatever the speed.
    int32_t jump = 0;
    for (const NumberLine& line : NumberLinesOf(r.Mode)) {
        for (int32_t a = line.First; a <= line.Last; ++a) {
            QueueText(out.Glyphs, static_cast<int16_t>(NumberX(line, a)), line.Y, DecimalText(a).View(),
                      a == r.CurrentAttempt ? kFontGreen : kFontDarkGreen);
        }
        for (int32_t a = line.First; a <= line.Last; ++a) {
            const int32_t x = NumberX(line, a);
            if (!OverNumber(x, line.Y, line.W, input.MouseX, input.MouseY)) continue;
            QueueText(out.Glyphs, static_cast<int16_t>(x), line.Y, DecimalText(a).View(), kFontPlain);
            if (input.LeftDown) jump = JumpTo(t, b, a);
        }
    }
    ShiftBoard(t, b, r, jump);

    // The keys: an attempt asked into view (the player looks elsewhere, so the
    // focus hides), else the focused hole kept in view.
    for (const Command& c : commands) {
        if (c.Kind != CommandKind::ViewAttempt) continue;
        ShiftBoard(t, b, r, JumpTo(t, b, ViewTarget(c.Value, t, b, r)));
        b.FocusShown = false;
    }
    ShiftBoard(t, b, r, FocusJump(t, b, r, screenWidth));
}

}  // namespace orbitex
