// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the real game learns that it has to end although nobody closed its
// window: a signal (a logout, a closed terminal, Ctrl+C, a kill) or the loss
// of its display. Either way the game then ends as it does when the window
// closes: the record is finished and the last tick saves what the files lack.

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

struct SDL_Window;

namespace orbitex {

// SIGHUP, SIGINT, SIGQUIT and SIGTERM, taken by a thread of their own instead
// of by whatever the game is doing: no signal ever interrupts a write or ends
// the program in the middle of one, and a second one during the save at the
// end only finds the end already under way.
class EndSignals {
public:
    EndSignals() = default;
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // Blocks the four signals in the calling thread, and so in every thread it
    // starts from now on, and watches them. One that the game was started with
    // ignored stays ignored (nohup, SIGINT for a job of a shell without job
    // control). Call it before any other thread starts. False with the reason.
    bool Start(std::string& error);

    // From now on `wake` is called on the watching thread for every signal
    // (the front end wakes its event loop with it); until Quiet, which returns
    // once no call is under way.
    void OnSignal(std::function<void()> wake);
    void Quiet();

    // The first signal that came, or 0.
    int First() const { return first_.load(); }

private:
    void Watch();

    int signals_ = -1;  // the signalfd
    int stop_ = -1;     // an eventfd that ends the watch
    std::thread watcher_;
    std::atomic<int> first_{0};
    std::mutex wakeMutex_;
    std::function<void()> wake_;
};

// "SIGHUP" for SIGHUP, and so on.
std::string SignalName(int signal);

// The display connection, once the window is open. A lost X connection is an
// I/O error that Xlib answers by ending the program; from WatchDisplay on,
// `lost` is called instead, on the thread that met the error, and must not
// return. Nothing is done on other video drivers.
void WatchDisplay(std::function<void()> lost);
void StopWatchingDisplay();

// Whether the Wayland connection of `window` has failed (SDL then reports a
// quit, as if the window had been closed). False on other video drivers.
bool WaylandConnectionLost(SDL_Window* window);

// The display the game is shown on, for messages: ":0", "wayland-0".
std::string DisplayName();

}  // namespace orbitex
