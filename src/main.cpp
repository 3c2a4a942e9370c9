// SPDX-License-Identifier: GPL-3.0-or-later
// orbitex: the game in a window of its own.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "shell/CommandLine.h"
#include "platform/Catalogues.h"
#include "platform/DataPaths.h"
#include "platform/GameArguments.h"
#include "platform/Printable.h"
#include "platform/SdlFrontEnd.h"
#include "text/TextEncoding.h"

namespace {

// What `sysexits` calls EX_SOFTWARE: the program itself went wrong.
constexpr int kInternalError = 70;

// The terminal speaks UTF-8; the game's texts are code page 1252.
std::string Terminal(std::string_view text) { return orbitex::Cp1252ToUtf8(text); }

// A wrong command line: what is wrong in one line, and where to read more.
// The line quotes what was typed: shown escaped.
int WrongCommandLine(const orbitex::Catalogue& texts, const std::string& error) {
    std::fprintf(stderr, "orbitex: %s\n%s\n", orbitex::Printable(Terminal(error)).c_str(),
                 Terminal(orbitex::Tr(texts, N_("Mehr dazu mit 'orbitex --help'."))).c_str());
    return 2;
}

int Run(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    // The language comes first: every message after it is in that language.
    // A build's run folder (res/ here) has its own catalogues.
    std::error_code ec;
    const std::vector<std::string> folders = orbitex::LocaleFolders(std::filesystem::is_directory("res", ec) ? "." : "");
    const std::string flag = orbitex::LanguageFlag(args);
    const bool flagKnown = flag.empty() || orbitex::HaveLanguage(folders, flag);
    // A language the game does not have is refused in the environment's.
    const std::string language = orbitex::ChooseLanguage(
        flagKnown ? flag : "", orbitex::ReadLocaleEnvironment(),
        [&](const std::string& l) { return orbitex::HaveLanguage(folders, l); });
    std::string warning;
    orbitex::Catalogue texts = orbitex::LoadLanguage(folders, language, warning);
    if (!warning.empty()) std::fprintf(stderr, "orbitex: %s\n", warning.c_str());
    if (!flagKnown) {
        std::string message(orbitex::Tr(texts, N_("--lang: kein Katalog f\xFCr die Sprache '%s'; de und en gibt es immer")));
        if (const size_t at = message.find("%s"); at != std::string::npos) message.replace(at, 2, flag);
        return WrongCommandLine(texts, message);
    }

    orbitex::GameOptions options;
    std::string error;
    if (!orbitex::ParseGameOptions(args, options, error, texts)) return WrongCommandLine(texts, error);
    if (options.Help) {
        std::fputs(Terminal(orbitex::GameUsage(texts)).c_str(), stdout);
        orbitex::GameFiles files;
        std::string noData;
        if (orbitex::ChooseGameFiles(files, error) && !orbitex::HaveGameData(files, noData))
            std::printf("\n%s %s\n", Terminal(orbitex::Tr(texts, N_("Hier gestartet, w\xFCrde es nicht starten:"))).c_str(),
                        noData.c_str());
        else
            std::printf("\n%s %s\n", Terminal(orbitex::Tr(texts, N_("Hier gestartet, f\xFChrt es die Lowscores in"))).c_str(),
                        orbitex::DescribeLowscoreFile().c_str());
        return 0;
    }
    if (options.Version) {
        // As GNU programs say it: the version, the copyright, the licence.
        const std::string licence = Terminal(orbitex::Tr(
            texts, N_("Lizenz GPLv3+: GNU GPL Version 3 oder neuer <https://gnu.org/licenses/gpl.html>.\n"
                      "Dies ist freie Software: Sie d\xFCrfen sie \xE4ndern und weitergeben.\n"
                      "Es gibt KEINE GARANTIE, soweit das Gesetz es zul\xE4sst.")));
        std::printf("orbitex %s\nCopyright (C) %s Orbitex developers\n%s\n", ORBITEX_VERSION, ORBITEX_YEAR,
                    licence.c_str());
        return 0;
    }
    options.Language = language;  // the one chosen, for the record of this run
    return orbitex::RunGame(options, std::move(texts));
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
