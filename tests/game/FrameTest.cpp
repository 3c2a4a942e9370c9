// SPDX-License-Identifier: GPL-3.0-or-later
// Every frame of whole games, as the headless front end holds it after each
// tick, equals the frame drawn from scratch by the per-pixel rule from that
// tick's objects and glyphs: the run copies, the clear left out under the
// background and the frames not drawn again because nothing changed never show.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameScenario.h"
#include "scene/SceneRenderer.h"
#include "text/GlyphDrawing.h"
#include "text/GlyphQueue.h"

namespace orbitex {
namespace {

// The same picture without its runs, so every copy of it goes pixel by pixel.
Surface Unprepared(const Surface& s) {
    Surface u;
    u.Width = s.Width;
    u.Height = s.Height;
    u.Pixels = s.Pixels;
    u.ColourKey = s.ColourKey;
    return u;
}

class Frames : public test::GameScenario {
protected:
    void SetUp() override {
        GameScenario::SetUp();
        if (IsSkipped()) return;
        reference = std::make_unique<Reference>();
        for (size_t k = 0; k < G().images.Entry.size(); ++k)
            for (size_t n = 0; n < G().images.Entry[k].size(); ++n)
                reference->images.Entry[k][n] = Unprepared(G().images.Entry[k][n]);
        for (size_t f = 0; f < G().fonts.Picture.size(); ++f) reference->fonts.Picture[f] = Unprepared(G().fonts.Picture[f]);
        reference->frame.Resize(800, 600);
    }

    // One tick, then the frame shown must be the one drawn from scratch.
    void CheckedTick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            Tick();
            ++ticks;
            Surface& ref = reference->frame;
            ref.Fill(0);
            DrawScene(G().objects, reference->images, ref);
            DrawGlyphs(G().glyphs, reference->fonts, ref);
            ASSERT_EQ(machine->LastFrame().Pixels, ref.Pixels) << "tick " << G().shell.TickCount;
            ASSERT_EQ(G().backBuffer.Pixels, ref.Pixels) << "tick " << G().shell.TickCount;
        }
    }
    void Hold(test::ScreenPoint p, int ticks = 1) {
        MoveTo(p);
        Down();
        CheckedTick(ticks);
        Up();
        CheckedTick();
    }
    void Click(test::ScreenPoint p) {
        MoveTo(p);
        Down();
        Push(InputKind::Click);
        Up();
        CheckedTick();
    }
    // Drags each colour onto the cells of the current attempt, in turn.
    void FillAttempt(int32_t colours) {
        for (int32_t c = 1; c <= Cells(); ++c) {
            MoveTo(SwatchOf(2 + (c + R().CurrentAttempt) % colours));
            Down();
            CheckedTick();
            MoveTo(CellOf(R().CurrentAttempt, c));
            CheckedTick();
            Up();
            CheckedTick();
        }
    }

    struct Reference {
        Images images;
        Fonts fonts;
        Surface frame;
    };
    std::unique_ptr<Reference> reference;
    int ticks = 0;
};

TEST_F(Frames, EveryFrameOfAGameInEveryModeIsDrawnAsByThePerPixelRule) {
    for (int mode = 1; mode <= kModeCount; ++mode) {
        SCOPED_TRACE(mode);
        Click(test::ModeEntry(mode));
        Hold(test::kStartButton);
        EXPECT_EQ(R().Mode, mode);
        const int32_t colours = ModeOf(mode).Colours;
        for (int attempt = 0; attempt < 3 && !R().GameOver; ++attempt) FillAttempt(colours);
        // The pointer wandering over the board and the panel, idle ticks between.
        for (const test::ScreenPoint p : {test::ScreenPoint{400, 300}, test::kEndeButton, test::ScreenPoint{10, 590},
                                          test::kSoundButton, test::ScreenPoint{799, 0}}) {
            MoveTo(p);
            CheckedTick(2);
        }
        // The exit dialog over the board, refused; then the game given up.
        Hold(test::kExitButton);
        Hold(test::kNoButton);
        Hold(test::kEndeButton);
        CheckedTick(3);
        Hold(test::kHelpButton);
        CheckedTick(2);
        Hold(test::kGameButton);
    }
    EXPECT_GT(ticks, 100);
}

TEST_F(Frames, AnUnchangedBoardIsNeitherDrawnNorPresentedAgain) {
    Hold(test::kStartButton);
    MoveTo(400, 300);
    CheckedTick(2);
    const int32_t presented = machine->PresentCount();
    MoveTo(401, 301);  // over nothing that reacts
    CheckedTick(5);
    EXPECT_EQ(machine->PresentCount(), presented);
    MoveTo(test::kStartButton);  // hovering START changes its picture
    CheckedTick();
    EXPECT_EQ(machine->PresentCount(), presented + 1);
}

}  // namespace
}  // namespace orbitex
