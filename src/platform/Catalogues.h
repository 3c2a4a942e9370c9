// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the compiled catalogues are and which one a start loads. A build's run
// folder holds them under locale/LANG/LC_MESSAGES/orbitex.mo, an installed game
// under share/locale beside its program, where gettext expects them.

#include <string>
#include <vector>

#include "text/Catalogue.h"
#include "text/Language.h"

namespace orbitex {

// The folders searched, in order: `runFolder`/locale when given, then
// share/locale beside the program, then the locale/ of a build's run folder
// beside it.
std::vector<std::string> LocaleFolders(const std::string& runFolder);

// The catalogue file of `language` in the first folder that has one; empty when none does.
std::string CatalogueFile(const std::vector<std::string>& folders, const std::string& language);

// Every catalogue file of every language in `folders` (the game reads them,
// so a record must never replace one).
std::vector<std::string> CatalogueFiles(const std::vector<std::string>& folders);

// Whether the game can show `language`: German and English always (German is
// built in; English falls back to it with a warning), any other with its catalogue.
bool HaveLanguage(const std::vector<std::string>& folders, const std::string& language);

// The catalogue of `language`. German without a catalogue file is the built-in
// German. For a missing or broken file `warning` says so in one line (naming
// the file, its bytes and name escaped as Printable does) and the game shows
// German.
Catalogue LoadLanguage(const std::vector<std::string>& folders, const std::string& language, std::string& warning);

// The environment's variables as ChooseLanguage reads them.
LocaleEnvironment ReadLocaleEnvironment();

}  // namespace orbitex
