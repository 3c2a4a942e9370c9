// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every text the coach puts on the screen, in one place: the game's German
// (upper case, code page 1252) with the English line each one stands for, for
// the catalogues. A number goes between Before and After.

namespace orbitex::coach_texts {

// The panel's coach button, two lines: its name over whether it is on.
inline constexpr const char* kCoachButton = "TRAINER";  // "COACH"
inline constexpr const char* kCoachOn = "AN";           // "ON"
inline constexpr const char* kCoachOff = "AUS";         // "OFF"
// The button that asks for a suggested attempt (also the key H).
inline constexpr const char* kSuggestButton = "TIPP";   // "HINT"

// The heading box of a running game with the coach on. A 2D board leaves the
// whole box free: a heading, the count in large digits with its words under
// it, and how to ask for a suggestion.
inline constexpr const char* kHeading = "TRAINER";                         // "COACH"
inline constexpr const char* kBoundBefore = "MEHR ALS ";                   // "MORE THAN "
inline constexpr const char* kCodesLeft = "CODES SIND NOCH M\xD6GLICH";    // "CODES ARE STILL POSSIBLE"
inline constexpr const char* kOneCodeLeft = "CODE IST NOCH M\xD6GLICH";    // "CODE IS STILL POSSIBLE"
inline constexpr const char* kHowToAsk = "TIPP ODER TASTE H: EIN VORSCHLAG";  // "HINT OR KEY H: A SUGGESTION"
// A 3D board's box holds the attempt chooser: the count takes one line there.
inline constexpr const char* kExactBefore = "NOCH ";                       // "" (English: "n CODES STILL POSSIBLE")
inline constexpr const char* kExactAfter = " CODES M\xD6GLICH";            // " CODES STILL POSSIBLE"
inline constexpr const char* kOneLeft = "NUR NOCH 1 CODE M\xD6GLICH";      // "ONLY 1 CODE POSSIBLE"
inline constexpr const char* kBoundAfter = " CODES M\xD6GLICH";            // " CODES POSSIBLE"
// While the coach's thread works on the latest rating.
inline constexpr const char* kThinking = "TRAINER RECHNET ...";            // "COACH IS THINKING ..."

// A won game the coach helped with: it does not enter the lowscore table.
inline constexpr const char* kNoEntry = "MIT TRAINER: KEIN EINTRAG";      // "WITH COACH: NO ENTRY"

}  // namespace orbitex::coach_texts
