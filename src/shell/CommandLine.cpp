// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/CommandLine.h"

namespace orbitex {

bool ParseGameOptions(const std::vector<std::string_view>& args, GameOptions& options, std::string& error) {
    options = {};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (a == "--windowed") {
            options.Windowed = true;
        } else if (a == "--help" || a == "-h") {
            options.Help = true;
        } else if (a == "--version") {
            options.Version = true;
        } else if (a == "--clock") {
            if (i + 1 >= args.size()) {
                error = "--clock needs a time of day in milliseconds";
                return false;
            }
            if (!ParseTimeOfDay(args[++i], options.ClockMs)) {
                error = "--clock takes milliseconds after midnight, 0 to 86399999, not '" + std::string(args[i]) + "'";
                return false;
            }
            options.ClockFrozen = true;
        } else if (a == "--renderer") {
            const std::string_view choice = i + 1 < args.size() ? args[i + 1] : std::string_view();
            if (choice == "auto") {
                options.Renderer = RendererChoice::Auto;
            } else if (choice == "gpu") {
                options.Renderer = RendererChoice::Gpu;
            } else if (choice == "software") {
                options.Renderer = RendererChoice::Software;
            } else {
                error = i + 1 < args.size() ? "--renderer takes auto, gpu or software, not '" + std::string(choice) + "'"
                                            : "--renderer needs auto, gpu or software";
                return false;
            }
            ++i;
        } else if (a == "--record") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = "--record needs a file to write the replay script to";
                return false;
            }
            options.RecordFile = args[++i];
        } else {
            error = "unknown argument '" + std::string(a) + "'";
            return false;
        }
    }
    return true;
}

const char* GameUsage() {
    return "usage: orbitex [--windowed] [--renderer auto|gpu|software] [--clock MS] [--record FILE]\n"
           "       orbitex -h | --help | --version\n"
           "\n"
           "Orbitex, a code-breaking game with German texts, played with the mouse alone.\n"
           "Leave it with EXIT, then JA, or by closing the window. F11 or Alt+Enter\n"
           "switches between full screen and a window.\n"
           "\n"
           "Started in a folder that holds res/ and groar.dat (a build's run folder), it\n"
           "uses them. Otherwise it takes its pictures from the folder installed with it\n"
           "and keeps the lowscores in $XDG_DATA_HOME/orbitex/groar.dat (or\n"
           "~/.local/share/orbitex/groar.dat), made from the starting table the first time.\n"
           "\n"
           "  --windowed      a window instead of the full desktop: 800 x 600 at first,\n"
           "                  resizable, never smaller\n"
           "  --renderer R    how frames reach the screen: gpu (OpenGL), software (SDL's\n"
           "                  own renderer) or auto, the default: OpenGL only where a GPU\n"
           "                  does its work, not a software rasteriser\n"
           "  --clock MS      freeze the time of day the secret codes are drawn from\n"
           "                  (milliseconds after midnight, 0 to 86399999)\n"
           "  --record FILE   write what is played, as it is played, as an orbitex-replay\n"
           "                  script that replays it and checks the final state (FILE: a\n"
           "                  new name, or a regular file that is none of the game's own)\n"
           "  -h, --help      this text\n"
           "  --version       the version\n";
}

}  // namespace orbitex
