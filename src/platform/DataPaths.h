// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the real game's files are. Started in a folder that holds res/ and
// groar.dat (a build's run folder), it uses that folder as it always has.
// Otherwise it is an installed game: its pictures come from the data folder
// installed beside the program (found from /proc/self/exe, so a moved prefix
// still works), and the player's lowscores live in
// $XDG_DATA_HOME/orbitex/groar.dat, made from the shipped starting table on
// the first start.

#include <string>

namespace orbitex {

// The files of one run. The core names its files relative to the game's folder
// ("res/...", "groar.dat"); Locate says where each really is.
struct GameFiles {
    bool installed = false;
    std::string dataFolder;    // the installed pictures' folder; unused in a run folder
    std::string lowscoreFile;  // where the core's "groar.dat" is

    std::string Locate(const std::string& path) const;
    // A message that begins with one of the core's files ("res/a.bmp: ...") with
    // that file located, so an installed game names the file the player can find.
    std::string LocateMessage(const std::string& message) const;
};

// The lowscores' folder by the XDG rules: $XDG_DATA_HOME/orbitex when that is an
// absolute path (a relative one is ignored), else $HOME/.local/share/orbitex;
// empty when neither gives an absolute folder. Null means unset.
std::string LowscoreFolder(const char* xdgDataHome, const char* home);

// The data folder of a program at `program` (an absolute path), `relative` to the
// folder that holds it, without "." or ".." steps.
std::string DataFolderBeside(const std::string& program, const std::string& relative);

// Whether SDL has a display to open a window on: X or Wayland named in the
// environment, or a video driver chosen explicitly. Null means unset.
bool HaveDisplay(const char* display, const char* waylandDisplay, const char* videoDriver);

// Decides where this start's files are, touching nothing. False with the reason
// when an installed game has no home folder for its lowscores.
bool ChooseGameFiles(GameFiles& files, std::string& error);

// For an installed game: makes the lowscores' folder (mode 0700, as the XDG
// rules ask) and, when it holds no table yet, copies the shipped starting table
// there atomically, never over a table that appeared meanwhile. False with a
// message naming the file or folder otherwise.
bool PrepareLowscores(const GameFiles& files, std::string& error);

// The same decisions, for --help: where this start keeps its lowscores.
std::string DescribeLowscoreFile();

// Where a start looked for its pictures and found none: the current folder
// (no res/ there) and the data folder an installed game would have.
struct DataSearch {
    std::string here;             // the current folder
    bool hereHasTable = false;    // groar.dat is there, res/ is not
    std::string program;          // the program's own file; empty when the system does not say
    std::string dataFolder;       // the installed data folder beside it; empty when unknown
    std::string runFolder;        // a build's run folder beside it (res/ and groar.dat); empty when none
};

// Says where the game looked and how to start it, in a few lines (the last
// without its line end).
std::string DescribeMissingData(const DataSearch& search);

// Whether this start has pictures to load: an installed game, or res/ in the
// current folder, that can be read and is not empty. Otherwise false with
// the message, so the game can say so before it opens a window: without
// res/, DescribeMissingData's; for an empty or unreadable one, one line. The
// names of folders in it are escaped as Printable does.
bool HaveGameData(const GameFiles& files, std::string& message);

}  // namespace orbitex
