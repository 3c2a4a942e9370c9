// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The catalogues the build compiled into the run folder, for tests that play
// in a language.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Files.h"
#include "text/Catalogue.h"

namespace orbitex::test {

// The catalogue of `language`. A test that asks for one the build did not
// make fails here.
inline Catalogue BuiltTexts(const std::string& language) {
    const std::string file = std::string(ORBITEX_RUN_DIR) + "/locale/" + language + "/LC_MESSAGES/orbitex.mo";
    std::vector<uint8_t> bytes;
    std::string error;
    Catalogue texts;
    if (!ReadWholeFile(file, bytes, error) || !Catalogue::FromMo(bytes, texts, error))
        ADD_FAILURE() << file << ": " << error;
    return texts;
}

}  // namespace orbitex::test
