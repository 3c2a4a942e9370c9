// SPDX-License-Identifier: GPL-3.0-or-later
// Where games in progress are kept when several windows play on one folder:
// each window holds a slot of its own, a saved game is resumed by one window
// only and by the next start after its window ended however it ended, and a
// refused file is set aside, never removed.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "KeptFixtures.h"
#include "MemoryMachine.h"
#include "keep/SavedGameStore.h"

namespace orbitex {
namespace {

using test::MemoryDisk;
using test::MemoryMachine;
using test::PlayedGame;

// A window: its machine (a run on the disk) and what it claimed at its start.
struct Window {
    explicit Window(MemoryDisk& disk) : machine(disk), claim(ClaimSavedGame(machine)) {}
    // The error text is reported here, and the result still goes back so that a caller can stop
    // with ASSERT_TRUE.
    bool Save(const SavedGame& g) {
        std::string error;
        const bool ok = SaveGame(claim.Slot, g, machine, error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    // Members are initialised in declaration order, and the claim is made through the machine, so
    // machine has to stay declared before claim. A window that goes away takes its machine, and
    // with it the hold, along.
    MemoryMachine machine;
    ClaimedGame claim;
};

TEST(SavedGameStore, AFirstStartHoldsTheFirstSlotAndFindsNoGame) {
    MemoryDisk disk;
    Window w(disk);
    EXPECT_EQ(w.claim.Slot, 1);
    EXPECT_FALSE(w.claim.Found);
    EXPECT_TRUE(w.claim.Notes.empty());
    EXPECT_TRUE(w.machine.Holds("saved-game-1"));
    EXPECT_EQ(disk.holds.size(), 1u) << "no other slot stays held";
    EXPECT_TRUE(disk.files.empty()) << "claiming writes nothing";
}

TEST(SavedGameStore, AGameSavedIsPrivateAndResumedByTheNextStartAfterItsWindowEnded) {
    MemoryDisk disk;
    const SavedGame game = PlayedGame(3, 2, 11, 2, 1);
    {
        Window a(disk);
        ASSERT_TRUE(a.Save(game));
        EXPECT_TRUE(disk.files.at("saved-game-1").privateMode);
        // Release hands the slot back while the machine is still alive and sets the window's own
        // number to 0, the value that stands for no slot; a save with that number is refused.
        ReleaseSavedGame(a.claim.Slot, a.machine);
        EXPECT_EQ(a.claim.Slot, 0);
    }
    Window b(disk);
    EXPECT_EQ(b.claim.Slot, 1);
    ASSERT_TRUE(b.claim.Found);
    EXPECT_EQ(b.claim.Game.Id, game.Id);
    EXPECT_TRUE(test::SameRules(b.claim.Game.rules, game.rules));
}

// The window's end is a crash here: nothing is released by the game, the
// system lets the hold go with the run.
TEST(SavedGameStore, AGameOfACrashedWindowIsResumedAsItsLastSaveLeftIt) {
    MemoryDisk disk;
    SavedGame game = PlayedGame(8, 3, 12, 1, 0);
    // Held by pointer so that the window can be ended in mid-test with reset(). The disk is
    // declared first and outlives it, which is what carries the file over to the next window.
    auto a = std::make_unique<Window>(disk);
    ASSERT_TRUE(a->Save(game));
    game = PlayedGame(8, 3, 12, 2, 5);
    ASSERT_TRUE(a->Save(game));
    a.reset();
    Window b(disk);
    ASSERT_TRUE(b.claim.Found);
    EXPECT_TRUE(test::SameRules(b.claim.Game.rules, game.rules));
}

TEST(SavedGameStore, TwoWindowsNeverResumeOneGame) {
    MemoryDisk disk;
    const SavedGame left = PlayedGame(1, 1, 21, 2, 0, 0xaaaa);
    {
        // This window ends by leaving the block, without ReleaseSavedGame; had its hold outlived
        // it, slot 1 would be taken and the next window could not resume the game.
        Window earlier(disk);
        ASSERT_TRUE(earlier.Save(left));
    }
    // Two windows started on the folder one after the other while the first
    // plays: only the first gets the game; the second a slot of its own.
    Window a(disk);
    Window b(disk);
    ASSERT_TRUE(a.claim.Found);
    EXPECT_EQ(a.claim.Game.Id, 0xaaaau);
    EXPECT_EQ(a.claim.Slot, 1);
    EXPECT_FALSE(b.claim.Found);
    EXPECT_EQ(b.claim.Slot, 2);
    EXPECT_FALSE(b.machine.Holds("saved-game-1"));

    // Each saves its own game in its own slot; a third window started now
    // finds both held and resumes neither.
    const SavedGame other = PlayedGame(2, 1, 22, 1, 0, 0xbbbb);
    ASSERT_TRUE(a.Save(PlayedGame(1, 1, 21, 3, 0, 0xaaaa)));
    ASSERT_TRUE(b.Save(other));
    {
        Window c(disk);
        EXPECT_FALSE(c.claim.Found);
        EXPECT_EQ(c.claim.Slot, 3);
    }
    // After both end, the next two starts resume one game each.
    ReleaseSavedGame(a.claim.Slot, a.machine);
    ReleaseSavedGame(b.claim.Slot, b.machine);
    Window d(disk);
    Window e(disk);
    ASSERT_TRUE(d.claim.Found);
    ASSERT_TRUE(e.claim.Found);
    EXPECT_EQ(d.claim.Game.Id, 0xaaaau);
    // The last save in slot 1 was made with 3 as the fourth argument of PlayedGame, and the
    // current attempt is one past it, 4. The game the earlier window left had 2 there, so a stale
    // file would show here.
    EXPECT_EQ(d.claim.Game.rules.CurrentAttempt, 4);
    EXPECT_EQ(e.claim.Game.Id, 0xbbbbu);
}

TEST(SavedGameStore, AStartTakesTheFirstFreeSlotThatKeepsAGameOverAnEmptyOne) {
    MemoryDisk disk;
    disk.Put("saved-game-3", test::TextOf(EncodeSavedGame(PlayedGame(4, 1, 5, 1, 0, 0x33))));
    Window w(disk);
    EXPECT_EQ(w.claim.Slot, 3);
    ASSERT_TRUE(w.claim.Found);
    EXPECT_EQ(w.claim.Game.Id, 0x33u);
    EXPECT_EQ(disk.holds.size(), 1u) << "the empty slots looked at are let go";
}

TEST(SavedGameStore, AnEndedGameIsClearedAndTheSlotStaysTheWindows) {
    MemoryDisk disk;
    Window w(disk);
    ASSERT_TRUE(w.Save(PlayedGame(1, 1, 1, 1, 0)));
    std::string error;
    ASSERT_TRUE(ClearSavedGame(w.claim.Slot, w.machine, error)) << error;
    EXPECT_FALSE(disk.Has("saved-game-1"));
    EXPECT_TRUE(ClearSavedGame(w.claim.Slot, w.machine, error)) << "a cleared slot is cleared already";
    EXPECT_TRUE(w.machine.Holds("saved-game-1"));

    // The hook sees the name of each call and its path, and returning true makes that call fail
    // with an input/output error. Only remove fails here, so the save that follows still succeeds
    // and leaves a file to clear.
    w.machine.fail = [](const std::string& call, const std::string&) { return call == "remove"; };
    ASSERT_TRUE(w.Save(PlayedGame(1, 1, 2, 1, 0)));
    EXPECT_FALSE(ClearSavedGame(w.claim.Slot, w.machine, error));
    EXPECT_EQ(error, "saved-game-1: cannot remove the ended game: Input/output error");
}

TEST(SavedGameStore, ARefusedFileIsSetAsideWithOneLineAndItsSlotUsed) {
    MemoryDisk disk;
    const std::string broken =
        test::Edited(test::TextOf(EncodeSavedGame(PlayedGame(1, 1, 7, 1, 0))), "mode 1", "mode 9");
    // The file is good but for its mode, 9 where 1..8 are allowed. The name refused-1 is taken
    // already, which pushes the set-aside file on to refused-2.
    disk.Put("saved-game-1", broken);
    disk.Put("saved-game-1.refused-1", "an older one");
    Window w(disk);
    EXPECT_EQ(w.claim.Slot, 1);
    EXPECT_FALSE(w.claim.Found);
    ASSERT_EQ(w.claim.Notes.size(), 1u);
    EXPECT_EQ(w.claim.Notes[0],
              "saved-game-1: refused: line 5: no such mode: the modes are 1..8; set aside as saved-game-1.refused-2");
    EXPECT_FALSE(disk.Has("saved-game-1"));
    EXPECT_EQ(disk.Text("saved-game-1.refused-2"), broken) << "set aside whole, never removed";
    EXPECT_EQ(disk.Text("saved-game-1.refused-1"), "an older one");
}

TEST(SavedGameStore, AFileThatCannotBeReadOrSetAsideIsPassedByAndLeftAlone) {
    MemoryDisk disk;
    // What cannot be read might still be a game, so slot 1 is not used at all, unlike a slot whose
    // refused file has been moved out of the way.
    disk.unreadable["saved-game-1"] = "not a regular file";
    disk.Put("saved-game-2", "garbage");
    // Every set-aside name of slot 2 is taken, from 1 to the limit of 20, so its refused file has
    // nowhere to go. Using the slot anyway would put the next save over that file.
    for (int n = 1; n <= kSetAsideNames; ++n) disk.Put(SetAsideName(2, n), "old");
    disk.Put("saved-game-3", "garbage too");
    Window w(disk);
    EXPECT_EQ(w.claim.Slot, 3) << "slot 3, its refused file set aside, is the first free one";
    EXPECT_FALSE(w.claim.Found);
    ASSERT_EQ(w.claim.Notes.size(), 3u);
    EXPECT_EQ(w.claim.Notes[0], "saved-game-1: cannot read it: not a regular file; its slot is passed by");
    EXPECT_EQ(w.claim.Notes[1],
              "saved-game-2: refused: not a saved-game file of this game; not set aside, as 20 refused files are "
              "beside it already");
    EXPECT_EQ(w.claim.Notes[2],
              "saved-game-3: refused: not a saved-game file of this game; set aside as saved-game-3.refused-1");
    EXPECT_EQ(disk.Text("saved-game-2"), "garbage") << "left where it is";
    EXPECT_EQ(disk.Text("saved-game-3.refused-1"), "garbage too");
    EXPECT_EQ(disk.holds.size(), 1u);
}

TEST(SavedGameStore, WhenEverySlotIsHeldOrNoneCanBeTheWindowKeepsNoGameAndSaysSo) {
    MemoryDisk disk;
    std::vector<std::unique_ptr<Window>> windows;
    // The disk has no games, so each window takes the lowest free slot: 1, 2 and so on up to 8.
    // The vector keeps them all alive, and their holds with them, while the ninth looks for a
    // slot.
    for (int i = 0; i < kSavedGameSlots; ++i) windows.push_back(std::make_unique<Window>(disk));
    EXPECT_EQ(windows.back()->claim.Slot, kSavedGameSlots);
    Window ninth(disk);
    EXPECT_EQ(ninth.claim.Slot, 0);
    ASSERT_EQ(ninth.claim.Notes.size(), 1u);
    EXPECT_EQ(ninth.claim.Notes[0],
              "all 8 slots for a game in progress are held by other windows; the games of this window are not kept");
    std::string error;
    EXPECT_FALSE(SaveGame(ninth.claim.Slot, PlayedGame(1, 1, 1, 1, 0), ninth.machine, error));
    EXPECT_EQ(error, "this window keeps no game in progress");

    MemoryDisk other;
    MemoryMachine failing(other);
    failing.fail = [](const std::string& call, const std::string&) { return call == "hold"; };
    const ClaimedGame claim = ClaimSavedGame(failing);
    EXPECT_EQ(claim.Slot, 0);
    ASSERT_EQ(claim.Notes.size(), 1u) << "the folder's fault is said once";
    EXPECT_EQ(claim.Notes[0],
              "saved-game-1: cannot hold it: Input/output error; the games of this window are not kept");

    // A slot held already before the fault: the window keeps its games there.
    MemoryDisk third;
    MemoryMachine partly(third);
    // Slot 1 is held and empty when the search for a saved game goes on and meets the fault at
    // slot 2. The empty slot is kept as the fallback, so the note lacks the words that games are
    // not kept.
    partly.fail = [](const std::string& call, const std::string& path) {
        return call == "hold" && path == "saved-game-2";
    };
    const ClaimedGame held = ClaimSavedGame(partly);
    EXPECT_EQ(held.Slot, 1);
    ASSERT_EQ(held.Notes.size(), 1u);
    EXPECT_EQ(held.Notes[0], "saved-game-2: cannot hold it: Input/output error");
}

TEST(SavedGameStore, AFailedSaveLeavesTheLastSaveAndSaysWhy) {
    MemoryDisk disk;
    Window w(disk);
    const SavedGame first = PlayedGame(5, 2, 3, 1, 0);
    ASSERT_TRUE(w.Save(first));
    const std::string kept = disk.Text("saved-game-1");
    // The fault comes at the replace, where the new text would take the place of the old, so the
    // comparison with kept checks that the earlier save is still whole.
    w.machine.fail = [](const std::string& call, const std::string&) { return call == "replace"; };
    std::string error;
    EXPECT_FALSE(SaveGame(w.claim.Slot, PlayedGame(5, 2, 3, 2, 0), w.machine, error));
    EXPECT_EQ(error, "saved-game-1: cannot write the game in progress: Input/output error");
    EXPECT_EQ(disk.Text("saved-game-1"), kept);
}

// A machine that keeps no files for the player (the interface's defaults).
TEST(SavedGameStore, AFrontEndThatKeepsNoFilesKeepsNoGame) {
    struct Bare : test::MemoryMachine {
        using MemoryMachine::MemoryMachine;
        // The qualified call goes past MemoryMachine to the default in Machine, which refuses.
        // Nothing else is overridden, so the refusal to hold is alone enough to leave the window
        // without a slot.
        FileOutcome HoldFile(const std::string& path, std::string& error) override {
            return Machine::HoldFile(path, error);
        }
    };
    MemoryDisk disk;
    Bare bare(disk);
    const ClaimedGame claim = ClaimSavedGame(bare);
    EXPECT_EQ(claim.Slot, 0);
    ASSERT_EQ(claim.Notes.size(), 1u);
    EXPECT_EQ(claim.Notes[0],
              "saved-game-1: cannot hold it: this front end keeps no files for the player; the games of this window "
              "are not kept");
}

}  // namespace
}  // namespace orbitex
