// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of `orbitex`, read as GNU programs read theirs, by
// getopt_long: `--opt=value` or `--opt value`, any unambiguous beginning of a
// long option (`--win`), `-h`, and `--` to end the options. The game takes no
// other arguments.

#include <string>
#include <string_view>
#include <vector>

#include "shell/CommandLine.h"
#include "text/Catalogue.h"

namespace orbitex {

// False with one line saying what is wrong for anything but the known
// options, in the language of `texts` and in code page 1252, as all the
// game's texts are.
bool ParseGameOptions(const std::vector<std::string_view>& args, GameOptions& options, std::string& error,
                      const Catalogue& texts = Catalogue());

// The value of the last `--lang` among `args` as the parser reads them, read
// before the rest, since the messages about the rest are in that language.
// Empty when there is none.
std::string LanguageFlag(const std::vector<std::string_view>& args);

}  // namespace orbitex
