// SPDX-License-Identifier: GPL-3.0-or-later
// The renderer flag of the command line.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/GameArguments.h"
#include "shell/CommandLine.h"

namespace orbitex {
namespace {

// Runs ParseGameOptions on argument lists with the renderer flag and checks the choice it stores
// or the message it gives. A fresh options object for each case lets the empty list show the
// default, Auto.
TEST(RendererOption, AutoUnlessAChoiceIsGiven) {
    const struct {
        std::vector<std::string_view> args;
        RendererChoice choice;
    } cases[] = {
        {{}, RendererChoice::Auto},
        {{"--renderer", "auto"}, RendererChoice::Auto},
        {{"--renderer", "gpu"}, RendererChoice::Gpu},
        {{"--renderer", "software", "--windowed"}, RendererChoice::Software},
        {{"--renderer", "gpu", "--renderer", "software"}, RendererChoice::Software},  // the last one counts
    };
    for (const auto& c : cases) {
        GameOptions o;
        std::string error;
        ASSERT_TRUE(ParseGameOptions(c.args, o, error)) << error;
        EXPECT_EQ(o.Renderer, c.choice) << c.args.size();
    }
}

TEST(RendererOption, AnythingElseIsRefusedSayingWhatIsAllowed) {
    // A missing value, an empty one, an unknown one and one in capitals. In the last list
    // --windowed is taken as the renderer's value, not as an option, and so is refused.
    const std::vector<std::vector<std::string_view>> bad = {
        {"--renderer"}, {"--renderer", ""}, {"--renderer", "opengl"}, {"--renderer", "GPU"}, {"--renderer", "--windowed"},
    };
    for (const auto& args : bad) {
        GameOptions o;
        std::string error;
        // The message is searched for the choices only, not compared whole.
        EXPECT_FALSE(ParseGameOptions(args, o, error)) << args.size();
        // In whichever language: the choices are the same words in all of them.
        for (const char* choice : {"auto, gpu ", " software"}) EXPECT_NE(error.find(choice), std::string::npos) << error;
    }
    // The usage text must offer the same three words.
    EXPECT_NE(std::string(GameUsage()).find("--renderer auto|gpu|software"), std::string::npos);
}

}  // namespace
}  // namespace orbitex
