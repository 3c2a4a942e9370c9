// orbitex: the game in a window of its own.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "shell/CommandLine.h"
#include "platform/SdlFrontEnd.h"

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    orbitex::GameOptions options;
    std::string error;
    if (!orbitex::ParseGameOptions(args, options, error)) {
        std::fprintf(stderr, "orbitex: %s\n%s", error.c_str(), orbitex::GameUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(orbitex::GameUsage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("orbitex %s\n", ORBITEX_VERSION);
        return 0;
    }
    return orbitex::RunGame(options);
}
