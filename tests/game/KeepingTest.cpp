// SPDX-License-Identifier: GPL-3.0-or-later
// The game that remembers its player, through the front ends' own driver and
// real files: the settings kept and found again, a game in progress that
// survives every way the run can end and plays on as if it never stopped, a
// refused saved game set aside, the statistics counted by two games at once,
// and the page that shows them.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "KeptRun.h"
#include "keep/SavedGameStore.h"
#include "keep/StatisticsFile.h"
#include "keep/StatisticsStore.h"
#include "ui/PanelState.h"
#include "ui/StatisticsPage.h"

namespace orbitex {
namespace {

using test::KeptFolder;
using test::KeptRun;

// Colours that rate, for the first attempts of a mode-1 game, as anything but a win.
std::vector<int16_t> Miss(const std::vector<int16_t>& code, int shift) {
    std::vector<int16_t> a(code.size());
    for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<int16_t>((code[i] - kFirstColour + shift) % 7 + kFirstColour);
    if (a == code) a[0] = static_cast<int16_t>((a[0] - kFirstColour + 1) % 7 + kFirstColour);
    return a;
}

TEST(KeptSettings, ChangedSettingsAreFoundAtTheNextStart) {
    KeptFolder folder;
    {
        KeptRun a(folder);
        a.Start();
        EXPECT_FALSE(folder.Has("settings")) << "nothing changed yet: nothing is written";
        a.Key(Key::Digit3, true);  // mode 3
        a.Key(Key::L, true);       // limit 2
        a.Key(Key::M, true);       // sound off
        for (int i = 0; i < 3; ++i) a.Key(Key::Down, true);  // 49700
        a.Key(Key::T, true);       // coach on
        a.run->SetScreen(false, 1024, 700);
        a.Tick();
        a.Quit();
    }
    KeptSettings want;
    want.Mode = 3;
    want.Limit = 2;
    want.SoundOn = false;
    want.Volume = 49700;
    want.CoachOn = true;
    want.FullScreen = false;
    want.WindowWidth = 1024;
    want.WindowHeight = 700;
    const std::vector<uint8_t> written = EncodeSettings(want);
    EXPECT_EQ(folder.Text("settings"), std::string(written.begin(), written.end()));
    KeptRun b(folder);
    b.Start();
    EXPECT_EQ(b.G().settings.GameMode, 3);
    EXPECT_EQ(b.G().settings.RepeatLimit, 2);
    EXPECT_FALSE(b.G().settings.SoundOn);
    EXPECT_EQ(b.G().settings.SoundVolume, 49700);
    EXPECT_TRUE(b.G().settings.CoachOn);
    EXPECT_EQ(b.R().Mode, 3) << "the first board is of the kept mode";
    EXPECT_EQ(b.R().BoardRepeatLimit, 2);
    EXPECT_EQ(b.G().keep.Written, want);
}

// Counts the files made in their folder under a name: each whole write is one.
class CountingCalls : public FileCalls {
public:
    std::string name;
    int renames = 0;
    int Rename(int folder, const std::string& from, const std::string& to) override {
        if (to == name) ++renames;
        return FileCalls::Rename(folder, from, to);
    }
};

TEST(KeptSettings, HoldingSoundWritesOnceWhenLetGo) {
    KeptFolder folder;
    CountingCalls calls;
    calls.name = "settings";
    KeptRun a(folder, {}, calls);
    a.Start();
    a.Mouse(InputKind::Move, 653, 520);
    a.Mouse(InputKind::Down, 653, 520, MouseButton::Right);
    a.Tick(40);
    EXPECT_EQ(a.G().settings.SoundVolume, 46000);
    EXPECT_EQ(calls.renames, 0) << "written while SOUND is held";
    a.Mouse(InputKind::Up, 653, 520, MouseButton::Right);
    a.Tick(3);
    EXPECT_EQ(calls.renames, 1);
    EXPECT_NE(folder.Text("settings").find("\nvolume 46000\n"), std::string::npos) << folder.Text("settings");
}

TEST(KeptSettings, ABrokenFileIsSaidOnceLeftAloneAndReplacedOnlyByAChange) {
    const std::string broken[] = {
        "orbitex settings 1\nmode 9\nend\n",  // a mode that does not exist
        "orbitex settings 1\nmode 2\n",       // cut short
        "a file of some other program\n",
        std::string("orbitex settings 1\nmode 2\0\n", 24),
    };
    for (const std::string& text : broken) {
        KeptFolder folder;
        folder.Put("settings", text);
        {
            KeptRun a(folder);
            ASSERT_EQ(a.machine.Reports().size(), 1u);
            EXPECT_EQ(a.machine.Reports()[0].rfind("settings: ", 0), 0u) << a.machine.Reports()[0];
            EXPECT_NE(a.machine.Reports()[0].find("the game starts with the default settings"), std::string::npos);
            a.Start();
            EXPECT_EQ(a.G().settings.GameMode, 1);
            EXPECT_EQ(a.G().settings.SoundVolume, 50000);
            a.Quit();
        }
        EXPECT_EQ(folder.Text("settings"), text) << "a run that changed nothing replaced the player's file";
        {
            KeptRun b(folder);
            b.Start();
            b.Key(Key::Digit2, true);
            b.Tick();
        }
        std::vector<uint8_t> bytes;
        std::string reason;
        KeptSettings read;
        const std::string now = folder.Text("settings");
        EXPECT_TRUE(DecodeSettings(std::vector<uint8_t>(now.begin(), now.end()), read, reason)) << reason;
        EXPECT_EQ(read.Mode, 2);
    }
}

// How a run ends.
enum class End { Yes, WindowClosed, Signal, DisplayLost, Killed };

void EndRun(KeptRun& run, End how) {
    switch (how) {
        case End::Yes: run.Quit(); break;
        case End::WindowClosed: run.run->Close(); break;
        case End::Signal: run.run->Close("SIGTERM"); break;
        case End::DisplayLost: run.run->Close("the display was lost"); break;
        case End::Killed: break;  // the run just stops, saving nothing more
    }
}

TEST(KeptGame, TwoRatedAttemptsAndABallSurviveEveryWayOfEnding) {
    for (const End how : {End::Yes, End::WindowClosed, End::Signal, End::DisplayLost, End::Killed}) {
        SCOPED_TRACE(static_cast<int>(how));
        KeptFolder folder;
        std::vector<std::string> before;
        {
            KeptRun a(folder);
            a.Start();
            a.Key(Key::N, true);
            const std::vector<int16_t> code = a.Code();
            a.PlayAttempt(Miss(code, 1));
            a.PlayAttempt(Miss(code, 2));
            a.Place(code[0]);
            ASSERT_EQ(a.R().CurrentAttempt, 3);
            before = a.BoardLines();
            EndRun(a, how);
            // A kill is a run that is gone: what it holds goes with it.
        }
        struct stat st {};
        ASSERT_EQ(::stat(folder.File("saved-game-1").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << "the saved game holds the code: the player's alone";
        KeptRun b(folder);
        b.Start();
        EXPECT_EQ(b.BoardLines(), before);
        EXPECT_TRUE(b.machine.Reports().empty()) << b.machine.Reports()[0];
        // And it plays on: the code wins it, and the win ends the kept game.
        const std::vector<int16_t> code = b.Code();
        for (size_t c = 1; c < code.size(); ++c) b.Place(code[c]);
        EXPECT_EQ(b.R().CurrentAttempt, 4) << "attempt 3 rated";
        b.PlayAttempt(code);
        EXPECT_TRUE(b.R().GameWon);
        b.Tick();
        EXPECT_FALSE(folder.Has("saved-game-1")) << "a won game is not kept";
    }
}

// Fails the n-th of every file call from the moment it is armed, with EIO.
class FailingCalls : public FileCalls {
public:
    int armed = 0;  // 0: nothing fails; n: the n-th call from now fails
    int seen = 0;
    bool failed = false;
    bool Fail() {
        if (armed == 0 || ++seen != armed) return false;
        failed = true;
        errno = EIO;
        return true;
    }
    int OpenTemporary(int folder, std::string& name) override { return Fail() ? -1 : FileCalls::OpenTemporary(folder, name); }
    int Open(int folder, const std::string& name, int flags, mode_t mode) override {
        return Fail() ? -1 : FileCalls::Open(folder, name, flags, mode);
    }
    ssize_t Write(int fd, const uint8_t* data, size_t size) override { return Fail() ? -1 : FileCalls::Write(fd, data, size); }
    int Chmod(int fd, mode_t mode) override { return Fail() ? -1 : FileCalls::Chmod(fd, mode); }
    int Sync(int fd) override { return Fail() ? -1 : FileCalls::Sync(fd); }
    int Close(int fd) override {
        const bool fail = Fail();
        FileCalls::Close(fd);
        return fail ? -1 : 0;
    }
    int Rename(int folder, const std::string& from, const std::string& to) override {
        return Fail() ? -1 : FileCalls::Rename(folder, from, to);
    }
    int Unlink(int folder, const std::string& name) override { return Fail() ? -1 : FileCalls::Unlink(folder, name); }
    int Lock(int fd, int operation) override { return Fail() ? -1 : FileCalls::Lock(fd, operation); }
};

TEST(KeptGame, EveryCallOfTheLastSaveFailingInTurnLosesNothingButThatSave) {
    for (const End how : {End::Yes, End::WindowClosed, End::Signal}) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE("way " + std::to_string(static_cast<int>(how)) + ", call " + std::to_string(n));
            KeptFolder folder;
            FailingCalls calls;
            std::vector<std::string> before;
            size_t reports = 0;
            {
                KeptRun a(folder, {}, calls);
                a.Start();
                a.Key(Key::N, true);
                const std::vector<int16_t> code = a.Code();
                a.PlayAttempt(Miss(code, 1));
                a.PlayAttempt(Miss(code, 3));
                before = a.BoardLines();
                calls.armed = n;
                EndRun(a, how);
                reports = a.machine.Reports().size();
            }
            if (!calls.failed) break;  // past the last call of the save
            EXPECT_LE(reports, 1u) << "a failed save is said in one line";
            // Never a temporary file left, nor any other (but the hold's own
            // file, where the call that removes it failed: it holds nothing).
            std::vector<std::string> names = folder.Names();
            std::erase(names, "saved-game-1.hold");
            EXPECT_EQ(names, (std::vector<std::string>{"groar.dat", "res", "saved-game-1"}));
            KeptRun b(folder);
            b.Start();
            EXPECT_EQ(b.BoardLines(), before) << "the save of the last move stands";
        }
    }
}

TEST(KeptGame, ARefusedGameIsSetAsideWithOneLineAndTheRunStartsFresh) {
    std::string good;
    {
        KeptFolder folder;
        KeptRun a(folder);
        a.Start();
        a.Key(Key::N, true);
        a.PlayAttempt(Miss(a.Code(), 1));
        a.run->Close();
        good = folder.Text("saved-game-1");
    }
    // A rating the code does not give, a code out of range, a mode that does
    // not exist, a hand-edited line, cut short, not text at all.
    const auto edited = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    const size_t gold = good.find(" gold ");
    const std::string cases[] = {
        edited(good.substr(gold, 8), " gold 9 "),
        edited("\ncode ", "\ncode 99 "),
        edited("\nmode 1\n", "\nmode 9\n"),
        edited("\ncoached no\n", "\ncoached maybe\n"),
        good.substr(0, good.size() / 2),
        std::string("\x89PNG\r\n\x1a\n", 8),
    };
    for (const std::string& text : cases) {
        KeptFolder folder;
        folder.Put("saved-game-1", text);
        const std::string table = folder.Text("groar.dat");
        KeptRun b(folder);
        b.Start();
        ASSERT_EQ(b.machine.Reports().size(), 1u);
        const std::string& said = b.machine.Reports()[0];
        EXPECT_EQ(said.rfind("saved-game-1: refused: ", 0), 0u) << said;
        EXPECT_NE(said.find("set aside as saved-game-1.refused-1"), std::string::npos) << said;
        EXPECT_EQ(folder.Text("saved-game-1.refused-1"), text) << "set aside as it was, never removed";
        EXPECT_FALSE(b.R().GameRunning) << "a fresh idle board";
        EXPECT_EQ(folder.Text("groar.dat"), table);
    }
}

TEST(KeptGame, AGameReplacedOrGivenUpGoesAndCountsAsGivenUp) {
    KeptFolder folder;
    KeptRun a(folder);
    a.Start();
    a.Key(Key::N, true);
    EXPECT_TRUE(folder.Has("saved-game-1")) << "kept from START on";
    a.Key(Key::N, true);  // replaced before a ball was placed: not a game played
    a.Place(a.Code()[0]);
    a.Key(Key::N, true);  // replaced after a ball: given up
    a.PlayAttempt(Miss(a.Code(), 1));
    a.Key(Key::E, true);  // ENDE
    a.Tick();
    EXPECT_FALSE(folder.Has("saved-game-1"));
    const ModeStatistics& row = a.G().keep.Shown.Rows[size_t(StatisticsRow(1, 1))];
    EXPECT_EQ(row.GivenUp, 2);
    EXPECT_EQ(Played(row), 2);
    EXPECT_EQ(a.G().keep.Shown.Recent[0].Attempts, 1) << "given up after one rated attempt";
    EXPECT_EQ(a.G().keep.Shown.Recent[1].Attempts, 0);
}

// The straight game and the same game quit and resumed after every rating
// rate alike and end alike: on a 2D and on a slid 3D board.
TEST(KeptGame, AGameResumedAfterEveryRatingPlaysAsOneNeverStopped) {
    for (const int mode : {1, 6}) {
        SCOPED_TRACE(mode);
        const auto play = [&](bool resume, std::vector<std::string>& ratings) {
            KeptFolder folder;
            auto run = std::make_unique<KeptRun>(folder);
            run->Start();
            if (mode != 1) run->Key(DigitRowKey(mode), true);
            run->Key(Key::N, true);
            // Slide a 3D board a little, as a player looking back would.
            if (mode == 6) run->Key(Key::Home);
            const std::vector<int16_t> code = run->Code();
            for (int j = 1; j <= 5; ++j) {
                run->PlayAttempt(j < 5 ? Miss(code, j) : code);
                const Rules& r = run->R();
                ratings.push_back(std::to_string(r.GoldCount[j]) + " " + std::to_string(r.SilverCount[j]) + " " +
                                  std::to_string(r.BronzeCount[j]));
                if (resume && !r.GameOver) {
                    run->Quit();
                    run = std::make_unique<KeptRun>(folder);
                    run->Start();
                }
            }
            run->Tick(5);
            std::vector<std::string> lines = run->BoardLines();
            for (const std::string& o : run->ObjectLines()) lines.push_back(o);
            return lines;
        };
        std::vector<std::string> straight, resumed;
        const std::vector<std::string> end = play(false, straight);
        const std::vector<std::string> again = play(true, resumed);
        ASSERT_EQ(again.size(), end.size());
        for (size_t i = 0; i < end.size(); ++i) EXPECT_EQ(again[i], end[i]);
        EXPECT_EQ(resumed, straight);
        EXPECT_EQ(straight.size(), 5u);
    }
}

// Two games on one folder, each with a slot of its own, ending in either
// order: both count, and the figures are the same whichever ended first.
TEST(KeptStatistics, TwoGamesAtOnceBothCountInEitherOrder) {
    Statistics figures[2];
    for (const bool winnerFirst : {true, false}) {
        KeptFolder folder;
        KeptRun winner(folder), loser(folder);
        winner.Start();
        loser.Start();
        winner.Key(Key::N, true);
        loser.Key(Key::N, true);
        EXPECT_TRUE(folder.Has("saved-game-1") && folder.Has("saved-game-2")) << "a slot each";
        const auto win = [&] { winner.PlayAttempt(winner.Code()); };
        const auto lose = [&] {
            for (int j = 0; j < 8; ++j) loser.PlayAttempt(Miss(loser.Code(), 1 + j % 6));
        };
        if (winnerFirst) {
            win();
            lose();
        } else {
            lose();
            win();
        }
        winner.Tick();
        loser.Tick();
        EXPECT_TRUE(winner.R().GameWon);
        EXPECT_TRUE(loser.R().GameOver && !loser.R().GameWon);
        const std::string text = folder.Text("statistics");
        Statistics read;
        std::string reason;
        ASSERT_TRUE(DecodeStatistics(std::vector<uint8_t>(text.begin(), text.end()), read, reason)) << reason;
        ASSERT_EQ(read.Recent.size(), 2u);
        figures[winnerFirst ? 0 : 1] = read;
        EXPECT_FALSE(folder.Has("saved-game-1") || folder.Has("saved-game-2")) << "ended games are not kept";
    }
    const ModeStatistics& a = figures[0].Rows[size_t(StatisticsRow(1, 1))];
    const ModeStatistics& b = figures[1].Rows[size_t(StatisticsRow(1, 1))];
    EXPECT_EQ(a.Wins, b.Wins);
    EXPECT_EQ(a.Lost, 1);
    EXPECT_EQ(b.Lost, 1);
    EXPECT_EQ(WonAlone(a), 1);
    EXPECT_EQ(a.LongestStreak, 1);
    EXPECT_EQ(a.Streak, 0) << "the loss came last";
    EXPECT_EQ(b.Streak, 1) << "the win came last";
}

// The page's figures against a played sequence: a win in 2, a coached win in
// 3, a loss, a game given up, a win in 1.
TEST(KeptStatistics, ThePageShowsWhatWasPlayed) {
    KeptFolder folder;
    KeptRun a(folder);
    a.Start();
    const auto win = [&](int misses) {
        a.Key(Key::N, true);
        for (int j = 1; j <= misses; ++j) a.PlayAttempt(Miss(a.Code(), j));
        a.PlayAttempt(a.Code());
        a.Tick();
        if (a.G().panel.CurrentPage == kLowscorePage) a.Key(Key::Return);  // the name, "-"
    };
    win(1);
    a.Key(Key::T, true);  // the coach on: its win counts apart
    win(2);
    a.Key(Key::T, true);
    a.Key(Key::N, true);
    for (int j = 0; j < 8; ++j) a.PlayAttempt(Miss(a.Code(), 1 + j % 6));
    a.Key(Key::N, true);
    a.PlayAttempt(Miss(a.Code(), 2));
    a.Key(Key::E, true);
    win(0);
    a.Key(Key::F7);
    a.Tick();
    ASSERT_EQ(a.G().panel.CurrentPage, kStatisticsPage);
    const TextLog& log = a.G().glyphs.Log;
    const auto shown = [&](std::string_view text, int16_t y) {
        for (int32_t i = 0; i < log.CallCount; ++i) {
            const TextCall& c = log.Calls[size_t(i)];
            // The figures end in column 30 of the left column.
            if (log.TextOf(c) == text && c.Y == y && c.X == 10 + 8 * (30 - static_cast<int>(text.size()))) return true;
        }
        return false;
    };
    EXPECT_TRUE(shown("5", 214)) << "played";
    EXPECT_TRUE(shown("2", 224)) << "won without the coach";
    EXPECT_TRUE(shown("1", 234)) << "won with the coach";
    EXPECT_TRUE(shown("1", 244)) << "lost";
    EXPECT_TRUE(shown("1", 254)) << "given up";
    EXPECT_TRUE(shown("1", 264)) << "the fewest attempts";
    EXPECT_TRUE(shown("1,50", 274)) << "the mean of 2 and 1";
    EXPECT_TRUE(shown("1", 284)) << "the streak since the game given up";
    EXPECT_TRUE(shown("2", 294)) << "the longest streak";
    // The chart: the game just won, in 1, is the gold bar; every part of
    // every bar stands in the chart's slots.
    int gold = 0, bars = 0;
    for (int16_t s = kChartFirstSlot; s <= kChartLastSlot; ++s) {
        if (a.G().objects.ObjUsed[s] <= 0) continue;
        const int16_t piece = a.G().objects.ObjPiece[s];
        if (piece >= sheets::BarPiece(2, 0) && piece <= sheets::BarPiece(2, sheets::kBarParts - 1)) ++gold;
        if (piece >= sheets::kFirstBarPiece) ++bars;
    }
    EXPECT_GT(gold, 1) << "the bar of the win in 1, and the legend's swatch";
    EXPECT_GT(bars, gold);
    // Another page takes the chart away.
    a.Key(Key::F2);
    a.Tick();
    for (int16_t s = kChartFirstSlot; s <= kChartLastSlot; ++s) EXPECT_EQ(a.G().objects.ObjUsed[s], 0) << s;
}

TEST(KeptStatistics, AClickOnTheWinnersShowsThePageButNotWhileANameIsTyped) {
    KeptFolder folder;
    KeptRun a(folder);
    a.Start();
    a.Mouse(InputKind::Move, 700, 100);
    a.Mouse(InputKind::Down, 700, 100);
    a.Mouse(InputKind::Click, 700, 100);
    a.Mouse(InputKind::Up, 700, 100);
    a.Tick(2);
    EXPECT_EQ(a.G().panel.CurrentPage, kStatisticsPage);
    a.Key(Key::N, true);
    a.PlayAttempt(a.Code());
    a.Tick();
    ASSERT_EQ(a.G().panel.CurrentPage, kLowscorePage);
    a.Mouse(InputKind::Down, 700, 100);
    a.Mouse(InputKind::Click, 700, 100);
    a.Mouse(InputKind::Up, 700, 100);
    a.Tick(2);
    EXPECT_EQ(a.G().panel.CurrentPage, kLowscorePage);
}

// A store that fails is said, shown on every page, retried at quit, and
// said again with what is lost when the retry fails too.
TEST(KeptStatistics, AFailedStoreIsShownAndTriedAgainAtQuit) {
    KeptFolder folder;
    folder.Put("statistics", "");  // unreadable as statistics: never written over
    KeptRun a(folder);
    ASSERT_EQ(a.machine.Reports().size(), 0u);
    a.Start();
    ASSERT_EQ(a.machine.Reports().size(), 1u) << "the broken file, at the start";
    a.Key(Key::N, true);
    a.PlayAttempt(a.Code());
    a.Tick();
    ASSERT_EQ(a.machine.Reports().size(), 2u);
    EXPECT_NE(a.machine.Reports()[1].find("kept to be stored"), std::string::npos) << a.machine.Reports()[1];
    EXPECT_TRUE(a.G().keep.Stats.SaveFailed);
    bool notice = false;
    const TextLog& log = a.G().glyphs.Log;
    for (int32_t i = 0; i < log.CallCount; ++i) notice |= log.TextOf(log.Calls[size_t(i)]) == "STATISTIK NICHT GESPEICHERT";
    EXPECT_TRUE(notice);
    EXPECT_TRUE(folder.Has("saved-game-1")) << "the won game stays kept while it is not counted";
    a.Key(Key::Return);  // the name
    a.Quit();
    EXPECT_TRUE(a.run->StatisticsLost());
    EXPECT_NE(a.machine.Reports().back().find("lost to the statistics: 1 game"), std::string::npos) << a.machine.Reports().back();
    EXPECT_EQ(folder.Text("statistics"), "");
}

}  // namespace
}  // namespace orbitex
