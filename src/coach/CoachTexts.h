// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every text the coach puts on the screen, in one place: the game's German
// (upper case, code page 1252), each the key of its translation in the
// catalogues (po/*.po); the pages that show them look them up. A count goes
// where "%d" stands.

// The marker xgettext extracts by, as text/Catalogue.h defines it (this
// service may not include that one).
#ifndef N_
#define N_(text) text
#endif

namespace orbitex::coach_texts {

// The panel's coach button, two lines: its name over whether it is on.
inline constexpr const char* kCoachButton = N_("TRAINER");
inline constexpr const char* kCoachOn = N_("AN");
inline constexpr const char* kCoachOff = N_("AUS");
// The button that asks for a suggested attempt (also the key H).
inline constexpr const char* kSuggestButton = N_("TIPP");

// The heading box of a running game with the coach on. A 2D board leaves the
// whole box free: a heading, the count in large digits with its words under
// it, and how to ask for a suggestion.
inline constexpr const char* kHeading = N_("TRAINER");
// TRANSLATORS: a lower bound of the codes still possible, in large digits.
inline constexpr const char* kBoundCount = N_("MEHR ALS %d");
inline constexpr const char* kCodesLeft = N_("CODES SIND NOCH M\xD6GLICH");
inline constexpr const char* kOneCodeLeft = N_("CODE IST NOCH M\xD6GLICH");
inline constexpr const char* kHowToAsk = N_("TIPP ODER TASTE H: EIN VORSCHLAG");
// A 3D board's box holds the attempt chooser: the count takes one line there.
inline constexpr const char* kExactLine = N_("NOCH %d CODES M\xD6GLICH");
inline constexpr const char* kOneLeft = N_("NUR NOCH 1 CODE M\xD6GLICH");
inline constexpr const char* kBoundLine = N_("MEHR ALS %d CODES M\xD6GLICH");
// While the coach's thread works on the latest rating.
inline constexpr const char* kThinking = N_("TRAINER RECHNET ...");

// A won game the coach helped with: it does not enter the lowscore table.
inline constexpr const char* kNoEntry = N_("MIT TRAINER: KEIN EINTRAG");

}  // namespace orbitex::coach_texts
