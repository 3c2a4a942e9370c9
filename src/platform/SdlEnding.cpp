// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SdlEnding.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace orbitex {

namespace {

constexpr int kEndSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

}  // namespace

bool EndSignals::Start(std::string& error) {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : kEndSignals) {
        struct sigaction now {};
        if (::sigaction(s, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) continue;
        sigaddset(&set, s);
    }
    if (const int e = ::pthread_sigmask(SIG_BLOCK, &set, nullptr); e != 0) {
        error = std::string("cannot block the signals that end the game: ") + std::strerror(e);
        return false;
    }
    signals_ = ::signalfd(-1, &set, SFD_CLOEXEC);
    stop_ = ::eventfd(0, EFD_CLOEXEC);
    if (signals_ < 0 || stop_ < 0) {
        error = std::string("cannot watch the signals that end the game: ") + std::strerror(errno);
        return false;
    }
    watcher_ = std::thread([this] { Watch(); });
    return true;
}

EndSignals::~EndSignals() {
    Quiet();
    if (watcher_.joinable()) {
        const uint64_t one = 1;
        if (::write(stop_, &one, sizeof one) == ssize_t(sizeof one)) watcher_.join();
        else watcher_.detach();
    }
    if (signals_ >= 0) ::close(signals_);
    if (stop_ >= 0) ::close(stop_);
}

void EndSignals::Watch() {
    for (;;) {
        pollfd fds[2] = {{signals_, POLLIN, 0}, {stop_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if ((fds[1].revents & POLLIN) != 0) return;
        if ((fds[0].revents & POLLIN) == 0) continue;
        signalfd_siginfo info {};
        if (::read(signals_, &info, sizeof info) != ssize_t(sizeof info)) continue;
        int none = 0;
        first_.compare_exchange_strong(none, int(info.ssi_signo));
        std::lock_guard<std::mutex> hold(wakeMutex_);
        if (wake_) wake_();
    }
}

void EndSignals::OnSignal(std::function<void()> wake) {
    std::lock_guard<std::mutex> hold(wakeMutex_);
    wake_ = std::move(wake);
}

void EndSignals::Quiet() { OnSignal(nullptr); }

std::string SignalName(int signal) {
    switch (signal) {
        case SIGHUP: return "SIGHUP";
        case SIGINT: return "SIGINT";
        case SIGQUIT: return "SIGQUIT";
        case SIGTERM: return "SIGTERM";
        default: return "signal " + std::to_string(signal);
    }
}

namespace {

// What Xlib calls on a broken connection; it ends the program when this returns.
using XIOErrorHandler = int (*)(void* display);
using SetXIOErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);

std::function<void()>& DisplayLost() {
    static std::function<void()> lost;
    return lost;
}
pthread_t g_mainThread;
bool g_watching = false;

int OnXConnectionBroken(void*) {
    // The game lives on the thread that watches; another thread that met the
    // error waits there for good, and the watching thread meets it next.
    if (!pthread_equal(pthread_self(), g_mainThread)) {
        for (;;) ::pause();
    }
    if (DisplayLost()) DisplayLost()();
    std::_Exit(1);
}

// A function of a library SDL has loaded already; null when it has not.
void* LoadedFunction(const char* library, const char* name) {
    void* handle = ::dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return nullptr;
    void* function = ::dlsym(handle, name);
    ::dlclose(handle);  // SDL's own handle keeps the library loaded
    return function;
}

bool VideoDriverIs(const char* name) {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, name) == 0;
}

}  // namespace

void WatchDisplay(std::function<void()> lost) {
    if (!VideoDriverIs("x11")) return;
    // SDL loads Xlib at run time, so its handler is set through the library SDL loaded.
    auto set = reinterpret_cast<SetXIOErrorHandler>(LoadedFunction("libX11.so.6", "XSetIOErrorHandler"));
    if (set == nullptr) return;
    g_mainThread = pthread_self();
    DisplayLost() = std::move(lost);
    set(OnXConnectionBroken);
    g_watching = true;
}

void StopWatchingDisplay() {
    // The handler stays (a broken connection now only ends the program), the game it called does not.
    if (g_watching) DisplayLost() = nullptr;
}

bool WaylandConnectionLost(SDL_Window* window) {
    if (window == nullptr || !VideoDriverIs("wayland")) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND || info.info.wl.display == nullptr)
        return false;
    using GetError = int (*)(void*);
    auto getError = reinterpret_cast<GetError>(LoadedFunction("libwayland-client.so.0", "wl_display_get_error"));
    return getError != nullptr && getError(info.info.wl.display) != 0;
}

std::string DisplayName() {
    if (VideoDriverIs("wayland")) {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        return name != nullptr && name[0] != '\0' ? name : "wayland-0";
    }
    const char* name = std::getenv("DISPLAY");
    return name != nullptr ? name : "";
}

}  // namespace orbitex
