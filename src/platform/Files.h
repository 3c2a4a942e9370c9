// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file reads and atomic replacement on a POSIX file system, shared by
// the SDL and the headless machines.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orbitex {

// No file the game reads as data comes near this size ("groar.dat" has 4208
// bytes); a larger one is refused before it can fill the memory.
constexpr size_t kMaxDataFileBytes = size_t(1) << 20;

// Reads the regular file at `path` whole, in one read of at most `limit` bytes.
// Anything else (missing, a folder, a pipe, a device, unreadable, larger than
// `limit`) gives false and a reason. Nothing but a regular file is ever opened,
// so a pipe cannot hang the caller and a device cannot fill the memory.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error,
                   size_t limit = kMaxDataFileBytes);

// Opens the existing file at `path` for reading and writing and closes it
// again, without creating or changing it. False with a reason otherwise.
bool CheckReadWrite(const std::string& path, std::string& error);

// Writes `bytes` to a temporary file beside `path`, syncs it, renames it over
// `path` and syncs the folder, so `path` always holds the old or the new
// contents, whole. On failure the temporary file is removed, `path` is left as
// it was, and `error` says why.
bool ReplaceFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace orbitex
