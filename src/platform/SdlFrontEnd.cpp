// SPDX-License-Identifier: GPL-3.0-or-later
// The event loop of the real game. Between two ticks it sleeps until the next
// 33 ms deadline or the next event (SdlEventWait: one pump per wake-up),
// turning every event that arrives into the game's input events; at the
// deadline the tick driver applies them and runs one tick, which presents its
// frame if it changed. A late tick runs once, late, and the schedule starts
// afresh from it: missed ticks are neither caught up nor skipped.
// Once a tick has changed nothing that a tick without input could change
// (GameRun::Quiet), the loop waits for the next event instead of the next
// deadline: the ticks it sleeps through count as run, and on an event that
// reaches the game it ticks at once and goes back on the 33 ms grid. While the
// window has lost the input focus no tick runs and the sound device sleeps; it
// also sleeps after a short silence (SdlSound). Every way the run can end (the
// window closed, EXIT, a signal, the display lost) goes through the game's
// last tick, which saves what its files lack (SdlEnding.h).

#include "platform/SdlFrontEnd.h"

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <utility>
#include <climits>

#include "lowscore/LowscoreFile.h"
#include "platform/Bmp.h"
#include "platform/Catalogues.h"
#include "platform/DataPaths.h"
#include "platform/Files.h"
#include "platform/PicturePreload.h"
#include "platform/Printable.h"
#include "platform/RecordFile.h"
#include "platform/SdlEnding.h"
#include "platform/SdlEventWait.h"
#include "platform/SdlScreen.h"
#include "platform/SdlSound.h"
#include "platform/SdlWindowIcon.h"
#include "shell/GameRun.h"
#include "shell/Recorder.h"
#include "sheets/Icons.h"
#include "machine/Machine.h"
#include "scene/Surface.h"
#include "sheets/PictureSheets.h"
#include "sheets/Screen.h"

namespace orbitex {

namespace {

constexpr Uint64 kTickMs = 33;
// SDL may hold an event back for a while (X11 reports a focus change 200 ms
// late, from a later pump): the loop pumps once more after this long.
constexpr Uint64 kLookAgainMs = 250;
// How often the loop looks whether the sound device has finished opening
// (it is opened on a thread of its own while the start-up ticks run).
constexpr Uint64 kOpeningLookMs = 100;
// How long the last frame stays when lowscore entries are lost at quit.
constexpr Uint64 kLossShownMs = 4000;

int32_t LocalTimeOfDayMs() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return ((local.tm_hour * 60 + local.tm_min) * 60 + std::min(local.tm_sec, 59)) * 1000 + static_cast<int32_t>(ms);
}

class SdlMachine : public Machine {
public:
    SdlMachine(SdlScreen& screen, SdlSound& sound, const GameOptions& options, const GameFiles& files)
        : screen_(screen), sound_(sound), options_(options), files_(files) {}

    bool LoadPicture(const std::string& path, Surface& out, std::string& error) override {
        bool loaded = false;
        if (preload_.Take(path, out, loaded, error)) return loaded;
        return LoadBmpFile(files_.Locate(path), out, error);
    }
    bool ReadFile(const std::string& path, size_t most, std::vector<uint8_t>& bytes, std::string& error) override {
        return io_.Read(files_.Locate(path), most, bytes, error);
    }
    bool ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) override {
        return io_.Write(files_.Locate(path), path, bytes, WriteMode::Replace, error, *this) == FileOutcome::Done;
    }
    FileOutcome CreateFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) override {
        return io_.Write(files_.Locate(path), path, bytes, WriteMode::CreateNew, error, *this);
    }
    FileOutcome LockFile(const std::string& path, std::string& error) override {
        return io_.Lock(files_.Locate(path), error);
    }
    void UnlockFile() override { io_.Unlock(); }
    bool CheckWritable(const std::string& path, std::string& error) override {
        return CheckReadWrite(files_.Locate(path), error);
    }
    void Report(const std::string& message) override {
        std::fprintf(stderr, "orbitex: %s\n", Printable(files_.LocateMessage(message)).c_str());
    }
    void StartWave(const char* name, int32_t volume, int32_t pan) override { sound_.StartWave(name, volume, pan); }
    int32_t TimeOfDayMs() override {
        lastClockRead_ = options_.ClockFrozen ? options_.ClockMs : LocalTimeOfDayMs();
        return lastClockRead_;
    }
    void Present(const Surface& backBuffer, const FrameChange& change) override {
        if (displayLost_) return;
        screen_.Present(backBuffer, change);
        presented_ = true;
    }

    // Whether a frame was presented since the last call.
    bool TakePresented() { return std::exchange(presented_, false); }

    // The display is gone: the last tick still runs and saves, and shows nothing.
    void LoseDisplay() { displayLost_ = true; }

    // Starts reading the pictures while the black start-up ticks run.
    void StartPreload() {
        std::array<std::string, sheets::kPictureCount> paths;
        for (size_t i = 0; i < paths.size(); ++i) paths[i] = files_.Locate(sheets::kPictures[i].Path);
        preload_.Start(paths);
    }

    // The time of day read since the last call, or -1 (for the recorder).
    int32_t TakeClockRead() {
        const int32_t ms = lastClockRead_;
        lastClockRead_ = -1;
        return ms;
    }

private:
    SdlScreen& screen_;
    SdlSound& sound_;
    const GameOptions& options_;
    const GameFiles& files_;
    MachineFiles io_;
    int32_t lastClockRead_ = -1;
    bool displayLost_ = false;
    bool presented_ = false;
    PicturePreload preload_;
};

// Ctrl as the event queue says it was when each event happened, never as the
// keyboard is at the moment the event is handled.
struct CtrlKeys {
    bool left = false;
    bool right = false;

    void Track(const SDL_KeyboardEvent& key) {
        left = (key.keysym.mod & KMOD_LCTRL) != 0;
        right = (key.keysym.mod & KMOD_RCTRL) != 0;
        const bool down = key.type == SDL_KEYDOWN;
        if (key.keysym.sym == SDLK_LCTRL) left = down;
        if (key.keysym.sym == SDLK_RCTRL) right = down;
    }
    bool Held() const { return left || right; }
};

// The keys the game answers. The digit row counts by the key's position (its
// scancode), so a layout whose digits need Shift still gives them; every other
// key by the symbol on it (so Ctrl+Q is the key labelled Q on any layout).
struct ScancodeRow {
    SDL_Scancode Code;
    Key Game;
};
constexpr ScancodeRow kDigitRow[] = {
    {SDL_SCANCODE_1, Key::Digit1}, {SDL_SCANCODE_2, Key::Digit2}, {SDL_SCANCODE_3, Key::Digit3},
    {SDL_SCANCODE_4, Key::Digit4}, {SDL_SCANCODE_5, Key::Digit5}, {SDL_SCANCODE_6, Key::Digit6},
    {SDL_SCANCODE_7, Key::Digit7}, {SDL_SCANCODE_8, Key::Digit8}, {SDL_SCANCODE_9, Key::Digit9},
    {SDL_SCANCODE_0, Key::Digit0}, {SDL_SCANCODE_MINUS, Key::DigitMinus},
};

struct KeyRow {
    SDL_Keycode Sym;
    Key Code;
    bool Repeats;  // a held key acts again at the keyboard's rate: moving, stepping, taking back, the volume
};
constexpr KeyRow kKeys[] = {
    {SDLK_KP_1, Key::Kp1, false}, {SDLK_KP_2, Key::Kp2, false}, {SDLK_KP_3, Key::Kp3, false},
    {SDLK_KP_4, Key::Kp4, false}, {SDLK_KP_5, Key::Kp5, false}, {SDLK_KP_6, Key::Kp6, false},
    {SDLK_KP_7, Key::Kp7, false}, {SDLK_KP_8, Key::Kp8, false}, {SDLK_KP_9, Key::Kp9, false},
    {SDLK_KP_0, Key::Kp0, false}, {SDLK_KP_PLUS, Key::KpPlus, true}, {SDLK_KP_MINUS, Key::KpMinus, true},
    {SDLK_LEFT, Key::Left, true}, {SDLK_RIGHT, Key::Right, true}, {SDLK_UP, Key::Up, true},
    {SDLK_DOWN, Key::Down, true},
    {SDLK_RETURN, Key::Return, false}, {SDLK_KP_ENTER, Key::Return, false}, {SDLK_SPACE, Key::Space, false},
    {SDLK_BACKSPACE, Key::Backspace, true}, {SDLK_DELETE, Key::Delete, false}, {SDLK_TAB, Key::Tab, true},
    {SDLK_PAGEUP, Key::PageUp, true}, {SDLK_PAGEDOWN, Key::PageDown, true}, {SDLK_HOME, Key::Home, false},
    {SDLK_END, Key::End, false},
    {SDLK_ESCAPE, Key::Escape, false}, {SDLK_F1, Key::F1, false}, {SDLK_F2, Key::F2, false},
    {SDLK_F3, Key::F3, false}, {SDLK_F4, Key::F4, false}, {SDLK_F5, Key::F5, false},
    {SDLK_F6, Key::F6, false}, {SDLK_F11, Key::F11, false},
};

bool ToButton(Uint8 sdlButton, MouseButton& button) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: button = MouseButton::Left; return true;
        case SDL_BUTTON_RIGHT: button = MouseButton::Right; return true;
        case SDL_BUTTON_MIDDLE: button = MouseButton::Middle; return true;
        default: return false;
    }
}

class Session {
public:
    Session(GameRun& game, SdlMachine& machine, SdlScreen& screen, SdlSound& sound, ScriptRecorder* recorder,
            RecordFile* record, const GameFiles& files, const EndSignals& signals, const EventWake& wake)
        : game_(game),
          machine_(machine),
          screen_(screen),
          sound_(sound),
          recorder_(recorder),
          record_(record),
          files_(files),
          signals_(signals),
          wake_(wake) {}

    // Whether the record could not be written to the end.
    bool RecordFailed() const { return recordFailed_; }

    // The record's last lines and its `expect` lines, after the last tick.
    void FinishRecord() {
        if (recorder_ == nullptr) return;
        std::string error;
        if (!record_->Append(recorder_->Finish(game_), error) || !record_->Close(error)) RecordBroke(error);
        recorder_ = nullptr;
    }

    // False when the window was closed (or SDL says to quit).
    bool Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                // A Wayland connection that failed is reported as a quit.
                if (WaylandConnectionLost(SDL_GetWindowFromID(screen_.WindowId()))) displayLost_ = true;
                return false;
            case SDL_WINDOWEVENT:
                if (e.window.windowID != screen_.WindowId()) break;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (active_) {
                            CatchUp(SDL_GetTicks64());  // the ticks slept through until the pause
                            sound_.Pause();
                        }
                        active_ = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (!active_) {
                            sound_.Resume();
                            nextTick_ = SDL_GetTicks64();
                        }
                        active_ = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        screen_.Redraw();
                        spoke_ = true;
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        screen_.Redraw();
                        screen_.KeepMinimumSize();
                        spoke_ = true;
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        return false;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                ctrl_.Track(e.key);
                if (const std::optional<KeyPress> key = GameKey(e.key)) {
                    Push({InputKind::KeyDown, MouseButton::Left, key->Ctrl, 0, 0, *key});
                    if (SwitchesFullScreen(*key) && e.key.repeat == 0) screen_.SetFullScreen(!screen_.FullScreen());
                }
                break;
            case SDL_TEXTINPUT:
                TypedKeys(e.text.text, typed_);
                for (const KeyPress& k : typed_) Push({InputKind::KeyDown, MouseButton::Left, false, 0, 0, k});
                break;
            case SDL_MOUSEMOTION: {
                const FramePoint p = screen_.ToFrame(e.motion.x, e.motion.y);
                Push({InputKind::Move, MouseButton::Left, false, ScreenX(p.X), ScreenY(p.Y)});
                break;
            }
            case SDL_MOUSEBUTTONDOWN: {
                MouseButton b;
                if (!ToButton(e.button.button, b)) break;
                const FramePoint p = screen_.ToFrame(e.button.x, e.button.y);
                Push({InputKind::Down, b, ctrl_.Held(), ScreenX(p.X), ScreenY(p.Y)});
                break;
            }
            case SDL_MOUSEBUTTONUP: {
                MouseButton b;
                if (!ToButton(e.button.button, b)) break;
                const FramePoint p = screen_.ToFrame(e.button.x, e.button.y);
                const bool overDrawing = p.X >= 0 && p.X < kScreenWidth && p.Y >= 0 && p.Y < kScreenHeight;
                // The toolkit reports the click before the release.
                if (b == MouseButton::Left && overDrawing) Push({InputKind::Click, b, false, ScreenX(p.X), ScreenY(p.Y)});
                Push({InputKind::Up, b, ctrl_.Held(), ScreenX(p.X), ScreenY(p.Y)});
                break;
            }
            default:
                break;
        }
        return true;
    }

    int Run() {
        SdlEventWait events(SDL_GetWindowFromID(screen_.WindowId()), wake_);
        nextTick_ = SDL_GetTicks64();
        for (;;) {
            // A signal ends the wait below through the wake descriptor.
            if (signals_.First() != 0) return Close(SignalName(signals_.First()));
            Uint64 now = SDL_GetTicks64();
            sound_.RestIfSilent(now);
            // What falls due without an event: the next tick (unless asleep),
            // a second look at what SDL may hold back, the sound device's rest.
            int64_t timeout = -1;
            const auto until = [&](Uint64 at) {
                const int64_t ms = at > now ? static_cast<int64_t>(at - now) : 0;
                timeout = timeout < 0 ? ms : std::min(timeout, ms);
            };
            if (Ticking() && !asleep_) until(nextTick_);
            if (lookAgain_ != 0) until(lookAgain_);
            if (const Uint64 rest = sound_.RestAt(); rest != 0) until(rest);
            if (sound_.Opening()) until(now + kOpeningLookMs);
            // Having spoken to the window system (a present waits for the
            // server's answer), the connection may hold events that were read
            // along with the answer and wait in the client's queues, where no
            // wait on the connection sees them: they are pumped first.
            const bool spoke = std::exchange(spoke_, false);
            const bool woken = !spoke && events.Wait(timeout);
            now = SDL_GetTicks64();
            if (spoke || woken || (lookAgain_ != 0 && now >= lookAgain_)) {
                events.Pump();
                if (lookAgain_ != 0 && now >= lookAgain_) lookAgain_ = 0;
                const bool fullScreen = screen_.FullScreen();
                SDL_Event e;
                while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
                    if (events.HoldsBack(e)) lookAgain_ = now + kLookAgainMs;
                    if (!Handle(e)) return Close();
                    // SDL's X11 driver reports a focus change at the end of a
                    // pump and asks the server for the keyboard's state then:
                    // what came with the answer waits in the client's queue.
                    if (e.type == SDL_WINDOWEVENT &&
                        (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST))
                        spoke_ = true;
                }
                if (screen_.FullScreen() != fullScreen) spoke_ = true;
            }
            if (!Ticking()) continue;
            now = SDL_GetTicks64();
            Uint64 due = nextTick_;
            if (wokenByInput_) {
                due = now;  // the tick runs at once, the grid starting afresh from it
            } else if (asleep_ || now < nextTick_) {
                continue;
            }

            wokenByInput_ = false;
            game_.Tick();
            spoke_ |= machine_.TakePresented();
            RecordTick(machine_.TakeClockRead());
            if (game_.QuitRequested()) return Ended();
            if (!game_.Ticking() && !game_.StartUpError().empty()) {
                std::fprintf(stderr, "orbitex: cannot start: %s\n",
                             Printable(files_.LocateMessage(game_.StartUpError())).c_str());
                return 1;
            }
            now = SDL_GetTicks64();
            nextTick_ = due + kTickMs;
            if (nextTick_ <= now) nextTick_ = now + kTickMs;
            asleep_ = game_.Quiet();
        }
    }

    // The display connection is gone (the X server died, the Wayland
    // compositor went away): nothing can be shown any more, but the last tick
    // still runs without presenting and saves what the files lack, and
    // stderr says so. For X this is called from Xlib's I/O error handler,
    // maybe in the middle of a tick's present: that tick is abandoned, for
    // the handler never returns (DisplayLostExit) and Xlib would end the
    // program if it did.
    void SaveWithoutDisplay() {
        machine_.LoseDisplay();
        std::fprintf(stderr, "orbitex: the connection to the display %s was lost; the game ends\n",
                     Printable(DisplayName()).c_str());
        FinishRecord();
        if (!game_.QuitRequested()) game_.Close("the display was lost");
    }
    [[noreturn]] void DisplayLostExit() {
        SaveWithoutDisplay();
        std::fflush(nullptr);
        std::_Exit(1);
    }

private:
    // The window was closed, or a signal came (`cause` names it): the record
    // ends with the last tick played, then the game runs its last tick, which
    // saves what the files lack.
    int Close(const std::string& cause = "") {
        if (active_) CatchUp(SDL_GetTicks64());
        if (displayLost_) {
            SaveWithoutDisplay();
            return 1;
        }
        FinishRecord();
        game_.Close(cause);
        return Ended();
    }

    // The ticks that went by while the loop slept count as run: the game's
    // tick counter and the record show them, as if each had run and changed
    // nothing. They are those whose deadlines have passed by `now`.
    void CatchUp(Uint64 now) {
        if (!asleep_) return;
        asleep_ = false;
        if (now < nextTick_) return;
        const Uint64 slept = (now - nextTick_) / kTickMs + 1;
        const auto ticks = static_cast<int32_t>(std::min<Uint64>(slept, INT32_MAX));
        game_.Elapse(ticks);
        if (recorder_ != nullptr)
            for (int32_t i = 0; i < ticks; ++i) recorder_->Tick(-1);
        nextTick_ += slept * kTickMs;
    }

    // One tick ran; `clockRead` is the time of day it read, or -1.
    void RecordTick(int32_t clockRead) {
        if (recorder_ == nullptr) return;
        recorder_->Tick(clockRead);
        // Handed to the system at the end of every tick that added a line, so a
        // crash or a kill leaves the record up to here.
        std::string error;
        if (recorder_->HasLines() && !record_->Append(recorder_->TakeLines(), error)) RecordBroke(error);
    }

    // The status of a run that has quit. Lowscore entries that could not be
    // written even now fail it, and the window shows so for a moment before it
    // closes; a key or a click cuts that short. Quit events are no reason to:
    // closing the window sends one after its own close event.
    int Ended() {
        if (!game_.LowscoresLost()) return 0;
        const Uint64 until = SDL_GetTicks64() + kLossShownMs;
        SDL_Event e;
        for (Uint64 now = SDL_GetTicks64(); now < until; now = SDL_GetTicks64()) {
            if (SDL_WaitEventTimeout(&e, static_cast<int>(until - now)) == 0) continue;
            if (e.type == SDL_KEYDOWN || e.type == SDL_MOUSEBUTTONDOWN) break;
            if (e.type == SDL_WINDOWEVENT && e.window.windowID == screen_.WindowId() &&
                (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
                screen_.Redraw();
        }
        return 1;
    }

    static int16_t ScreenX(int32_t x) { return static_cast<int16_t>(ClampToScreen(x, kScreenWidth)); }
    static int16_t ScreenY(int32_t y) { return static_cast<int16_t>(ClampToScreen(y, kScreenHeight)); }

    void Push(const InputEvent& e) {
        // The ticks slept through come before the event, in the game and in
        // the record; the event wakes the game for a tick at once.
        if (asleep_) {
            CatchUp(SDL_GetTicks64());
            wokenByInput_ = true;
        }
        if (recorder_ != nullptr) recorder_->Event(e);
        game_.Push(e);
    }

    bool Ticking() const { return active_ && game_.Ticking(); }

    // Said once; the game goes on without recording.
    void RecordBroke(const std::string& error) {
        std::fprintf(stderr, "orbitex: cannot write the record: %s; recording stopped\n", error.c_str());
        recorder_ = nullptr;
        recordFailed_ = true;
    }

    GameRun& game_;
    SdlMachine& machine_;
    SdlScreen& screen_;
    SdlSound& sound_;
    ScriptRecorder* recorder_;
    RecordFile* record_;
    bool recordFailed_ = false;
    const GameFiles& files_;
    const EndSignals& signals_;
    const EventWake& wake_;  // what a signal ends the loop's wait with
    bool displayLost_ = false;
    CtrlKeys ctrl_;
    std::vector<KeyPress> typed_;  // the characters of one text event, kept so typing allocates once
    bool active_ = true;  // the game starts active, also without a window manager to give it the focus
    Uint64 nextTick_ = 0;
    bool asleep_ = false;        // the last tick was quiet: waiting for an event, not for nextTick_
    bool wokenByInput_ = false;  // input came while asleep: the next tick runs at once
    bool spoke_ = false;         // the window system was asked something since the last pump
    Uint64 lookAgain_ = 0;       // when to pump once more for what SDL holds back; 0: not needed
};

}  // namespace

int32_t ClampToScreen(int32_t value, int32_t size) { return std::clamp(value, 0, size - 1); }

std::optional<KeyPress> GameKey(const SDL_KeyboardEvent& key) {
    if (key.type != SDL_KEYDOWN) return std::nullopt;
    const Uint16 mod = key.keysym.mod;
    const KeyPress held{Key::Escape, (mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0, (mod & KMOD_SHIFT) != 0, 0};
    const auto with = [&](Key code) {
        KeyPress k = held;
        k.Code = code;
        return k;
    };
    for (const ScancodeRow& row : kDigitRow)
        if (row.Code == key.keysym.scancode) {
            if (key.repeat != 0) return std::nullopt;
            return with(row.Game);
        }
    for (const KeyRow& row : kKeys)
        if (row.Sym == key.keysym.sym) {
            // A held Ctrl+Up or Ctrl+Down keeps turning the volume, as holding SOUND does.
            if (key.repeat != 0 && !row.Repeats) return std::nullopt;
            return with(row.Code);
        }
    const SDL_Keycode sym = key.keysym.sym;
    if (sym >= SDLK_a && sym <= SDLK_z) {
        if (key.repeat != 0) return std::nullopt;
        return with(LetterKey(static_cast<char>('A' + (sym - SDLK_a))));
    }
    return std::nullopt;
}

void TypedKeys(const char* utf8, std::vector<KeyPress>& keys) {
    keys.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p != 0) {
        char32_t c = *p;
        int more = 0;
        if (c >= 0xF0) {
            c &= 0x07;
            more = 3;
        } else if (c >= 0xE0) {
            c &= 0x0F;
            more = 2;
        } else if (c >= 0xC0) {
            c &= 0x1F;
            more = 1;
        } else if (c >= 0x80) {
            ++p;  // a stray continuation byte
            continue;
        }
        ++p;
        for (; more > 0 && (*p & 0xC0) == 0x80; --more, ++p) c = (c << 6) | (*p & 0x3F);
        if (more > 0) continue;  // cut short
        // Only what a name or the dialog can take: letters, the umlauts, '?'.
        const bool ascii = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '?';
        const bool umlaut = c == U'\u00C4' || c == U'\u00D6' || c == U'\u00DC' || c == U'\u00E4' || c == U'\u00F6' || c == U'\u00FC';
        if (ascii || umlaut) keys.push_back({Key::Typed, false, false, false, static_cast<uint8_t>(c)});
    }
}

bool SwitchesFullScreen(const KeyPress& key) {
    return (key.Code == Key::F11 && !key.Ctrl && !key.Alt) || (key.Code == Key::Return && key.Alt && !key.Ctrl);
}

namespace {

// The files a record must never replace: every file this start reads.
std::vector<std::string> OwnFiles(const GameFiles& files) {
    std::vector<std::string> own = {files.Locate(kLowscoreFile), files.Locate(sheets::kWindowIcon), "/proc/self/exe"};
    for (const sheets::PictureSheet& p : sheets::kPictures) own.push_back(files.Locate(p.Path));
    if (files.installed) own.push_back(files.dataFolder + "/" + kLowscoreFile);
    // As the start looked for them: a run folder's own, then those beside the program.
    for (const std::string& catalogue : CatalogueFiles(LocaleFolders(files.installed ? "" : ".")))
        own.push_back(catalogue);
    return own;
}

// Every hint the game gives SDL, given before any thread that reads hints
// starts (the sound device opens on a thread of its own): SDL does not lock
// its list of hints.
void SetHints() {
    // The signals are the game's own (EndSignals); SDL's handlers would turn
    // only two of them into a quit, and only while events are pumped.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The software renderer draws into the window's own framebuffer, in the X
    // server's shared memory. Left to itself, SDL would show that framebuffer
    // through an OpenGL texture, and on X11 it even opens an OpenGL window to
    // decide: both would load the software rasteriser we avoid.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

}  // namespace

int RunGame(const GameOptions& options, Catalogue texts) {
    // Before any other thread: the signals that end the game go to a thread of
    // their own from here on, and every thread started later leaves them to it.
    EndSignals endSignals;
    std::string error;
    if (!endSignals.Start(error)) {
        std::fprintf(stderr, "orbitex: cannot start: %s\n", error.c_str());
        return 1;
    }
    // A display or a pipe that went away makes a write fail, which the game
    // answers; it must not end the program in the middle of a save.
    ::signal(SIGPIPE, SIG_IGN);
    // Without one SDL may pick a driver that draws nowhere, and the game would
    // run unseen.
    if (!HaveDisplay(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("SDL_VIDEODRIVER"))) {
        std::fprintf(stderr, "orbitex: no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set\n");
        return 1;
    }
    GameFiles files;
    if (!ChooseGameFiles(files, error)) {
        std::fprintf(stderr, "orbitex: cannot start: %s\n", Printable(error).c_str());
        return 1;
    }
    // A record target that cannot take the record is told before anything is
    // played or touched, like a wrong flag.
    const bool recording = !options.RecordFile.empty();
    if (recording && !CheckRecordTarget(options.RecordFile, OwnFiles(files), error)) {
        std::fprintf(stderr, "orbitex: --record %s: %s\n", Printable(options.RecordFile).c_str(), Printable(error).c_str());
        return 2;
    }
    // Said in lines of their own, each outside name escaped already.
    if (!HaveGameData(files, error)) {
        std::fprintf(stderr, "orbitex: cannot start: %s\n", error.c_str());
        return 1;
    }
    if (!PrepareLowscores(files, error)) {
        std::fprintf(stderr, "orbitex: cannot start: %s\n", Printable(error).c_str());
        return 1;
    }
    RemoveStaleTemporaries(files.Locate(kLowscoreFile));
    std::optional<ScriptRecorder> recorder;
    RecordFile record;
    if (recording) {
        recorder.emplace(std::string("# recorded by orbitex ") + ORBITEX_VERSION +
                         "; replay with orbitex-replay in the game's folder\n" +
                         (options.Language.empty() ? "" : "lang " + options.Language + "\n"));
        if (!record.Open(options.RecordFile, recorder->TakeLines(), error)) {
            std::fprintf(stderr, "orbitex: --record %s: %s\n", Printable(options.RecordFile).c_str(),
                         Printable(error).c_str());
            return 2;
        }
    }
    SetHints();
    // Video and events only: joystick and controller subsystems would make SDL
    // poll instead of sleep. Audio is opened on its own so that a machine
    // without a sound device still plays, silently.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "orbitex: cannot start: %s\n", Printable(SDL_GetError()).c_str());
        return 1;
    }
    // A signal ends the event loop's wait: the loop waits on the X
    // connection itself (SdlEventWait), which an event pushed into SDL's
    // queue would not wake, so the wake descriptor is written as well.
    EventWake wake;
    const Uint32 wakeEvent = SDL_RegisterEvents(1);
    endSignals.OnSignal([wakeEvent, &wake] {
        if (wakeEvent != Uint32(-1)) {
            SDL_Event e{};
            e.type = wakeEvent;
            SDL_PushEvent(&e);
        }
        wake.Wake();
    });
    int status = 1;
    {
        // The sound device and the pictures are made ready on threads of their
        // own while the window opens and the ten black ticks run.
        SdlScreen screen;
        SdlSound sound;
        SdlMachine machine(screen, sound, options, files);
        machine.StartPreload();
        if (!screen.Open(options.Windowed, options.Renderer, error)) {
            std::fprintf(stderr, "orbitex: cannot open the window: %s\n", Printable(error).c_str());
        } else {
            const std::string icon = files.Locate(sheets::kWindowIcon);
            if (!SetWindowIcon(screen.WindowId(), icon, error))
                std::fprintf(stderr, "orbitex: %s: %s; the window goes without its icon\n", Printable(icon).c_str(),
                             Printable(error).c_str());
            GameRun game(machine, std::move(texts));
            Session session(game, machine, screen, sound, recorder ? &*recorder : nullptr, &record, files, endSignals,
                            wake);
            WatchDisplay([&session] { session.DisplayLostExit(); });
            status = session.Run();
            session.FinishRecord();
            if (session.RecordFailed() && status == 0) status = 1;
            // Past the game, a display lost while the window closes only ends
            // the program, with the status of the game.
            WatchDisplay([status] {
                std::fflush(nullptr);
                std::_Exit(status);
            });
        }
    }
    endSignals.Quiet();
    SDL_Quit();
    StopWatchingDisplay();
    return status;
}

}  // namespace orbitex
