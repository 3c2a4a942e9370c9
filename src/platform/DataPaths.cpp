// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DataPaths.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "lowscore/LowscoreFile.h"
#include "platform/Files.h"
#include "platform/Printable.h"
#include "sheets/LowscoreRecord.h"

// The data folder relative to the program's folder, as the install rules lay them out.
#ifndef ORBITEX_DATA_FROM_PROGRAM
#define ORBITEX_DATA_FROM_PROGRAM "../share/games/orbitex"
#endif

namespace orbitex {

namespace {

bool Set(const char* value) { return value != nullptr && value[0] != '\0'; }
bool Absolute(const char* value) { return Set(value) && value[0] == '/'; }

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The folder of an absolute path.
std::string FolderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string Reason(const std::string& what) { return what + ": " + std::strerror(errno); }

// The program's own file, or empty when the system does not say.
std::string ProgramPath() {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) return "";
        if (size_t(n) < buffer.size()) return std::string(buffer.data(), size_t(n));
        if (buffer.size() >= 65536) return "";
        buffer.resize(buffer.size() * 2);
    }
}

std::string HomeFromPasswd() {
    const passwd* pw = ::getpwuid(::getuid());
    return pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : "";
}

// Every missing folder on the way to `folder` (absolute), each private to the
// player as the XDG rules ask of the data folders.
bool MakeFolders(const std::string& folder, std::string& error) {
    size_t at = 0;
    while (at != std::string::npos) {
        at = folder.find('/', at + 1);
        const std::string step = folder.substr(0, at);
        if (::mkdir(step.c_str(), 0700) == 0 || (errno == EEXIST && IsFolder(step))) continue;
        if (errno == EEXIST) errno = ENOTDIR;
        error = Reason(step + ": cannot make the folder for the lowscores");
        return false;
    }
    return true;
}

// Whether the pictures' folder `res` (shown as `shown`) can be read and holds
// anything; otherwise the one line that says which.
bool PicturesThere(const std::string& res, const std::string& shown, std::string& message) {
    DIR* dir = ::opendir(res.c_str());
    if (dir == nullptr) {
        message = Printable(shown) + ": cannot read the folder of the game's pictures: " + std::strerror(errno);
        return false;
    }
    bool any = false;
    while (const dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
            any = true;
            break;
        }
    }
    ::closedir(dir);
    if (!any) message = Printable(shown) + ": none of the game's pictures is there (the folder is empty)";
    return any;
}

}  // namespace

std::string GameFiles::Locate(const std::string& path) const {
    if (path == kLowscoreFile) return lowscoreFile;
    if (!installed) return path;
    return dataFolder + "/" + path;
}

std::string GameFiles::LocateMessage(const std::string& message) const {
    const size_t colon = message.find(": ");
    if (!installed || colon == std::string::npos) return message;
    const std::string file = message.substr(0, colon);
    if (file != kLowscoreFile && file.rfind("res/", 0) != 0) return message;
    return Locate(file) + message.substr(colon);
}

std::string LowscoreFolder(const char* xdgDataHome, const char* home) {
    std::filesystem::path folder;
    if (Absolute(xdgDataHome)) folder = std::filesystem::path(xdgDataHome) / "orbitex";
    else if (Absolute(home)) folder = std::filesystem::path(home) / ".local/share/orbitex";
    else return "";
    return folder.lexically_normal().string();
}

std::string DataFolderBeside(const std::string& program, const std::string& relative) {
    std::string folder = (std::filesystem::path(program).parent_path() / relative).lexically_normal().string();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

bool HaveDisplay(const char* display, const char* waylandDisplay, const char* videoDriver) {
    return Set(display) || Set(waylandDisplay) || Set(videoDriver);
}

bool ChooseGameFiles(GameFiles& files, std::string& error) {
    // The table by its absolute path: a run folder removed and made again
    // while the game runs is where the next write goes, not the deleted folder
    // the game still stands in.
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    files = GameFiles{false, "", ec ? std::string(kLowscoreFile) : (here / kLowscoreFile).string()};
    if (IsFolder("res") && Exists(kLowscoreFile)) return true;
    const std::string program = ProgramPath();
    if (program.empty()) return true;
    const std::string data = DataFolderBeside(program, ORBITEX_DATA_FROM_PROGRAM);
    // A program with no data installed beside it (a build's, started elsewhere)
    // looks in the current folder as before, and says what is missing there.
    if (!IsFolder(data + "/res")) return true;

    std::string folder = LowscoreFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (folder.empty()) {
        const std::string home = HomeFromPasswd();
        folder = LowscoreFolder(nullptr, home.c_str());
    }
    if (folder.empty()) {
        error = "no folder for the lowscores: neither XDG_DATA_HOME nor HOME is an absolute path";
        return false;
    }
    files = GameFiles{true, data, folder + "/" + kLowscoreFile};
    return true;
}

bool PrepareLowscores(const GameFiles& files, std::string& error) {
    if (!files.installed) return true;
    if (!MakeFolders(FolderOf(files.lowscoreFile), error)) return false;
    // Whatever is there already is the player's; the start reads it and says
    // what is wrong with it, if anything.
    struct stat st {};
    if (::lstat(files.lowscoreFile.c_str(), &st) == 0 || errno != ENOENT) return true;

    const std::string shipped = files.dataFolder + "/" + kLowscoreFile;
    std::vector<uint8_t> bytes;
    std::string reason;
    if (!ReadWholeFile(shipped, bytes, reason)) {
        error = shipped + ": cannot read the starting lowscore table: " + reason;
        return false;
    }
    // A bad copy would stay behind in the player's folder, so it is not made.
    if (bytes.size() != sheets::kLowscoreFileSize) {
        error = shipped + ": the starting lowscore table holds " + std::to_string(bytes.size()) + " bytes, not " +
                std::to_string(sheets::kLowscoreFileSize);
        return false;
    }
    unsigned notes = kNoteNone;
    switch (WriteFileWhole(files.lowscoreFile, bytes, WriteMode::CreateNew, notes, reason)) {
        case FileOutcome::Done:
        case FileOutcome::Exists:  // another start made it meanwhile: the player's table now
            return true;
        default:
            error = files.lowscoreFile + ": cannot put the starting lowscore table in place: " + reason;
            return false;
    }
}

std::string DescribeLowscoreFile() {
    GameFiles files;
    std::string error;
    if (!ChooseGameFiles(files, error)) return "nowhere: " + error;
    if (files.installed) return files.lowscoreFile;
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    return ec ? std::string(kLowscoreFile) + " in the current folder" : (here / kLowscoreFile).string();
}

std::string DescribeMissingData(const DataSearch& search) {
    const std::string here = search.here.empty() ? "the current folder" : Printable(search.here);
    std::string m = "it finds no game data.\n";
    m += "  It looks in the folder it is started in for res/ and groar.dat: " + here +
         (search.hereHasTable ? " holds groar.dat but no res/.\n" : " holds neither.\n");
    if (!search.dataFolder.empty())
        m += "  It looks for an installed game's data in " + Printable(search.dataFolder) + ": not there.\n";
    else
        m += "  Where an installed game's data would be it cannot tell: the system does not say where the program is.\n";
    if (!search.runFolder.empty())
        return m + "Start it in its build's run folder:\n  cd " + Printable(search.runFolder) + " && " +
               Printable(search.program);
    return m + "Start it in the folder that holds res/ and groar.dat (a build's run/ folder, where\n"
               "./scripts/run starts it), or install it (see the README).";
}

bool HaveGameData(const GameFiles& files, std::string& message) {
    if (files.installed) return PicturesThere(files.dataFolder + "/res", files.dataFolder + "/res/", message);
    if (IsFolder("res")) return PicturesThere("res", "res/", message);
    DataSearch search;
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    if (!ec) search.here = here.string();
    search.hereHasTable = Exists(kLowscoreFile);
    search.program = ProgramPath();
    if (!search.program.empty()) {
        search.dataFolder = DataFolderBeside(search.program, ORBITEX_DATA_FROM_PROGRAM);
        const std::string run = DataFolderBeside(search.program, "run");
        if (IsFolder(run + "/res") && Exists(run + "/" + kLowscoreFile)) search.runFolder = run;
    }
    message = DescribeMissingData(search);
    return false;
}

}  // namespace orbitex
