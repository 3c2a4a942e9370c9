// SPDX-License-Identifier: GPL-3.0-or-later
// The front end may stop ticking when the quiescence watch says a tick changed
// nothing a later tick without input could change. The property, over states
// that random play reaches (every page, the menus, the dialog, held buttons,
// 3D boards scrolling and gliding, the coach, won games and the lowscore
// page, the review of a finished game): after every tick judged quiet, further ticks without input change
// nothing, neither the frame (nothing is presented, no wave starts) nor the
// state dump (the tick counter aside), and each of them is judged quiet too.
// A watch made blind to one part of the state is caught by the same play.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "GameScenario.h"
#include "shell/Quiescence.h"
#include "shell/StateDump.h"

namespace orbitex {
namespace {

using test::GameDriver;
using test::ScreenPoint;

// The state dump without its first line, the tick counter.
std::string DumpBesidesTick(const Game& g) {
    std::ostringstream out;
    WriteDump(g, out);
    const std::string dump = out.str();
    EXPECT_EQ(dump.rfind("tick ", 0), 0u);
    return dump.substr(dump.find('\n') + 1);
}

// A judge of quiet ticks: the watch, or a mutant of it.
using Judge = std::function<bool(Game&, bool hadInput)>;

struct Findings {
    int quietTicks = 0;  // ticks judged quiet, each checked
    int violations = 0;
    std::string first;   // what the first violation was
};

class RandomPlay : public GameDriver {
public:
    RandomPlay(uint32_t seed, bool lockstep, Judge judge) : rng_(seed), judge_(std::move(judge)) {
        Start();
        game->coach.Lockstep = lockstep;
        // The time of day moves on with every tick, as the real one does: a
        // board built in a later tick gets another code.
        machine->SetClock(1000);
    }

    void Play(int actions, Findings& f) {
        for (int a = 0; a < actions && !HasFailure(); ++a) {
            if (!game->shell.TimerEnabled) return;  // quit: this play is over
            Act();
            const int ticks = 1 + Pick(3);
            for (int t = 0; t < ticks; ++t) Step(f);
        }
    }

private:
    static bool HasFailure() { return ::testing::Test::HasFatalFailure(); }

    int32_t Pick(int32_t n) { return static_cast<int32_t>(rng_() % static_cast<uint32_t>(n)); }

    void Input(InputKind kind, MouseButton b = MouseButton::Left, bool ctrl = false) {
        Push(kind, b, ctrl);
        pushed_ = true;
    }
    void Move(ScreenPoint p) {
        at = p;
        Input(InputKind::Move);
    }
    void Key(orbitex::Key k, bool ctrl = false, bool alt = false) {
        InputEvent e{InputKind::KeyDown, MouseButton::Left, ctrl, static_cast<int16_t>(at.x), static_cast<int16_t>(at.y)};
        e.Key = {k, ctrl, alt};
        PushInput(*game, e);
        pushed_ = true;
    }

    // One tick, as a front end that never sleeps runs it, judged; a quiet one
    // is followed by ticks without input that must change nothing. True when
    // it was quiet.
    bool Step(Findings& f) {
        Tick1();
        if (!judge_(*game, std::exchange(pushed_, false))) return false;
        ++f.quietTicks;
        const std::string dump = DumpBesidesTick(*game);
        const int32_t presents = machine->PresentCount();
        const Surface frame = machine->LastFrame();
        for (int k = 1 + Pick(8); k > 0; --k) {
            Tick1();
            std::string what;
            if (machine->PresentCount() != presents) what = "a frame was presented";
            else if (!machine->Waves().empty()) what = "a wave started: " + machine->Waves().front().name;
            else if (machine->LastFrame().Pixels != frame.Pixels) what = "the frame changed";
            else if (DumpBesidesTick(*game) != dump) what = "the state changed";
            else if (!judge_(*game, false)) what = "a tick after it was not judged quiet";
            if (!what.empty()) {
                if (f.violations++ == 0) f.first = what + " after a quiet tick " + std::to_string(game->shell.TickCount - 1);
                return true;
            }
            ++f.quietTicks;
        }
        return true;
    }

    void Tick1() {
        machine->SetClock(machine->Clock() + 33);
        machine->Waves().clear();
        RunTick(*game);
    }

    ScreenPoint RandomPoint() { return {Pick(800), Pick(600)}; }

    // A place worth pointing at in the state the game is in.
    ScreenPoint Target() {
        static constexpr ScreenPoint kPanel[] = {
            test::kStartButton, test::kEndeButton, test::kExitButton, test::kSoundButton, test::kHelpButton,
            test::kGameButton,  test::kNoButton,   {751, 520},        {701, 569},         {97, 569},
            {197, 569},         {604, 569},        {561, 520},        {400, 160},
        };
        switch (Pick(10)) {
            case 0: return kPanel[Pick(std::size(kPanel))];
            case 1: return test::ModeEntry(1 + Pick(8));
            case 2: return test::LimitEntry(1 + Pick(4));
            case 3:  // a swatch
            case 4:
                if (game->rules.AttemptCount > 0) return SwatchOf(2 + Pick(ModeOf(game->rules.Mode).Colours));
                break;
            case 5:  // a cell of the current attempt
                if (game->rules.CurrentAttempt >= 1 && game->rules.CurrentAttempt <= game->rules.AttemptCount)
                    return CellOf(game->rules.CurrentAttempt, 1 + Pick(Cells()));
                break;
            case 6: return {Pick(2) ? 3 : 796, 200 + Pick(280)};   // the side edges: a 3D board scrolls
            case 7: return {270 + 20 * Pick(13), Pick(2) ? 144 : 154};  // the attempt numbers
            default: break;
        }
        return RandomPoint();
    }

    void Act() {
        switch (Pick(16)) {
            case 0:
            case 1:
            case 2: Move(Target()); break;
            case 3:  // a click where the pointer is
                Input(InputKind::Down);
                Input(InputKind::Click);
                Input(InputKind::Up);
                break;
            case 4:  // a click somewhere worth it
            case 5:
                Move(Target());
                Input(InputKind::Down);
                Input(InputKind::Click);
                Input(InputKind::Up);
                break;
            case 6: Input(InputKind::Down, Pick(3) ? MouseButton::Left : MouseButton::Right); break;  // held on
            case 7: Input(InputKind::Up, MouseButton::Left); Input(InputKind::Up, MouseButton::Right); break;
            case 8: Input(InputKind::Down, MouseButton::Left, true); Input(InputKind::Up); break;  // Ctrl: the sound
            case 9: {
                // R: the review of a finished game, its rows from the review's thread.
                static constexpr orbitex::Key kKeys[] = {orbitex::Key::Escape, orbitex::Key::F1, orbitex::Key::H,
                                                         orbitex::Key::F11, orbitex::Key::R, orbitex::Key::PageDown};
                Key(kKeys[Pick(std::size(kKeys))]);
                break;
            }
            case 10:  // the code, played: a won game, maybe the lowscore page
                if (game->rules.GameRunning && !game->rules.GameOver && game->panel.CurrentPage == kBoardPage &&
                    !game->panel.DialogOpen && Pick(3) == 0) {
                    const std::vector<int16_t> code = SecretCode();
                    for (size_t c = 0; c < code.size(); ++c) {
                        Move(SwatchOf(code[c]));
                        Input(InputKind::Down);
                        Step(findings_);
                        Move(CellOf(game->rules.CurrentAttempt, static_cast<int32_t>(c) + 1));
                        Step(findings_);
                        Input(InputKind::Up);
                    }
                }
                break;
            case 11:  // a sweep with the button held
                Move(Target());
                Input(InputKind::Down);
                Step(findings_);
                Move(Target());
                break;
            default:  // nothing until the game is quiet: glides end, the coach answers
                for (int t = 0; t < 200 && !Step(findings_); ++t) {
                }
                break;
        }
    }

public:
    Findings findings_;

private:
    std::mt19937 rng_;
    Judge judge_;
    bool pushed_ = false;
};

Findings PlayMany(uint32_t seeds, int actions, bool lockstep, const std::function<Judge()>& make) {
    Findings all;
    for (uint32_t seed = 1; seed <= seeds && !::testing::Test::HasFatalFailure(); ++seed) {
        RandomPlay play(seed, lockstep, make());
        play.Play(actions, play.findings_);
        all.quietTicks += play.findings_.quietTicks;
        if (play.findings_.violations > 0 && all.violations == 0) all.first = "seed " + std::to_string(seed) + ": " + play.findings_.first;
        all.violations += play.findings_.violations;
    }
    return all;
}

Judge TheWatch() {
    auto watch = std::make_shared<QuiescenceWatch>();
    return [watch](Game& g, bool hadInput) { return watch->AfterTick(g, hadInput); };
}

TEST(Quiescence, AfterEveryQuietTickTicksWithoutInputChangeNothing) {
    const Findings f = PlayMany(16, 250, true, TheWatch);
    EXPECT_EQ(f.violations, 0) << f.first;
    // The play must reach quiet ticks often enough to say something.
    EXPECT_GT(f.quietTicks, 2000);
}

TEST(Quiescence, HoldsWithTheCoachOnItsOwnThread) {
    const Findings f = PlayMany(4, 200, false, TheWatch);
    EXPECT_EQ(f.violations, 0) << f.first;
    EXPECT_GT(f.quietTicks, 300);
}

// The watch made blind to the board's movement: to the objects, and to the
// frame they draw, as a watch would be that judged a glide over. A 3D board
// glides after every new board and every push at its edges.
TEST(Quiescence, AWatchBlindToAPartOfTheStateIsCaught) {
    const auto blind = [] {
        auto watch = std::make_shared<QuiescenceWatch>();
        auto seen = std::make_shared<ObjectTable>();
        return Judge([=](Game& g, bool hadInput) {
            const ObjectTable real = g.objects;
            const Damage drawn = g.frame.Changed;
            g.objects = *seen;
            g.frame.Changed = Damage{};
            const bool quiet = watch->AfterTick(g, hadInput);
            g.objects = real;
            g.frame.Changed = drawn;
            return quiet;
        });
    };
    const Findings f = PlayMany(8, 200, true, blind);
    EXPECT_GT(f.violations, 0) << "the blind watch was never caught (" << f.quietTicks << " quiet ticks)";
}

// The plain cases by name: an idle board sleeps on its second quiet tick; a
// 3D board only once its opening glide is over; SOUND held not while the
// volume still moves, and from the tick after it stops.
TEST(Quiescence, IdleBoardGlideAndHeldButton) {
    GameDriver d;
    d.Start();
    QuiescenceWatch w;
    const auto tick = [&](bool input = false) {
        d.Tick();
        return w.AfterTick(d.G(), input);
    };
    tick();
    EXPECT_TRUE(tick());
    d.ClickAt(test::ModeEntry(8));
    EXPECT_FALSE(w.AfterTick(d.G(), true));
    d.MoveTo(test::kStartButton);
    d.Down();
    EXPECT_FALSE(tick(true));
    d.Up();
    int moving = 0;
    while (!tick() && moving < 200) ++moving;
    EXPECT_GT(moving, 5) << "the board glides into place first";
    EXPECT_EQ(d.B().ScrollSpeed, 0);
    d.MoveTo(test::kSoundButton);
    d.Down();
    EXPECT_FALSE(tick(true));
    int turning = 0;
    while (!tick() && turning < 1000) ++turning;
    EXPECT_EQ(d.G().settings.SoundVolume, 50000) << "quiet only at the top of the range";
    d.Up();
    EXPECT_FALSE(tick(true));
    d.MoveTo(test::kSoundButton);
    d.Down(MouseButton::Right);
    EXPECT_FALSE(tick(true));
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(tick()) << "the volume goes down tick by tick";
}

// The review page does not sleep while the review's thread works on its rows,
// nor before the last of them has been picked up; then it does.
TEST(Quiescence, TheReviewPageWaitsForItsRows) {
    GameDriver d;
    d.Start();
    QuiescenceWatch w;
    d.ClickAt(test::ModeEntry(7));  // a review that takes a while
    d.HoldButton(test::kStartButton);
    for (int a = 0; a < 5; ++a) d.TypeAttempt(std::vector<int16_t>(9, static_cast<int16_t>(2 + a)));
    d.HoldButton(test::kEndeButton);
    ASSERT_TRUE(d.G().finished.Kept);
    d.Press(Key::R);
    d.Tick();
    ASSERT_EQ(d.G().panel.CurrentPage, kReviewPage);
    EXPECT_FALSE(w.AfterTick(d.G(), true));
    int busy = 0;
    for (int t = 0; t < 20000 && d.G().review.Rows.Done < d.G().review.Rows.Size; ++t) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        d.Tick();
        EXPECT_FALSE(w.AfterTick(d.G(), false)) << "quiet with " << d.G().review.Rows.Done << " rows of "
                                                 << d.G().review.Rows.Size;
        ++busy;
    }
    ASSERT_EQ(d.G().review.Rows.Done, 5);
    int more = 0;
    while (!(d.Tick(), w.AfterTick(d.G(), false)) && more < 10) ++more;
    EXPECT_LT(more, 10) << "the page sleeps once every row is in";
}

}  // namespace
}  // namespace orbitex
