// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of `orbitex`.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/Catalogue.h"

namespace orbitex {

// How frames reach the screen: `Gpu` through the OpenGL renderer, `Software`
// through SDL's own without OpenGL at all, `Auto` the OpenGL one only where a
// GPU does the work (a software OpenGL rasteriser costs ten times SDL's).
enum class RendererChoice { Auto, Gpu, Software };

struct GameOptions {
    bool Windowed = false;
    bool Help = false;
    bool Version = false;
    bool ClockFrozen = false;
    int32_t ClockMs = 0;  // the frozen time of day, when ClockFrozen
    std::string RecordFile;  // where to write the replay script of this run, if anywhere
    RendererChoice Renderer = RendererChoice::Auto;
    std::string Language;  // --lang: the language asked for, empty to follow the environment
};

// The parser of these options is platform/GameArguments.h (getopt_long).

// A time of day in milliseconds, 0 .. 86399999, digits only (the replay tool
// takes the same value).
inline bool ParseTimeOfDay(std::string_view text, int32_t& ms) {
    if (text.empty() || text.size() > 8) return false;
    int32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value > 86399999) return false;
    ms = value;
    return true;
}

// The --help text in the language of `texts`, code page 1252.
std::string GameUsage(const Catalogue& texts = Catalogue());

}  // namespace orbitex
