// The event loop of the real game. Between two ticks it sleeps in
// SDL_WaitEventTimeout until the next 33 ms deadline, handing every event that
// arrives to the mouse handlers; at the deadline it runs one tick, which ends
// in Present. A late tick runs once, late, and the schedule starts afresh from
// it: missed ticks are neither caught up nor skipped. While the window has lost
// the input focus no tick runs and the mixer is paused.

#include "platform/SdlFrontEnd.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>

#include "platform/Bmp.h"
#include "platform/SdlScreen.h"
#include "platform/SdlSound.h"
#include "shell/Game.h"

namespace orbitex {

namespace {

constexpr Uint64 kTickMs = 33;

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
    SdlMachine(SdlScreen& screen, SdlSound& sound, const GameOptions& options)
        : screen_(screen), sound_(sound), options_(options) {}

    bool LoadPicture(const std::string& path, Surface& out, std::string& error) override {
        return LoadBmpFile(path, out, error);
    }
    void StartWave(const char* name, int32_t volume, int32_t pan) override { sound_.StartWave(name, volume, pan); }
    int32_t TimeOfDayMs() override { return options_.clockFrozen ? options_.clockMs : LocalTimeOfDayMs(); }
    void Present(const Surface& backBuffer) override { screen_.Present(backBuffer); }

private:
    SdlScreen& screen_;
    SdlSound& sound_;
    const GameOptions& options_;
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
    Session(Game& game, SdlScreen& screen, SdlSound& sound) : game_(game), screen_(screen), sound_(sound) {}

    // False when the window was closed.
    bool Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                if (e.window.windowID != screen_.WindowId()) break;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (active_) sound_.Pause();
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
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        screen_.Redraw();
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
                break;
            case SDL_MOUSEMOTION:
                DXDraw1MouseMove(game_, ClampToScreen(e.motion.x, kScreenWidth), ClampToScreen(e.motion.y, kScreenHeight));
                break;
            case SDL_MOUSEBUTTONDOWN: {
                MouseButton b;
                if (!ToButton(e.button.button, b)) break;
                pressedSinceTick_[Index(b)] = true;
                DXDraw1MouseDown(game_, b, ctrl_.Held(), ClampToScreen(e.button.x, kScreenWidth),
                                 ClampToScreen(e.button.y, kScreenHeight));
                break;
            }
            case SDL_MOUSEBUTTONUP: {
                MouseButton b;
                if (!ToButton(e.button.button, b)) break;
                const bool overDrawing =
                    e.button.x >= 0 && e.button.x < kScreenWidth && e.button.y >= 0 && e.button.y < kScreenHeight;
                // The toolkit reports the click before the release.
                if (b == MouseButton::Left && overDrawing) DXDraw1Click(game_);
                const Release release{true, ctrl_.Held(), ClampToScreen(e.button.x, kScreenWidth),
                                      ClampToScreen(e.button.y, kScreenHeight)};
                // The game samples held buttons once per tick. A press released
                // before any tick saw it (a quick tap, a touchpad click) would
                // never act, so its release waits until one tick has run.
                if (pressedSinceTick_[Index(b)])
                    heldRelease_[Index(b)] = release;
                else
                    DXDraw1MouseUp(game_, b, release.ctrl, release.x, release.y);
                break;
            }
            default:
                break;
        }
        return true;
    }

    int Run() {
        FormCreate(game_);
        nextTick_ = SDL_GetTicks64();
        for (;;) {
            SDL_Event e;
            bool got;
            if (Ticking()) {
                const Uint64 now = SDL_GetTicks64();
                got = now < nextTick_ ? SDL_WaitEventTimeout(&e, static_cast<int>(nextTick_ - now)) != 0
                                      : SDL_PollEvent(&e) != 0;
            } else {
                got = SDL_WaitEvent(&e) != 0;
            }
            if (got) {
                if (!Handle(e)) return 0;
                while (SDL_PollEvent(&e))
                    if (!Handle(e)) return 0;
            }
            if (!Ticking() || SDL_GetTicks64() < nextTick_) continue;

            DXTimer1Timer(game_);
            ReleaseHeldButtons();
            if (game_.shell.QuitRequested) return 0;
            if (!game_.shell.TimerEnabled && !game_.shell.StartUpError.empty()) {
                std::fprintf(stderr, "orbitex: cannot start: %s\n", game_.shell.StartUpError.c_str());
                return 1;
            }
            const Uint64 now = SDL_GetTicks64();
            nextTick_ += kTickMs;
            if (nextTick_ <= now) nextTick_ = now + kTickMs;
        }
    }

private:
    struct Release {
        bool pending = false;
        bool ctrl = false;
        int32_t x = 0;
        int32_t y = 0;
    };
    static constexpr MouseButton kButtons[3] = {MouseButton::Left, MouseButton::Right, MouseButton::Middle};
    static size_t Index(MouseButton b) { return static_cast<size_t>(b); }

    bool Ticking() const { return active_ && game_.shell.TimerEnabled; }

    void ReleaseHeldButtons() {
        for (MouseButton b : kButtons) {
            pressedSinceTick_[Index(b)] = false;
            Release& r = heldRelease_[Index(b)];
            if (!r.pending) continue;
            r.pending = false;
            DXDraw1MouseUp(game_, b, r.ctrl, r.x, r.y);
        }
    }

    Game& game_;
    SdlScreen& screen_;
    SdlSound& sound_;
    CtrlKeys ctrl_;
    std::array<bool, 3> pressedSinceTick_{};
    std::array<Release, 3> heldRelease_{};
    bool active_ = true;  // the game starts active, also without a window manager to give it the focus
    Uint64 nextTick_ = 0;
};

}  // namespace

int32_t ClampToScreen(int32_t value, int32_t size) { return std::clamp(value, 0, size - 1); }

int RunGame(const GameOptions& options) {
    // Video and events only: joystick and controller subsystems would make SDL
    // poll instead of sleep. Audio is opened on its own so that a machine
    // without a sound device still plays, silently.
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "orbitex: cannot start: %s\n", SDL_GetError());
        return 1;
    }
    int status = 1;
    {
        SdlScreen screen;
        std::string error;
        if (!screen.Open(options.windowed, error)) {
            std::fprintf(stderr, "orbitex: cannot open the window: %s\n", error.c_str());
        } else {
            SdlSound sound;
            SdlMachine machine(screen, sound, options);
            auto game = std::make_unique<Game>(machine);
            status = Session(*game, screen, sound).Run();
        }
    }
    SDL_Quit();
    return status;
}

}  // namespace orbitex
