// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/CommandLine.h"

namespace orbitex {

namespace {

// `message` in the language of `texts`, its "%s" replaced by `argument`.
std::string Say(const Catalogue& texts, std::string_view message, std::string_view argument = {}) {
    std::string text(Tr(texts, message));
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, argument);
    return text;
}

}  // namespace

std::string_view LanguageFlag(const std::vector<std::string_view>& args) {
    std::string_view language;
    for (size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--lang") language = args[i + 1];
    return language;
}

bool ParseGameOptions(const std::vector<std::string_view>& args, GameOptions& options, std::string& error,
                      const Catalogue& texts) {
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
                error = Say(texts, N_("--clock braucht eine Uhrzeit in Millisekunden"));
                return false;
            }
            if (!ParseTimeOfDay(args[++i], options.ClockMs)) {
                error = Say(texts, N_("--clock nimmt Millisekunden nach Mitternacht, 0 bis 86399999, nicht '%s'"),
                            args[i]);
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
                error = i + 1 < args.size()
                            ? Say(texts, N_("--renderer nimmt auto, gpu oder software, nicht '%s'"), choice)
                            : Say(texts, N_("--renderer braucht auto, gpu oder software"));
                return false;
            }
            ++i;
        } else if (a == "--record") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = Say(texts, N_("--record braucht eine Datei, in die das Replay-Skript geschrieben wird"));
                return false;
            }
            options.RecordFile = args[++i];
        } else if (a == "--lang") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = Say(texts, N_("--lang braucht eine Sprache, etwa de oder en"));
                return false;
            }
            options.Language = args[++i];
        } else {
            error = Say(texts, N_("unbekanntes Argument '%s'"), a);
            return false;
        }
    }
    return true;
}

std::string GameUsage(const Catalogue& texts) {
    return std::string(Tr(texts, N_(
        "Aufruf: orbitex [--windowed] [--renderer auto|gpu|software] [--clock MS]\n"
        "                [--record DATEI] [--lang SPRACHE]\n"
        "        orbitex -h | --help | --version\n"
        "\n"
        "Orbitex, ein Spiel ums Knacken von Farbcodes, mit Maus oder Tastatur gespielt.\n"
        "Verlassen wird es mit EXIT, dann JA, oder durch Schlie\xDF" "en des Fensters.\n"
        "F11 oder Alt+Enter wechselt zwischen Vollbild und Fenster.\n"
        "\n"
        "In einem Ordner mit res/ und groar.dat gestartet (dem Spielordner eines\n"
        "Builds), nimmt es diese. Sonst nimmt es seine Bilder aus dem mit ihm\n"
        "installierten Ordner und f\xFChrt die Lowscores in\n"
        "$XDG_DATA_HOME/orbitex/groar.dat (oder ~/.local/share/orbitex/groar.dat),\n"
        "beim ersten Mal aus der mitgelieferten Starttabelle angelegt.\n"
        "\n"
        "Die Sprache folgt LANGUAGE, LC_ALL, LC_MESSAGES und LANG wie bei jedem\n"
        "gettext-Programm: Deutsch f\xFCr ein deutsches Locale, sonst Englisch.\n"
        "\n"
        "  --windowed      ein Fenster statt des ganzen Bildschirms: zuerst 800 x 600,\n"
        "                  in der Gr\xF6\xDF" "e ver\xE4nderbar, nie kleiner\n"
        "  --renderer R    wie die Bilder auf den Schirm kommen: gpu (OpenGL), software\n"
        "                  (vom Spiel gezeichnet) oder auto, der Standard: OpenGL nur,\n"
        "                  wo eine GPU die Arbeit tut, kein Software-Rasterizer\n"
        "  --clock MS      die Uhrzeit anhalten, aus der die Geheimcodes gezogen werden\n"
        "                  (Millisekunden nach Mitternacht, 0 bis 86399999)\n"
        "  --record DATEI  das Gespielte, w\xE4hrend es gespielt wird, als orbitex-replay-\n"
        "                  Skript schreiben, das es nachspielt und den Endstand pr\xFC" "ft\n"
        "                  (DATEI: ein neuer Name oder eine regul\xE4re Datei, die keine\n"
        "                  der eigenen Dateien des Spiels ist)\n"
        "  --lang SPRACHE  de oder en (oder eine weitere installierte Sprache) statt\n"
        "                  der Sprache der Umgebung\n"
        "  -h, --help      dieser Text\n"
        "  --version       die Version\n"
        "\n"
        "Tasten (F6 zeigt sie alle im Spiel): Strg+N START, Strg+E ENDE, Esc oder\n"
        "Strg+Q EXIT, F1 bis F5 die Seiten. Im Spiel setzen 1 bis 9, 0 und die Taste\n"
        "rechts daneben die Farben 1 bis 11 in das Loch des Fokus, die Pfeile bewegen\n"
        "ihn, Tab w\xE4hlt eine Farbe, Enter setzt sie, die R\xFC" "cktaste nimmt die letzte\n"
        "Kugel zur\xFC" "ck, H ist TIPP. Den Namen f\xFC" "r die Lowscores tippen, Enter\n"
        "speichert ihn. Nach dem Spiel zeigt R die ANALYSE des Trainers.\n")));
}

}  // namespace orbitex
