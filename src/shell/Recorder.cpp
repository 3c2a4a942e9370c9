// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/Recorder.h"

#include <sstream>

#include "shell/GameRun.h"
#include "shell/StateDump.h"
#include "text/TextEncoding.h"

namespace orbitex {

// Builds the replay script as text in one buffer, starting from the header. Events and clock
// readings append lines at once, while ticks are only counted, and the count is written as a
// single line before the next line that must follow them. TakeLines empties the buffer as play
// goes on, and Finish adds the closing state to whatever is left.
ScriptRecorder::ScriptRecorder(std::string header) : script_(std::move(header)) {}

void ScriptRecorder::FlushTicks() {
    if (pendingTicks_ == 0) return;
    script_ += "tick " + std::to_string(pendingTicks_) + "\n";
    pendingTicks_ = 0;
}

void ScriptRecorder::Event(const InputEvent& e) {
    // The middle button does nothing in the game, and the script has no word for it.
    const bool mouseButton = e.Kind == InputKind::Down || e.Kind == InputKind::Up;
    // Returning before the flush keeps an ignored press from splitting a run of ticks in two.
    if (mouseButton && e.Button == MouseButton::Middle) return;
    FlushTicks();
    const char* button = e.Button == MouseButton::Left ? "left" : "right";
    switch (e.Kind) {
        case InputKind::Move:
            script_ += "move " + std::to_string(e.X) + " " + std::to_string(e.Y) + "\n";
            break;
        case InputKind::Down:
            script_ += std::string("down ") + button + (e.Ctrl ? " ctrl\n" : "\n");
            break;
        case InputKind::Up:
            script_ += std::string("up ") + button + "\n";
            break;
        case InputKind::Click:
            script_ += "click\n";
            break;
        case InputKind::KeyDown:
            if (e.Key.Code == Key::Typed) {
                // The character is a single Windows-1252 byte, converted because the script holds
                // UTF-8.
                script_ += "type " + Cp1252ToUtf8(std::string(1, static_cast<char>(e.Key.Char))) + "\n";
                break;
            }
            script_ += std::string("key ") + KeyWord(e.Key.Code) + (e.Key.Ctrl ? " ctrl" : "") +
                       (e.Key.Alt ? " alt" : "") + (e.Key.Shift ? " shift" : "") + "\n";
            break;
    }
}

void ScriptRecorder::Tick(int32_t clockMs) {
    if (clockMs >= 0) {
        // Earlier ticks go out first, so the clock line stands right before the tick that read it:
        // ticks of -1, -1 and 500 give "tick 2", "clock 500", with one tick pending.
        FlushTicks();
        script_ += "clock " + std::to_string(clockMs) + "\n";
    }
    ++pendingTicks_;
}

std::string ScriptRecorder::TakeLines() {
    // Pending ticks stay counted, not written, so a run still growing remains one line.
    std::string lines;
    lines.swap(script_);
    return lines;
}

std::string ScriptRecorder::Finish(GameRun& run) {
    FlushTicks();
    // The dump shows the input applied so far, as the replay tool's does.
    run.ApplyPending();
    std::ostringstream dump;
    WriteDump(run.State(), dump);
    std::istringstream lines(dump.str());
    std::string line;
    script_ += "# the state after the last tick\n";
    while (std::getline(lines, line)) script_ += "expect " + line + "\n";
    return script_;
}

}  // namespace orbitex
