// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder writes keys as the replay script's key lines, in the order they
// came among the mouse's events.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/HeadlessMachine.h"
#include "shell/GameRun.h"
#include "shell/Recorder.h"

namespace orbitex {
namespace {

// Sets only the kind and the key, so the position and button of a key event keep their default
// values.
InputEvent KeyEvent(Key code, bool ctrl = false, bool alt = false) {
    InputEvent e{InputKind::KeyDown};
    e.Key = {code, ctrl, alt};
    return e;
}

// Splits a recording into its lines and drops those that begin with "expect ", so that the
// comparison covers the header, the input and the ticks but not the values of the game's state.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("expect ", 0) != 0) lines.push_back(line);
    return lines;
}

TEST(Recorder, WritesEachKeyWithItsModifiersAmongTheMouseEvents) {
    HeadlessMachine machine(ORBITEX_RUN_DIR);
    GameRun run(machine);
    ScriptRecorder recorder("# header\n");
    const InputEvent events[] = {
        {InputKind::Move, MouseButton::Left, false, 10, 20},
        KeyEvent(Key::Escape),
        KeyEvent(Key::Q, true),
        KeyEvent(Key::Return, false, true),
        KeyEvent(Key::F11),
        {InputKind::Down, MouseButton::Left, false, 10, 20},
        KeyEvent(Key::F1, true, true),
        KeyEvent(Key::H),
    };
    // The run gets the same events as the recorder, because Finish is given that run and must find
    // it where the recorded input leads.
    for (const InputEvent& e : events) {
        recorder.Event(e);
        run.Push(e);
    }
    recorder.Tick(-1);
    run.Tick();
    // The order is part of the check: ctrl comes before alt, and the tick follows all eight
    // events. The press at 10, 20 is written without its position, which the move line has already
    // given.
    const std::vector<std::string> expected = {
        "# header", "move 10 20", "key escape",  "key q ctrl", "key return alt", "key f11",
        "down left", "key f1 ctrl alt", "key h", "tick 1", "# the state after the last tick",
    };
    EXPECT_EQ(Lines(recorder.Finish(run)), expected);
}

TEST(Recorder, EveryKeyHasAWordTheScriptReadsBack) {
    for (const KeyWordRow& row : kKeyWords) {
        Key back = Key::H;
        ASSERT_TRUE(KeyFromWord(KeyWord(row.Code), back)) << row.Word;
        EXPECT_EQ(back, row.Code) << row.Word;
    }
    Key unused = Key::Escape;
    // Words match exactly and in lower case: "escape" is what the recorder writes, so "Escape" is
    // no word for it.
    EXPECT_FALSE(KeyFromWord("tabulator", unused));
    EXPECT_FALSE(KeyFromWord("f12", unused));
    EXPECT_FALSE(KeyFromWord("Escape", unused));
}

}  // namespace
}  // namespace orbitex
