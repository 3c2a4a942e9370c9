// SPDX-License-Identifier: GPL-3.0-or-later
// orbitex-replay: the game core driven by a script, headless. Bug reports and
// end-to-end checks replay the same ticks and mouse events the game would see.

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "Script.h"
#include "lowscore/LowscoreFile.h"
#include "platform/Bmp.h"
#include "platform/Catalogues.h"
#include "platform/Files.h"
#include "platform/HeadlessMachine.h"
#include "platform/Png.h"
#include "shell/CommandLine.h"
#include "shell/FrameTick.h"
#include "shell/Game.h"
#include "shell/Quiescence.h"
#include "shell/StateDump.h"

namespace {

using orbitex::replay::Command;
using orbitex::replay::Escaped;
using orbitex::replay::Op;
using orbitex::replay::ScriptReader;

constexpr int32_t kTickMs = 33;
constexpr int32_t kDayMs = 86400000;

const char* kUsage =
    "usage: orbitex-replay [--dir DIR] [--clock MS] [--lang LANG] [--sleep-when-idle] [--trace FILE] SCRIPT\n"
    "Runs the game headless in DIR (default: here) under the commands of SCRIPT:\n"
    "  tick N | move X Y | down left|right [ctrl] | up left|right | click\n"
    "  key KEY [ctrl] [alt] [shift]   (KEY: 0..9, minus, kp_0..kp_9, kp_plus, kp_minus,\n"
    "      left, right, up, down, return, space, backspace, delete, tab, pageup,\n"
    "      pagedown, home, end, escape, f1..f6, f11, a..z)\n"
    "  type LETTERS   (letters typed as text: A..Z, umlauts, ?)\n"
    "  clock MS | shot FILE.bmp|FILE.png | dump FILE|- | expect KEY VALUE...\n"
    "  lang LANG (before the first tick)\n"
    "The texts are German unless --lang or a lang command asks for another\n"
    "language; its catalogue is looked up under DIR/locale, then where the tool\n"
    "is installed. The environment's language plays no part.\n"
    "The time of day starts at 0 ms and advances 33 ms per tick; --clock MS (or a\n"
    "clock command) freezes it. An expect line that the dump does not hold stops\n"
    "the run with status 1, and so does a game that quits with lowscore entries it\n"
    "could not write.\n"
    "--sleep-when-idle skips the ticks the real game sleeps through (once a tick\n"
    "has changed nothing a tick without input could change, until the next event),\n"
    "counting them as run, and says on stderr how many it skipped. --trace FILE\n"
    "writes a line for every tick: its number and checksums of the frame on the\n"
    "screen and of the state dump; a run that sleeps must trace as one that does not.\n";

int UsageError(const std::string& why) {
    std::fprintf(stderr, "orbitex-replay: %s\n%s", Escaped(why).c_str(), kUsage);
    return 2;
}

// Lines of the dump (names from the table among them) shown escaped, each on a line of its own.
std::string EscapedLines(const std::string& lines) {
    std::string out;
    size_t from = 0;
    while (from < lines.size()) {
        const size_t end = lines.find('\n', from);
        const std::string line = lines.substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (end != std::string::npos || !line.empty()) out += Escaped(line) + (end == std::string::npos ? "" : "\n");
        if (end == std::string::npos) break;
        from = end + 1;
    }
    return out;
}

bool EndsWithPng(const std::string& file) {
    return file.size() >= 4 && (file.compare(file.size() - 4, 4, ".png") == 0 || file.compare(file.size() - 4, 4, ".PNG") == 0);
}

class Replay {
public:
    Replay(bool clockFrozen, int32_t clockMs, bool sleepWhenIdle, std::ostream* trace)
        : clockFrozen_(clockFrozen), clockMs_(clockMs), sleepWhenIdle_(sleepWhenIdle), trace_(trace) {
        game_ = std::make_unique<orbitex::Game>(machine_);
        orbitex::CreateGame(*game_);
        // The coach answers within the tick here, so a script sees its answer
        // in the same tick on every run, however busy the machine.
        game_->coach.Lockstep = true;
    }

    // Shows the texts of `language`: German needs no catalogue, any other one
    // that cannot be loaded stops the run rather than show German unasked.
    bool SetLanguage(const std::string& language, std::string& error) {
        std::string warning;
        orbitex::Catalogue texts = orbitex::LoadLanguage(orbitex::LocaleFolders("."), language, warning);
        if (!warning.empty()) {
            error = warning;
            return false;
        }
        game_->texts = std::move(texts);
        return true;
    }

    // The exit status if the run has to end here, or -1 to go on. `shown` is
    // the name a shot or a dump was given in the script, for messages.
    int Run(const Command& c, const std::string& shown) {
        orbitex::Game& g = *game_;
        switch (c.op) {
            case Op::Tick:
                for (int32_t i = 0; i < c.count && g.shell.TimerEnabled; ++i) {
                    machine_.SetClock(clockFrozen_ ? clockMs_ : static_cast<int32_t>((int64_t(ticks_) * kTickMs) % kDayMs));
                    // The dump shows the waves of the last tick from the game's own
                    // record; kept here they would pile up for as long as the run.
                    machine_.Waves().clear();
                    if (sleepWhenIdle_ && quiet_ && !pushed_) {
                        ++g.shell.TickCount;  // as the real game counts a tick it slept through
                        ++slept_;
                    } else {
                        orbitex::RunTick(g);
                        quiet_ = watch_.AfterTick(g, pushed_);
                        pushed_ = false;
                    }
                    ++ticks_;
                    if (trace_ != nullptr) Trace();
                    // As the game would, the run fails once it has quit with entries it could not save.
                    lowscoresLost_ = g.shell.QuitRequested && g.lowscores.SaveFailed;
                    // Once the quit is handled the game would have ended: no further tick runs.
                    if (!g.shell.TimerEnabled && !g.shell.StartUpError.empty()) {
                        std::fprintf(stderr, "orbitex-replay: cannot start: %s\n", Escaped(g.shell.StartUpError).c_str());
                        return 1;
                    }
                }
                break;
            case Op::Move:
                Push(orbitex::InputKind::Move, c);
                break;
            case Op::Down:
                Push(orbitex::InputKind::Down, c);
                break;
            case Op::Up:
                Push(orbitex::InputKind::Up, c);
                break;
            case Op::Click:
                Push(orbitex::InputKind::Click, c);
                break;
            case Op::Key: {
                orbitex::InputEvent e{orbitex::InputKind::KeyDown, orbitex::MouseButton::Left, c.key.Ctrl,
                                      static_cast<int16_t>(lastX_), static_cast<int16_t>(lastY_)};
                e.Key = c.key;
                orbitex::PushInput(*game_, e);
                pushed_ = true;
                break;
            }
            case Op::Type:
                for (const char ch : c.typed) {
                    orbitex::InputEvent e{orbitex::InputKind::KeyDown, orbitex::MouseButton::Left, false,
                                          static_cast<int16_t>(lastX_), static_cast<int16_t>(lastY_)};
                    e.Key = {orbitex::Key::Typed, false, false, false, static_cast<uint8_t>(ch)};
                    orbitex::PushInput(*game_, e);
                    pushed_ = true;
                }
                break;
            case Op::Clock:
                clockFrozen_ = true;
                clockMs_ = c.count;
                break;
            case Op::Expect:
                return Expect(c);
            case Op::Lang: {
                std::string error;
                if (ticks_ > 0) {
                    std::fprintf(stderr, "orbitex-replay: line %d: lang must come before the first tick\n", c.line);
                    return 2;
                }
                if (!SetLanguage(c.language, error)) {
                    std::fprintf(stderr, "orbitex-replay: line %d: %s\n", c.line, error.c_str());
                    return 1;
                }
                break;
            }
            case Op::Shot: {
                // Before the first tick nothing was presented: the screen is the black back buffer.
                const orbitex::Surface& frame = machine_.PresentCount() > 0 ? machine_.LastFrame() : g.backBuffer;
                if (!WriteOutput(c, shown, EndsWithPng(c.file) ? orbitex::EncodePng(frame) : orbitex::EncodeBmp(frame)))
                    return 1;
                break;
            }
            case Op::Dump: {
                // The dump shows the input given so far, as the game would before its next tick.
                orbitex::ApplyInput(g);
                if (c.file == "-") {
                    orbitex::WriteDump(g, std::cout);
                    std::cout.flush();
                    break;
                }
                std::ostringstream dump;
                orbitex::WriteDump(g, dump);
                const std::string text = dump.str();
                if (!WriteOutput(c, shown, std::vector<uint8_t>(text.begin(), text.end()))) return 1;
                break;
            }
        }
        return -1;
    }

    // The status of a script run to its end.
    int EndStatus() const { return lowscoresLost_ ? 1 : 0; }

    int64_t Ticks() const { return ticks_; }
    int64_t Slept() const { return slept_; }

private:
    // A shot or a dump, written as a file the player asked for: a new file or
    // a regular file of their own replaced whole, never through a link, never
    // into a pipe or a device. False, said in one line, otherwise.
    static bool WriteOutput(const Command& c, const std::string& shown, const std::vector<uint8_t>& bytes) {
        std::string error;
        if (orbitex::WriteOutputFile(c.file, bytes, error)) return true;
        std::fprintf(stderr, "orbitex-replay: line %d: %s: %s\n", c.line, Escaped(shown).c_str(), Escaped(error).c_str());
        return false;
    }

    void Push(orbitex::InputKind kind, const Command& c) {
        orbitex::Game& g = *game_;
        // Presses and releases happen where the pointer was last moved to.
        const auto x = static_cast<int16_t>(kind == orbitex::InputKind::Move ? c.x : lastX_);
        const auto y = static_cast<int16_t>(kind == orbitex::InputKind::Move ? c.y : lastY_);
        if (kind == orbitex::InputKind::Move) {
            lastX_ = c.x;
            lastY_ = c.y;
        }
        orbitex::PushInput(g, {kind, c.button, c.ctrl, x, y});
        pushed_ = true;
    }

    // FNV-1a, enough to tell two runs' frames and dumps apart.
    static uint64_t Checksum(const void* data, size_t size) {
        uint64_t h = 14695981039346656037ull;
        for (size_t i = 0; i < size; ++i) h = (h ^ static_cast<const unsigned char*>(data)[i]) * 1099511628211ull;
        return h;
    }

    void Trace() {
        const orbitex::Game& g = *game_;
        const orbitex::Surface& frame = machine_.PresentCount() > 0 ? machine_.LastFrame() : g.backBuffer;
        std::ostringstream dump;
        orbitex::WriteDump(g, dump);
        const std::string d = dump.str();
        char line[96];
        std::snprintf(line, sizeof line, "tick %d frame %016llx dump %016llx\n", g.shell.TickCount,
                      static_cast<unsigned long long>(Checksum(frame.Pixels.data(), frame.Pixels.size() * 2)),
                      static_cast<unsigned long long>(Checksum(d.data(), d.size())));
        *trace_ << line;
    }

    int Expect(const Command& c) {
        orbitex::Game& g = *game_;
        orbitex::ApplyInput(g);
        std::ostringstream dump;
        orbitex::WriteDump(g, dump);
        std::istringstream lines(dump.str());
        const std::string key = c.expected.substr(0, c.expected.find(' '));
        std::string line, instead;
        int shown = 0;
        while (std::getline(lines, line)) {
            if (line == c.expected) return -1;
            if (line.compare(0, key.size() + 1, key + " ") == 0 && shown < 6) {
                instead += "\n  " + line;
                ++shown;
            }
        }
        const std::string holds = instead.empty() ? "no such line" : "instead:" + EscapedLines(instead);
        std::fprintf(stderr, "orbitex-replay: line %d: expected \"%s\"; the dump holds %s\n", c.line,
                     Escaped(c.expected).c_str(), holds.c_str());
        return 1;
    }

    orbitex::HeadlessMachine machine_{"."};
    std::unique_ptr<orbitex::Game> game_;
    bool clockFrozen_;
    int32_t clockMs_;
    int64_t ticks_ = 0;
    int32_t lastX_ = 400;
    int32_t lastY_ = 300;
    bool lowscoresLost_ = false;
    bool sleepWhenIdle_;
    std::ostream* trace_;
    orbitex::QuiescenceWatch watch_;
    bool quiet_ = false;   // the last tick run was judged quiet
    bool pushed_ = false;  // events came since the last tick run
    int64_t slept_ = 0;
};

// What `sysexits` calls EX_SOFTWARE: the program itself went wrong.
constexpr int kInternalError = 70;

int Run(int argc, char** argv) {
    std::string dir = ".";
    std::string script;
    std::string language = "de";
    std::string trace;
    bool sleepWhenIdle = false;
    bool clockFrozen = false;
    int32_t clockMs = 0;
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if (a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--sleep-when-idle") {
            sleepWhenIdle = true;
            continue;
        }
        if (a == "--dir" || a == "--clock" || a == "--lang" || a == "--trace") {
            if (i + 1 >= args.size()) return UsageError(std::string(a) + " needs a value");
            const std::string_view v = args[++i];
            if (a == "--dir") {
                dir = v;
            } else if (a == "--trace") {
                trace = v;
            } else if (a == "--lang") {
                language = v;
            } else if (!orbitex::ParseTimeOfDay(v, clockMs)) {
                return UsageError("--clock takes milliseconds after midnight, 0 to 86399999, not '" + std::string(v) + "'");
            } else {
                clockFrozen = true;
            }
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            return UsageError("unknown option '" + std::string(a) + "'");
        } else if (script.empty()) {
            script = a;
        } else {
            return UsageError("only one script");
        }
    }
    if (script.empty()) return UsageError("no script given");

    // Only a regular file, within bounds: a device, a pipe or a file without
    // end would be read forever.
    std::vector<uint8_t> bytes;
    std::string error;
    if (!orbitex::ReadWholeFile(script, bytes, error, orbitex::replay::kMaxScriptBytes)) {
        std::fprintf(stderr, "orbitex-replay: cannot read %s: %s\n", Escaped(script).c_str(), error.c_str());
        return 2;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Every line is checked before anything runs; the commands are read again
    // one by one as they run, so a long script is held only as its text.
    bool relativeOutput = false;
    {
        ScriptReader reader(text);
        Command c;
        for (ScriptReader::Step step; (step = reader.Next(c, error)) != ScriptReader::Step::End;) {
            if (step == ScriptReader::Step::Fault) {
                std::fprintf(stderr, "orbitex-replay: %s: %s\n", Escaped(script).c_str(), Escaped(error).c_str());
                return 2;
            }
            relativeOutput |= (c.op == Op::Shot || c.op == Op::Dump) && c.file != "-" && c.file[0] != '/';
        }
    }
    // Output files are named from where the tool was started; the game itself
    // runs in DIR, where it finds res/ and groar.dat.
    const std::filesystem::path origin = relativeOutput ? std::filesystem::current_path() : std::filesystem::path();
    // Opened before the tool moves into DIR, so that a relative name is taken
    // from where it was started.
    std::ofstream traceFile;
    if (!trace.empty()) {
        traceFile.open(trace, std::ios::trunc);
        if (!traceFile) {
            std::fprintf(stderr, "orbitex-replay: cannot write %s\n", Escaped(trace).c_str());
            return 2;
        }
    }
    if (chdir(dir.c_str()) != 0) {
        std::fprintf(stderr, "orbitex-replay: cannot enter %s\n", Escaped(dir).c_str());
        return 2;
    }
    // As the game does at its start: what a killed write left behind goes.
    orbitex::RemoveStaleTemporaries(std::filesystem::absolute(orbitex::kLowscoreFile).string());

    Replay replay(clockFrozen, clockMs, sleepWhenIdle, trace.empty() ? nullptr : &traceFile);
    if (std::string why; !replay.SetLanguage(language, why)) {
        std::fprintf(stderr, "orbitex-replay: --lang: %s\n", why.c_str());
        return 2;
    }
    ScriptReader reader(text);
    Command c;
    int status = -1;
    while (status < 0 && reader.Next(c, error) == ScriptReader::Step::Command) {
        const std::string shown = c.file;
        if ((c.op == Op::Shot || c.op == Op::Dump) && c.file != "-" && c.file[0] != '/') c.file = (origin / c.file).string();
        status = replay.Run(c, shown);
    }
    if (sleepWhenIdle)
        std::fprintf(stderr, "orbitex-replay: %lld of %lld ticks slept through\n", static_cast<long long>(replay.Slept()),
                     static_cast<long long>(replay.Ticks()));
    if (traceFile.is_open() && !traceFile.flush()) {
        std::fprintf(stderr, "orbitex-replay: cannot write %s\n", Escaped(trace).c_str());
        return 1;
    }
    return status >= 0 ? status : replay.EndStatus();
}

}  // namespace

int main(int argc, char** argv) {
    // Whatever was not foreseen ends with a message and a status, never an abort.
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orbitex-replay: internal error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "orbitex-replay: internal error\n");
    }
    return kInternalError;
}
