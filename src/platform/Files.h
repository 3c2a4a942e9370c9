#pragma once
// Whole-file reads and atomic replacement on a POSIX file system, shared by
// the SDL and the headless machines.

#include <cstdint>
#include <string>
#include <vector>

namespace orbitex {

// Reads the regular file at `path` whole. False with a reason otherwise.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// Opens the existing file at `path` for reading and writing and closes it
// again, without creating or changing it. False with a reason otherwise.
bool CheckReadWrite(const std::string& path, std::string& error);

// Writes `bytes` to a temporary file beside `path`, syncs it, renames it over
// `path` and syncs the folder, so `path` always holds the old or the new
// contents, whole. On failure the temporary file is removed, `path` is left as
// it was, and `error` says why.
bool ReplaceFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace orbitex
