#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An idle board sleeps: once nothing can change and the sound device has gone
# to sleep (its thread is gone), no thread of the game wakes while nothing
# happens; the first pointer move wakes it and is answered (START lights up);
# after the player turns away the game sleeps again. Counted, not timed: the
# voluntary context switches of every thread, which only an event can cause.
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=1000
start_xvfb
start_game "$RUN_DIR" --clock "$CLOCK"
find_window
replay_shot "$WORK/idle.png" "tick 20"
replay_shot "$WORK/hover.png" "tick 20" "move 241 43" "tick 2"
poll 30 screen_shows "$WORK/idle.png" || fail "the idle board did not appear"

switches() { cat /proc/"$GAME_PID"/task/*/status 2> /dev/null | awk '/^voluntary_ctxt/ {v += $2} END {print v + 0}'; }
threads() { ls /proc/"$GAME_PID"/task | wc -l; }
# The window, the coach's thread and nothing else once the sound device sleeps.
few_threads() { [ "$(threads)" -le 2 ]; }
poll 30 few_threads || fail "the sound device's thread is still there: $(threads) threads"
# still FOR: no switch over that long while nothing happens.
still() {
    local before after
    before=$(switches)
    sleep "$1"
    after=$(switches)
    [ "$after" = "$before" ]
}
# Ticks the game may still run before it finds itself quiet are allowed for:
# only a game that never falls asleep fails.
poll 10 still 1 || fail "the idle game keeps waking up"

pointer 241 43
poll 20 screen_shows "$WORK/hover.png" || fail "the game did not wake for the pointer"
pointer 400 300
poll 10 still 1 || fail "the game did not fall asleep again after the pointer left"

close_window
wait_game 20
[ "$GAME_STATUS" = 0 ] || fail "status $GAME_STATUS after the window was closed"
echo "asleep window test passed"
