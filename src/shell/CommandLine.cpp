// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/CommandLine.h"

namespace orbitex {

// Builds the whole help text as one message, so a translation replaces all of it at once, and a
// catalogue with no entries leaves the German below. The options, their ranges and the window size
// are typed out in the prose, not taken from the code: the upper limit of --clock repeats the one
// in ParseTimeOfDay, and 800 x 600 repeats kScreenWidth and kScreenHeight. A change to one of
// these has to be made here by hand as well.
std::string GameUsage(const Catalogue& texts) {
    // The adjacent literals join into a single string before N_ and Tr see it. Umlauts and sharp s
    // are written as single code page 1252 bytes. A hex escape takes in every hex digit that
    // follows it, so the literal is closed and reopened where the next letter is one of a to f:
    // "\xDF" "en" gives the byte DF and then "en", while "\xDFen" would read DFE as one value, too
    // large for a char. In "f\xFChrt" no break is needed, as h is not a hex digit.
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
