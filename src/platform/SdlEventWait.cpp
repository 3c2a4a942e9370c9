// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SdlEventWait.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <climits>

namespace orbitex {

EventWake::EventWake() : fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

EventWake::~EventWake() {
    if (fd_ >= 0) close(fd_);
}

void EventWake::Wake() const {
    if (fd_ < 0) return;
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(fd_, &one, sizeof one);
}

void EventWake::Drain() const {
    if (fd_ < 0) return;
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = read(fd_, &count, sizeof count);
}

SdlEventWait::SdlEventWait(SDL_Window* window, const EventWake& wake) : wake_(wake) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    if (display == nullptr) return;
    display_ = display;
    // A field of the display, read without a call into Xlib.
    fd_ = ConnectionNumber(display);
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool SdlEventWait::HoldsBack(const SDL_Event& e) const {
    if (e.type != SDL_SYSWMEVENT || e.syswm.msg == nullptr || e.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    const int type = e.syswm.msg->msg.x11.event.type;
    return type == FocusIn || type == FocusOut;
}

bool SdlEventWait::Wait(int64_t timeoutMs) {
    const int timeout = timeoutMs < 0 ? -1 : static_cast<int>(std::min<int64_t>(timeoutMs, INT_MAX));
    // Events SDL already holds (from the last pump, or pushed by a thread of
    // SDL's own) are taken without waiting.
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return true;
    if (display_ == nullptr) return SDL_WaitEventTimeout(nullptr, timeout) != 0;
    // Events that Xlib read while the game drew (a present waits for the
    // server's answer and queues what comes before it) are not on the
    // connection any more; QLength reads the display's queue length.
    if (QLength(static_cast<Display*>(display_)) > 0) return true;
    pollfd p[2] = {{fd_, POLLIN, 0}, {wake_.Fd(), POLLIN, 0}};
    // Something to read, a broken connection (the pump reports it) or the
    // wake descriptor written all end the wait with a pump.
    const int ready = poll(p, wake_.Fd() >= 0 ? 2 : 1, timeout);
    if (ready > 0 && (p[1].revents & POLLIN) != 0) wake_.Drain();
    return ready != 0;
}

void SdlEventWait::Pump() { SDL_PumpEvents(); }

}  // namespace orbitex
