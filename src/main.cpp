// SPDX-License-Identifier: GPL-3.0-or-later
// orbitex: the game in a window of its own.

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "shell/CommandLine.h"
#include "platform/DataPaths.h"
#include "platform/SdlFrontEnd.h"

namespace {

// What `sysexits` calls EX_SOFTWARE: the program itself went wrong.
constexpr int kInternalError = 70;

int Run(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    orbitex::GameOptions options;
    std::string error;
    if (!orbitex::ParseGameOptions(args, options, error)) {
        std::fprintf(stderr, "orbitex: %s\n%s", error.c_str(), orbitex::GameUsage());
        return 2;
    }
    if (options.Help) {
        std::fputs(orbitex::GameUsage(), stdout);
        orbitex::GameFiles files;
        std::string noData;
        if (orbitex::ChooseGameFiles(files, error) && !orbitex::HaveGameData(files, noData))
            std::printf("\nStarted here, it would not start: %s\n", noData.c_str());
        else
            std::printf("\nStarted here, it keeps the lowscores in %s\n", orbitex::DescribeLowscoreFile().c_str());
        return 0;
    }
    if (options.Version) {
        std::printf("orbitex %s\n", ORBITEX_VERSION);
        return 0;
    }
    return orbitex::RunGame(options);
}

}  // namespace

int main(int argc, char** argv) {
    // Whatever was not foreseen ends with a message and a status, never an abort.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orbitex: internal error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "orbitex: internal error\n");
    }
    return kInternalError;
}
