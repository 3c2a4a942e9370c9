// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When the game can change nothing until new input comes, a front end may stop
// ticking and wait for the next event: an idle board then costs no wake-ups.
//
// The watch decides it from the state and the outputs, not from a list of the
// things that move. A tick is a function of the state and the tick's input; a
// tick without input that shows nothing new, starts no wave and leaves every
// part of the state as the tick before it left it (the tick counter aside) has
// met a fixed point: every further tick without input would do exactly the
// same, nothing. The only other sources of change are named and checked: the
// tick counter (read only by the start-up, so the black ticks before it never
// sleep) and the coach's thread (no sleep while it works on a request). What
// a tick reads from the machine (the time of day, the files) it reads only
// after an input or a change of state asked for it.
//
// A front end that sleeps counts the ticks it sleeps through as elapsed
// (GameRun::Elapse) and ticks at once on the next event: the game goes the
// same way, tick for tick, as one that never stops ticking.

#include <cstdint>
#include <memory>

namespace orbitex {

struct Game;

class QuiescenceWatch {
public:
    QuiescenceWatch();
    ~QuiescenceWatch();
    QuiescenceWatch(const QuiescenceWatch&) = delete;
    QuiescenceWatch& operator=(const QuiescenceWatch&) = delete;

    // To be called after every tick of `game`; `hadInput`: events were pushed
    // between the tick before and this one. True when this tick changed nothing
    // that a later tick without input could change. Allocates nothing.
    bool AfterTick(const Game& game, bool hadInput);

    // Forgets what the last tick left, as after a tick that changed everything.
    void Forget() { keptValid_ = false; }

private:
    struct Kept;
    std::unique_ptr<Kept> kept_;  // what the last quiet tick left
    bool keptValid_ = false;
};

}  // namespace orbitex
