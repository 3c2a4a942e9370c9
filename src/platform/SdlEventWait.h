// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Waiting for the window system, with one event pump per wake-up.
//
// SDL_WaitEventTimeout pumps the events three times for every wait (before
// it, in its device loop, and in the X11 driver's own wait) and SDL_PollEvent
// once for every event taken; on X11 every pump that finds nothing makes
// several failing reads of the connection (about 14 a tick in all). Here the
// front end waits on the X connection itself, and pumps once when it wakes:
// when the connection has something to read, when Xlib has already read
// events that wait in its queue, or when the wake descriptor was written (a
// signal came, taken by a thread of its own). Other video drivers wait in SDL
// as before, which the event pushed with the wake ends.

#include <cstdint>

struct SDL_Window;
union SDL_Event;

namespace orbitex {

// A descriptor another thread writes to end a wait at once (a signal came);
// writing it is safe from any thread.
class EventWake {
public:
    EventWake();
    ~EventWake();
    EventWake(const EventWake&) = delete;
    EventWake& operator=(const EventWake&) = delete;

    void Wake() const;
    int Fd() const { return fd_; }
    void Drain() const;

private:
    int fd_ = -1;
};

class SdlEventWait {
public:
    // Waits on the window of `window`, and on `wake`.
    SdlEventWait(SDL_Window* window, const EventWake& wake);

    // Waits until the window system may have an event, for at most
    // `timeoutMs` milliseconds (negative: without end). True when it may: the
    // caller pumps once (Pump) and takes the events; false when the time ran
    // out with nothing to read.
    bool Wait(int64_t timeoutMs);

    // The one pump of a wake-up: everything the window system has is turned
    // into SDL events in SDL's queue.
    void Pump();

    // Whether `e`, taken after a pump, shows that SDL holds an event back
    // for a while: X11 reports a change of the input focus 200 ms after it
    // came, from a later pump. The window system's own events come along for
    // this (SDL_SYSWMEVENT); the front end ignores them otherwise.
    bool HoldsBack(const SDL_Event& e) const;

    // Whether this waits on the X connection itself (else in SDL).
    bool OwnWait() const { return display_ != nullptr; }

private:
    void* display_ = nullptr;  // the X display, when the window is on X11
    int fd_ = -1;
    const EventWake& wake_;
};

}  // namespace orbitex
