// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which language a start shows, chosen as gettext chooses it, but from the
// environment's words alone: a locale need not be generated on this machine
// for its language to be shown.
//
//   1. `--lang CODE` wins.
//   2. The locale is the first set of LC_ALL, LC_MESSAGES, LANG. When there is
//      none, or it is C or POSIX, the game is English (gettext ignores
//      LANGUAGE then too).
//   3. Otherwise the first entry of the colon list LANGUAGE whose language the
//      game has, then the locale's own language, if the game has it.
//   4. English.
// A language is named by the part of a locale name before '_', '.' or '@'
// ("de_AT.UTF-8@euro" is "de"). German and English the game always has; any
// other language needs its installed catalogue.

#include <functional>
#include <string>
#include <string_view>

namespace orbitex {

// The variables as read; null or empty means unset.
struct LocaleEnvironment {
    const char* Language = nullptr;
    const char* LcAll = nullptr;
    const char* LcMessages = nullptr;
    const char* Lang = nullptr;
};

// The language part of a locale name; empty for C, POSIX and an empty name.
std::string LanguageOfLocale(std::string_view locale);

std::string ChooseLanguage(std::string_view flag, const LocaleEnvironment& env,
                           const std::function<bool(const std::string&)>& have);

}  // namespace orbitex
