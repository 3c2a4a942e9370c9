// SPDX-License-Identifier: GPL-3.0-or-later
// The game's command line read as GNU programs read theirs: values after '='
// or in the next argument, unambiguous beginnings of long options, `--` to
// end the options, and one line saying what is wrong.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/GameArguments.h"
#include "shell/CommandLine.h"

namespace orbitex {
namespace {

TEST(GameArguments, ValuesAfterAnEqualsSignOrInTheNextArgument) {
    const struct {
        std::vector<std::string_view> args;
        RendererChoice renderer;
        int32_t clock;  // -1: not frozen
        std::string_view language, record;
        bool windowed;
    } cases[] = {
        {{"--renderer=gpu"}, RendererChoice::Gpu, -1, "", "", false},
        {{"--renderer", "gpu"}, RendererChoice::Gpu, -1, "", "", false},
        {{"--lang=de", "--clock=5"}, RendererChoice::Auto, 5, "de", "", false},
        {{"--clock", "0", "--record=r.txt"}, RendererChoice::Auto, 0, "", "r.txt", false},
        // A value may begin with '-' or hold '=': it is the option's, whatever it looks like.
        {{"--record", "--windowed"}, RendererChoice::Auto, -1, "", "--windowed", false},
        {{"--record=a=b"}, RendererChoice::Auto, -1, "", "a=b", false},
        // Any beginning that names one option alone is that option.
        {{"--win", "--rend=software", "--c", "7", "--la", "en"}, RendererChoice::Software, 7, "en", "", true},
        {{"--rec", "x"}, RendererChoice::Auto, -1, "", "x", false},
        // `--` ends the options; nothing may follow, as the game takes no other arguments.
        {{"--windowed", "--"}, RendererChoice::Auto, -1, "", "", true},
        {{"--"}, RendererChoice::Auto, -1, "", "", false},
    };
    for (const auto& c : cases) {
        GameOptions o;
        std::string error;
        ASSERT_TRUE(ParseGameOptions(c.args, o, error)) << c.args[0] << ": " << error;
        EXPECT_EQ(o.Renderer, c.renderer) << c.args[0];
        EXPECT_EQ(o.ClockFrozen, c.clock >= 0) << c.args[0];
        if (c.clock >= 0) {
            EXPECT_EQ(o.ClockMs, c.clock) << c.args[0];
        }
        EXPECT_EQ(o.Language, c.language) << c.args[0];
        EXPECT_EQ(o.RecordFile, c.record) << c.args[0];
        EXPECT_EQ(o.Windowed, c.windowed) << c.args[0];
    }
}

TEST(GameArguments, WhatIsWrongInOneLine) {
    const struct {
        std::vector<std::string_view> args;
        std::string_view says;
    } cases[] = {
        {{"--fullscreen"}, "unbekannte Option '--fullscreen'"},
        {{"--fullscreen=1"}, "unbekannte Option '--fullscreen'"},
        {{"-w"}, "unbekannte Option '-w'"},
        {{"-hx"}, "unbekannte Option '-x'"},
        {{"--re", "x"}, "die Option '--re' ist mehrdeutig"},
        {{"--re=x"}, "die Option '--re' ist mehrdeutig"},
        {{"--windowed=yes"}, "die Option '--windowed' nimmt keinen Wert"},
        {{"--help=1"}, "die Option '--help' nimmt keinen Wert"},
        {{"--clock"}, "--clock braucht eine Uhrzeit in Millisekunden"},
        {{"--clock="}, "--clock nimmt Millisekunden nach Mitternacht, 0 bis 86399999, nicht ''"},
        {{"--clock=12ms"}, "--clock nimmt Millisekunden nach Mitternacht, 0 bis 86399999, nicht '12ms'"},
        {{"--renderer"}, "--renderer braucht auto, gpu oder software"},
        {{"--renderer="}, "--renderer braucht auto, gpu oder software"},
        {{"--record"}, "--record braucht eine Datei, in die das Replay-Skript geschrieben wird"},
        {{"--record="}, "--record braucht eine Datei, in die das Replay-Skript geschrieben wird"},
        {{"--windowed", "--lang"}, "--lang braucht eine Sprache, etwa de oder en"},
        {{"--lang="}, "--lang braucht eine Sprache, etwa de oder en"},
        {{"game.dat"}, "unbekanntes Argument 'game.dat'"},
        {{""}, "unbekanntes Argument ''"},
        {{"-"}, "unbekanntes Argument '-'"},
        {{"--windowed", "extra", "--bogus"}, "unbekanntes Argument 'extra'"},  // the first fault is named
        {{"--", "--windowed"}, "unbekanntes Argument '--windowed'"},
        {{"--help", "--bogus"}, "unbekannte Option '--bogus'"},
    };
    for (const auto& c : cases) {
        GameOptions o;
        std::string error;
        EXPECT_FALSE(ParseGameOptions(c.args, o, error)) << c.args[0];
        EXPECT_EQ(error, c.says) << c.args[0];
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(GameArguments, TheLanguageIsFoundAsTheParserFindsIt) {
    const struct {
        std::vector<std::string_view> args;
        std::string_view language;
    } cases[] = {
        {{}, ""},
        {{"--lang", "de"}, "de"},
        {{"--lang=de"}, "de"},
        {{"--la=en", "--windowed"}, "en"},
        {{"--lang", "de", "--lang=en"}, "en"},  // the last one counts
        {{"--record", "--lang", "x"}, ""},      // a value, not the option
        {{"--", "--lang", "de"}, ""},           // not an option after `--`
        {{"--bogus", "--lang", "de"}, "de"},    // its messages come in the language asked for
    };
    for (const auto& c : cases) EXPECT_EQ(LanguageFlag(c.args), c.language) << c.args.size();
}

}  // namespace
}  // namespace orbitex
