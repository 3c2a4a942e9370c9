// SPDX-License-Identifier: GPL-3.0-or-later
#include "keep/SavedGameStore.h"

#include <cassert>

#include "machine/Machine.h"

namespace orbitex {

namespace {

// Finds a window its slot for a game in progress, and writes, clears and releases that slot.
// ClaimSavedGame holds the slots' files one after another and has Look read each held one; a file
// that cannot be decoded goes to SetAside, which renames it so that the slot can be used again.
// The slot number it returns is then passed to SaveGame, ClearSavedGame and ReleaseSavedGame, with
// 0 meaning that the window has none. Faults are gathered as notes or an error text and do not
// stop the program.
enum class SlotFile { Empty, Game, Skipped };

// Sets the refused file of `slot` aside under the first free name.
SlotFile SetAside(int32_t slot, const std::string& why, Machine& machine, std::vector<std::string>& notes) {
    const std::string name = SavedGameName(slot);
    std::string reason;
    for (int32_t n = 1; n <= kSetAsideNames; ++n) {
        const std::string aside = SetAsideName(slot, n);
        switch (machine.MoveFile(name, aside, reason)) {
            case FileOutcome::Exists:
                // Goes on with the loop, not the switch: a name already taken leads to the next
                // number.
                continue;
            case FileOutcome::Done:
                notes.push_back(name + ": " + why + "; set aside as " + aside);
                return SlotFile::Empty;
            // The file is gone already, so the slot is free and there is nothing to report.
            case FileOutcome::Missing:
                return SlotFile::Empty;
            default:
                notes.push_back(name + ": " + why + "; cannot set it aside: " + reason);
                // The refused file still stands under the slot's own name. Calling the slot empty
                // would let the next save write over it.
                return SlotFile::Skipped;
        }
    }
    notes.push_back(name + ": " + why + "; not set aside, as " + std::to_string(kSetAsideNames) +
                    " refused files are beside it already");
    return SlotFile::Skipped;
}

// What the held `slot` keeps.
SlotFile Look(int32_t slot, SavedGame& game, Machine& machine, std::vector<std::string>& notes) {
    const std::string name = SavedGameName(slot);
    std::vector<uint8_t> bytes;
    std::string reason;
    // One byte more than a file may have, so that a larger one is seen as such.
    switch (machine.ReadFileIfAny(name, kSavedGameMaxBytes + 1, bytes, reason)) {
        case FileOutcome::Missing:
            return SlotFile::Empty;
        case FileOutcome::Done:
            // A refused file leaves the game untouched, and the reason goes into the note about
            // setting it aside.
            if (DecodeSavedGame(bytes, game, reason)) return SlotFile::Game;
            return SetAside(slot, "refused: " + reason, machine, notes);
        default:
            notes.push_back(name + ": cannot read it: " + reason + "; its slot is passed by");
            return SlotFile::Skipped;
    }
}

}  // namespace

std::string SavedGameName(int32_t slot) {
    assert(slot >= 1 && slot <= kSavedGameSlots);
    return "saved-game-" + std::to_string(slot);
}

std::string SetAsideName(int32_t slot, int32_t n) { return SavedGameName(slot) + ".refused-" + std::to_string(n); }

ClaimedGame ClaimSavedGame(Machine& machine) {
    ClaimedGame claim;
    int32_t busy = 0;
    // A slot with a game wins over an empty one. With slot 1 empty, slot 2 busy and slot 3 holding
    // a game, slot 1 is held for the time being, slot 2 is passed by, and slot 3 is claimed while
    // slot 1 is released.
    for (int32_t slot = 1; slot <= kSavedGameSlots; ++slot) {
        std::string reason;
        const FileOutcome held = machine.HoldFile(SavedGameName(slot), reason);
        if (held == FileOutcome::Busy) {
            ++busy;
            continue;
        }
        if (held != FileOutcome::Done) {
            // The folder's trouble, the same for every slot.
            claim.Notes.push_back(SavedGameName(slot) + ": cannot hold it: " + reason +
                                  (claim.Slot == 0 ? "; the games of this window are not kept" : ""));
            break;
        }
        SavedGame game;
        const SlotFile file = Look(slot, game, machine, claim.Notes);
        if (file == SlotFile::Game) {
            // Gives back the empty slot held so far, so that the window leaves with one slot at
            // most.
            if (claim.Slot != 0) machine.ReleaseFile(SavedGameName(claim.Slot));
            claim.Slot = slot;
            claim.Found = true;
            claim.Game = game;
            break;
        }
        if (file == SlotFile::Empty && claim.Slot == 0) {
            claim.Slot = slot;
            // Stays held while the search goes on, in case a later slot has a game.
            continue;
        }
        // Reached by a slot that was passed by, and by an empty one when another is held already.
        machine.ReleaseFile(SavedGameName(slot));
    }
    // True only when every slot was busy: a slot that was held, or a fault that ended the loop,
    // leaves the count lower.
    if (busy == kSavedGameSlots)
        claim.Notes.push_back("all " + std::to_string(kSavedGameSlots) +
                              " slots for a game in progress are held by other windows; the games of this window are "
                              "not kept");
    return claim;
}

bool SaveGame(int32_t slot, const SavedGame& game, Machine& machine, std::string& error) {
    if (slot == 0) {
        error = "this window keeps no game in progress";
        return false;
    }
    std::string reason;
    if (machine.ReplacePrivateFile(SavedGameName(slot), EncodeSavedGame(game), reason)) return true;
    error = SavedGameName(slot) + ": cannot write the game in progress: " + reason;
    return false;
}

bool ClearSavedGame(int32_t slot, Machine& machine, std::string& error) {
    // No slot means nothing to clear, which counts as success, whereas SaveGame reports it as an
    // error.
    if (slot == 0) return true;
    std::string reason;
    const FileOutcome removed = machine.RemoveFile(SavedGameName(slot), reason);
    // A file that is already missing is as good as removed, so clearing twice succeeds.
    if (removed == FileOutcome::Done || removed == FileOutcome::Missing) return true;
    error = SavedGameName(slot) + ": cannot remove the ended game: " + reason;
    return false;
}

void ReleaseSavedGame(int32_t& slot, Machine& machine) {
    if (slot != 0) machine.ReleaseFile(SavedGameName(slot));
    // Reset in the caller's variable, so a second release does nothing.
    slot = 0;
}

}  // namespace orbitex
