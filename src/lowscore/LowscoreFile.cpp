// SPDX-License-Identifier: GPL-3.0-or-later
#include "lowscore/LowscoreFile.h"

#include "machine/Machine.h"
#include "rules/LowscoreCodec.h"
#include "sheets/LowscoreRecord.h"

namespace orbitex {

namespace {

std::string Named(const std::string& fault) { return std::string(kLowscoreFile) + ": " + fault; }

}  // namespace

bool ReadLowscores(LowscoreTable& table, Machine& machine, std::string& error) {
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!machine.ReadFile(kLowscoreFile, sheets::kLowscoreFileSize, bytes, reason)) {
        error = Named("cannot read the lowscore table: " + reason);
        return false;
    }
    // Confirmed names are written back here: a file the game may not write
    // would lose them, so it is refused now rather than after a won game.
    if (!machine.CheckWritable(kLowscoreFile, reason)) {
        error = Named("cannot open the lowscore table for writing: " + reason);
        return false;
    }
    if (!DecodeLowscores(bytes, table, reason)) {
        error = Named(reason);
        return false;
    }
    return true;
}

bool ReadLowscores(StoredLowscoreTable& table, Machine& machine, std::string& error) {
    if (!ReadLowscores(static_cast<LowscoreTable&>(table), machine, error)) return false;
    table.Stored = table;
    return true;
}

bool WriteLowscores(const LowscoreTable& table, Machine& machine, std::string& error) {
    std::string reason;
    if (machine.ReplaceFile(kLowscoreFile, EncodeLowscores(table), reason)) return true;
    error = Named("cannot write the lowscore table: " + reason);
    return false;
}

}  // namespace orbitex
