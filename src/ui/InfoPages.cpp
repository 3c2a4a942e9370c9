// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/InfoPages.h"

#include <span>

namespace orbitex {

namespace {

// One line of a page: where QueueText puts it, its font and its German text
// (code page 1252, blanks included), the key of its translation.
struct PageLine {
    int16_t X;
    int16_t Y;
    int16_t Font;
    const char* Text;
};

constexpr PageLine kHelpLines[] = {
    {270, 110, kFontLargeGold, N_("HILFE")},
    {200, 150, kFontGreen, N_("LINKS OBEN IST DAS SPIELARTENMEN\xDC. KLICKEN SIE")},
    {200, 160, kFontGreen, N_("AUF EINE SPIELART, UM SIE AUSZUW\xC4HLEN.")},
    {200, 170, kFontGreen, N_("W\xC4HLEN SIE DORT AUCH, WIE OFT DER COMPUTER EINE")},
    {200, 180, kFontGreen, N_("FARBE IN SEINEM CODE VERWENDEN DARF. BEI 3D BE-")},
    {200, 190, kFontGreen, N_("DEUTET DIES - FARBWIEDERHOLUNGEN PRO SPALTE.")},
    {10, 200, kFontPlain, N_("ORBITEX 2D SPIELEN - KLASSISCHES MASTERMIND-PRINZIP:")},
    {10, 210, kFontGreen, N_("WENN SIE AUF <START> KLICKEN, DENKT SICH DER COMPUTER EINEN FARBCODE, DEN SIE NUN ERRATEN SOLLEN.")},
    {10, 220, kFontGreen, N_("W\xC4HLEN SIE MIT DER MAUS FARBEN AUS DER FARBAUSWAHL AUS. PLATZIEREN SIE DIESE FARBEN IN DER ROT")},
    {10, 230, kFontGreen, N_("MARKIERTEN ERSTEN VERSUCHSZEILE INDEM SIE AUCH DORT AUF DIE GEW\xDCNSCHTE STELLE [DARGESTELLT DURCH ")},
    {10, 240, kFontGreen, N_("RINGE] KLICKEN. F\xDCLLEN SIE SO EINE VERSUCHSZEILE NACH DER ANDEREN MIT FARBEN.")},
    {10, 250, kFontGreen, N_("IMMER, WENN EINE ZEILE VOLL IST, WIRD DIESE BEWERTET.")},
    {10, 260, kFontGreen, N_("DAS ERGEBNIS DER BEWERTUNG BESTEHT AUS DEN ZAHLEN, WELCHE IN DEN SILBERNEN UND GOLDENEN KUGELN")},
    {10, 270, kFontGreen, N_("\xDC" "BER DEN VERSUCHEN STEHEN.")},
    {10, 280, kFontPlain, N_("SILBERN BEDEUTET, DAS EINE IHRER FARBEN AUCH VOM COMPUTER VERWENDET WURDE, IHRE FARBE STEHT ABER")},
    {10, 290, kFontPlain, N_("AN DER FALSCHEN STELLE. GOLD BEDEUTET RICHTIGE FARBE UND RICHTIGE POSITION.")},
    {10, 300, kFontPlain, N_("DAS ZIEL IST ALSO SOVIEL GOLD WIE FELDER ZU BEKOMMEN. WENN DAS ZIEL ERREICHT IST --> GEWONNEN !")},
    {10, 310, kFontGreen, N_("WENN SIE DIESES ZIEL NICHT ERREICHEN UND IHRE VERSUCHE ALLE SIND, DANN HABEN SIE VERLOREN.")},
    {10, 330, kFontGreen, N_("ORBITEX 3D SPIELEN: ...GEHT \xC4HNLICH WIE ORBITEX 2D.")},
    {10, 340, kFontGreen, N_("HIER RATEN SIE ABER NICHT NUR FARBE UND POSITION. HIER M\xDCSSEN SIE FARBE UND POSITION IN DER H\xD6HE")},
    {10, 350, kFontGreen, N_("UND POSITION IN DER TIEFE ERRATEN. EINE SPALTE SIND DABEI \xDC" "BEREINANDERSTEHENDE KUGELN.")},
    // What the rating does (rules/Rating.cpp): silver is the right colour in
    // the right column at another height, bronze the right colour in another
    // column at any height.
    {10, 360, kFontPlain, N_("HIER BEDEUTET GOLD: RICHTIGE FARBE, RICHTIGE POSITION IN DER H\xD6HE UND RICHTIGE POSITION IN DER")},
    {10, 370, kFontPlain, N_("TIEFE. SILBERN HEISST: RICHTIGE FARBE UND RICHTIGE POSITION IN DER TIEFE, ABER FALSCHE POSITION")},
    {10, 380, kFontPlain, N_("INNERHALB EINER SPALTE. DARAUS K\xD6NNEN SIE ABLESEN, DASS EINE FARBE IN DER RICHTIGEN SPALTE STEHT.")},
    {10, 390, kFontPlain, N_("BRONZE BEDEUTET: RICHTIGE FARBE, ABER FALSCHE SPALTE [ALSO FALSCHE POSITION IN DER TIEFE].")},
    {10, 410, kFontGreen, N_("AUCH HIER IST ES DAS ZIEL SOVIEL GOLD WIE FELDER ZU BEKOMMEN.")},
    {10, 420, kFontGreen, N_("<RATEN> HEISST ABER BEI ORBITEX NICHT DAS, WAS MAN NORMALERWEISE DARUNTER VERSTEHT. <ERMITTELN>")},
    {10, 430, kFontGreen, N_("W\xC4RE DAS BESSERE WORT. SIE M\xDCSSEN IHR HIRN SCHON GANZ SCH\xD6N ANSTRENGEN, UM DEN CODE ZU KNACKEN !")},
    {10, 440, kFontGreen, N_("GEHEN SIE ALSO MIT KOMBINATION UND LOGIK AN DIE SACHE RAN !")},
    {10, 460, kFontPlain, N_("VIEL SPASS !")},
    // Our own credit line, beside the closing wish.
    {565, 460, kFontGreen, N_("ORBITEX 2026")},
};

constexpr PageLine kTipsLines[] = {
    {280, 110, kFontLargeGold, N_("TIPS")},
    {10, 190, kFontLargeGreen, N_("UM DIE POSITIONEN DER FARBEN ZU BESTIMMEN, PRO")},
    {10, 210, kFontLargeGreen, N_("VERSUCH NUR DIE POSITION EINER KUGEL VER\xC4NDERN.")},
    {10, 250, kFontLargeIce, N_("DIE SICHER-METHODE:")},
    {10, 270, kFontLargeGreen, N_("VERSUCHEN SIE ZUERST, ALLE FARBEN HERAUSZUFINDEN.")},
    {10, 290, kFontLargeGreen, N_("ERST, WENN SIE ALLE FARBEN WISSEN, \xC4NDERN SIE DIE")},
    {10, 310, kFontLargeGreen, N_("POSITIONEN.")},
    {10, 330, kFontLargeGreen, N_("DIE SICHER-METHODE HAT ABER DEN NACHTEIL,DAS MAN")},
    {10, 350, kFontLargeGreen, N_("OFT MEHR VERSUCHE BRAUCHT, ALS VORHANDEN SIND.")},
    {10, 370, kFontLargeIce, N_("DIE CLEVERE METHODE:")},
    {10, 390, kFontLargeGreen, N_("F\xDCLLEN SIE EINEN VERSUCH KOMPLETT MIT EINER FARBE.")},
    {10, 410, kFontLargeGreen, N_("DANN WISSEN SIE SCHON MAL, WIE OFT DIESE VERWENDET")},
    {10, 430, kFontLargeGreen, N_("WURDE. IM N\xC4" "CHSTEN VERSUCH NEHMEN SIE GENAU SOVIEL")},
    {10, 450, kFontLargeGreen, N_("MAL DIESE FARBE UND DEN REST DER FELDER F\xDCLLEN SIE")},
    {10, 470, kFontLargeGreen, N_("MIT DER N\xC4" "CHSTEN FARBE. USW...")},
};

constexpr PageLine kTricksLines[] = {
    {245, 110, kFontLargeGold, N_("TRICKS")},
    {10, 230, kFontLargeGreen, N_("WENN SIE EINE FARBE HERAUSGEFUNDEN HABEN, DIE")},
    {10, 250, kFontLargeGreen, N_("NICHT VORKOMMT, DANN VERWENDEN SIE DIESE ALS")},
    {10, 270, kFontLargeGreen, N_("DUMMYFARBE, UM F\xDCR BEKANNTE FARBEN DIE POSITIONEN.")},
    {10, 290, kFontLargeGreen, N_("ZU ERMITTELN.")},
    {10, 310, kFontLargeGreen, N_("DIE BEWERTUNG BEZIEHT SICH DABEI JA NUR AUF DIE")},
    {10, 330, kFontLargeGreen, N_("BEKANNTEN FARBEN.")},
    // There is no address to send the player to: the other two pages are it.
    {10, 410, kFontLargeIce, N_("MEHR DAZU AUF DEN SEITEN <HILFE> UND <TIPS>.")},
};

// What the game offers, instead of advertising. The heading's frame holds
// eight large letters after the first cell, so the title is short and starts
// with blanks, centred like the other headings; the closing line ends before
// the palette. The large
// fonts lack a few lower-case letters (s, u, w), so the flags are shown in
// capitals and the line above them says how to type them.
constexpr PageLine kMakerLines[] = {
    {170, 110, kFontLargeGold, N_("  INFO !")},
    {30, 200, kFontLargeGreen, N_("ACHT SPIELARTEN: F\xDCNF IN 2D, DREI IN 3D.")},
    {30, 220, kFontLargeIce, N_("IN 3D STEHT DER CODE IN S\xC4ULEN HINTEREINANDER.")},
    {30, 240, kFontLargeGreen, N_("DAS VERSUCH-O-MAT SCHIEBT DAS 3D-BRETT SEITLICH.")},
    {30, 260, kFontLargeGreen, N_("JEDE FARBE TR\xC4GT IHR EIGENES ZEICHEN: SO SIND")},
    {30, 280, kFontLargeGreen, N_("DIE KUGELN AUCH OHNE FARBSINN ZU UNTERSCHEIDEN.")},
    {30, 300, kFontLargeGreen, N_("SOUND HALTEN: LINKS LAUTER, RECHTS LEISER.")},
    {30, 320, kFontLargeGreen, N_("KLICK MIT STRG: T\xD6NE AUS ODER WIEDER AN.")},
    {30, 340, kFontLargeGreen, N_("STARTSCHALTER, KLEIN GESCHRIEBEN:")},
    {30, 360, kFontLargeGreen, N_("--WINDOWED  FENSTER STATT VOLLBILD")},
    // --clock is for tests and demonstrations: told here it would hand every
    // player a way to know the secret code in advance.
    {30, 380, kFontLargeGreen, N_("--RECORD DATEI  DAS SPIEL ALS SKRIPT AUFZEICHNEN")},
    {30, 460, kFontLargeIce, N_("VIEL GL\xDC" "CK !")},
};

// Every key of the game, in the small font: what a hand does on the board in
// the left column, what works on every page (as the panel's buttons do) in the
// right one. The heading stands centred like the others; the lines begin below
// the heading box. A translation keeps each line no longer than its German.
constexpr int16_t kKeysLeft = 10, kKeysRight = 400;
constexpr PageLine kKeysLines[] = {
    // TRANSLATORS: six characters, blanks included, so the heading stays centred.
    {245, 110, kFontLargeGold, N_("TASTEN")},
    {kKeysLeft, 200, kFontPlain, N_("IM SPIEL")},
    {kKeysLeft, 212, kFontGreen, N_("1 BIS 9, 0, DIE TASTE RECHTS DANEBEN,")},
    {kKeysLeft, 222, kFontGreen, N_("ZEHNERBLOCK: FARBE 1 BIS 11 INS LOCH,")},
    {kKeysLeft, 232, kFontGreen, N_("  DANN WEITER ZUM N\xC4" "CHSTEN LEEREN LOCH")},
    {kKeysLeft, 244, kFontGreen, N_("PFEILE: EIN LOCH W\xC4HLEN [3D: TIEFE, H\xD6HE]")},
    {kKeysLeft, 256, kFontGreen, N_("TAB, UMSCHALT+TAB, + UND -: FARBE W\xC4HLEN")},
    {kKeysLeft, 268, kFontGreen, N_("ENTER, LEERTASTE: DIE FARBE INS LOCH")},
    {kKeysLeft, 280, kFontGreen, N_("R\xDC" "CKTASTE, STRG+Z: LETZTE KUGEL ZUR\xDC" "CK")},
    {kKeysLeft, 292, kFontGreen, N_("ENTF: DIE KUGEL IM LOCH ZUR\xDC" "CK")},
    {kKeysLeft, 304, kFontGreen, N_("H: TIPP DES TRAINERS")},
    {kKeysLeft, 316, kFontGreen, N_("3D: BILD AUF, BILD AB: VERSUCH DAVOR, DANACH")},
    {kKeysLeft, 326, kFontGreen, N_("  POS1: DER ERSTE, ENDE: DER AKTUELLE")},
    {kKeysLeft, 348, kFontPlain, N_("NAME F\xDCR DIE LOWSCORES")},
    {kKeysLeft, 360, kFontGreen, N_("BUCHSTABEN TIPPEN, AUCH \xC4, \xD6 UND \xDC")},
    {kKeysLeft, 372, kFontGreen, N_("R\xDC" "CKTASTE: DER LETZTE BUCHSTABE GEHT")},
    {kKeysLeft, 384, kFontGreen, N_("ENTF: <NEU>     ENTER: <ENTER>")},
    {kKeysLeft, 406, kFontPlain, N_("BEIM VERLASSEN")},
    {kKeysLeft, 418, kFontGreen, N_("ENTER, J: <JA>   ESC, N: <NEIN>   ?: <?>")},
    {kKeysRight, 200, kFontPlain, N_("AUF JEDER SEITE")},
    {kKeysRight, 212, kFontGreen, N_("STRG+N: <START>      STRG+E: <ENDE>")},
    {kKeysRight, 224, kFontGreen, N_("ESC, STRG+Q: <EXIT>")},
    {kKeysRight, 236, kFontGreen, N_("F1: <HILFE>  F2: <SPIEL>  F3: <TIPS>")},
    {kKeysRight, 248, kFontGreen, N_("F4: <TRICKS>  F5: <WERBUNG>  F6: TASTEN")},
    {kKeysRight, 260, kFontGreen, N_("STRG+M: <SOUND> AN ODER AUS")},
    {kKeysRight, 272, kFontGreen, N_("STRG+PFEIL HOCH, RUNTER: LAUTER, LEISER")},
    {kKeysRight, 284, kFontGreen, N_("STRG+T: <TRAINER> AN ODER AUS")},
    {kKeysRight, 306, kFontPlain, N_("OHNE LAUFENDES SPIEL")},
    {kKeysRight, 318, kFontGreen, N_("STRG+1 BIS 8: SPIELART")},
    {kKeysRight, 330, kFontGreen, N_("STRG+L: N\xC4" "CHSTE FARBWIEDERHOLUNG")},
    {kKeysRight, 352, kFontPlain, N_("FENSTER")},
    {kKeysRight, 364, kFontGreen, N_("F11, ALT+ENTER: VOLLBILD ODER FENSTER")},
    {kKeysRight, 386, kFontPlain, N_("NACH DEM SPIEL")},
    {kKeysRight, 398, kFontGreen, N_("R: <ANALYSE> DES LETZTEN SPIELS")},
    {kKeysRight, 410, kFontGreen, N_("  BILD AUF, BILD AB, POS1, ENDE: SEITEN")},
};

void QueueLines(const Catalogue& texts, GlyphQueue& glyphs, std::span<const PageLine> lines) {
    for (const PageLine& l : lines) QueueText(glyphs, l.X, l.Y, Tr(texts, l.Text), l.Font);
}

}  // namespace

void HelpPage(const Catalogue& texts, GlyphQueue& glyphs) { QueueLines(texts, glyphs, kHelpLines); }
void MakerPage(const Catalogue& texts, GlyphQueue& glyphs) { QueueLines(texts, glyphs, kMakerLines); }
void KeysPage(const Catalogue& texts, GlyphQueue& glyphs) { QueueLines(texts, glyphs, kKeysLines); }
void TipsPage(const Catalogue& texts, GlyphQueue& glyphs) { QueueLines(texts, glyphs, kTipsLines); }
void TricksPage(const Catalogue& texts, GlyphQueue& glyphs) { QueueLines(texts, glyphs, kTricksLines); }

}  // namespace orbitex
