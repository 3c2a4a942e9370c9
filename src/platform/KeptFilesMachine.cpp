// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KeptFilesMachine.h"

#include <cstdio>

#include "platform/Printable.h"

namespace orbitex {

namespace {

// Serves file requests made under the game's own names: Place turns a name into a real location
// through files_, and io_ then does the work there. When a name has no location, the operation
// stops before io_ is reached, with kNoHome as the reason. io_ is one object shared by the calls,
// so UnlockFile needs no name.
constexpr const char* kNoHome = "no folder for it: neither XDG_CONFIG_HOME nor HOME is an absolute path";

// Cuts at the last slash: "/a/b" gives "/a" and a bare "b" gives ".". "/b" is a case of its own,
// because cutting at position 0 would leave an empty string instead of the root.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// An empty string from Locate means there is no place. `error` is written only then, so a caller's
// text survives a success.
bool KeptFilesMachine::Place(const std::string& path, std::string& located, std::string& error) const {
    located = files_.Locate(path);
    if (!located.empty()) return true;
    error = kNoHome;
    return false;
}

bool KeptFilesMachine::LoadPicture(const std::string&, Surface&, std::string& error) {
    error = "the kept files have no pictures";
    return false;
}

bool KeptFilesMachine::ReadFile(const std::string& path, size_t most, std::vector<uint8_t>& bytes, std::string& error) {
    std::string at;
    return Place(path, at, error) && io_.Read(at, most, bytes, error);
}

bool KeptFilesMachine::ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    std::string at;
    if (!Place(path, at, error)) return false;
    // The settings' own folder is not made before there is something to keep in it.
    if (path == "settings" && !MakeKeptFolder(FolderOf(at), error)) return false;
    // Every outcome but Done becomes false here; CreateFile passes the outcome on, so its caller
    // can tell them apart.
    return io_.Write(at, path, bytes, WriteMode::Replace, error, *this) == FileOutcome::Done;
}

FileOutcome KeptFilesMachine::CreateFile(const std::string& path, const std::vector<uint8_t>& bytes,
                                         std::string& error) {
    std::string at;
    if (!Place(path, at, error)) return FileOutcome::Failed;
    return io_.Write(at, path, bytes, WriteMode::CreateNew, error, *this);
}

FileOutcome KeptFilesMachine::LockFile(const std::string& path, std::string& error) {
    std::string at;
    return Place(path, at, error) ? io_.Lock(at, error) : FileOutcome::Failed;
}

void KeptFilesMachine::UnlockFile() { io_.Unlock(); }

bool KeptFilesMachine::CheckWritable(const std::string& path, std::string& error) {
    std::string at;
    return Place(path, at, error) && CheckReadWrite(at, error);
}

FileOutcome KeptFilesMachine::ReadFileIfAny(const std::string& path, size_t most, std::vector<uint8_t>& bytes,
                                            std::string& error) {
    std::string at;
    return Place(path, at, error) ? io_.ReadIfAny(at, most, bytes, error) : FileOutcome::Failed;
}

bool KeptFilesMachine::ReplacePrivateFile(const std::string& path, const std::vector<uint8_t>& bytes,
                                          std::string& error) {
    std::string at;
    // Unlike ReplaceFile, this has no step that makes a folder, whatever the name.
    return Place(path, at, error) &&
           io_.Write(at, path, bytes, WriteMode::Replace, error, *this, FileKind::Private) == FileOutcome::Done;
}

FileOutcome KeptFilesMachine::RemoveFile(const std::string& path, std::string& error) {
    std::string at;
    return Place(path, at, error) ? io_.Remove(at, error) : FileOutcome::Failed;
}

FileOutcome KeptFilesMachine::MoveFile(const std::string& from, const std::string& to, std::string& error) {
    std::string a, b;
    // Both names are located before anything moves, so a missing place for either leaves the files
    // alone.
    return Place(from, a, error) && Place(to, b, error) ? io_.Move(a, b, error) : FileOutcome::Failed;
}

FileOutcome KeptFilesMachine::HoldFile(const std::string& path, std::string& error) {
    std::string at;
    return Place(path, at, error) ? io_.Hold(at, error) : FileOutcome::Failed;
}

void KeptFilesMachine::ReleaseFile(const std::string& path) {
    // There is no way to return a reason, so it is dropped. HoldFile fails as well for a name
    // without a place.
    std::string at, error;
    if (Place(path, at, error)) io_.Release(at);
}

void KeptFilesMachine::Report(const std::string& message) {
    // Locations go in before the escaping, so that odd bytes in a folder's name are escaped too.
    std::fprintf(stderr, "orbitex: %s\n", Printable(files_.LocateMessage(message)).c_str());
}

}  // namespace orbitex
