#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An idle board sleeps: once nothing can change and the sound device has gone
# to sleep (its thread is gone), no thread of the game wakes while nothing
# happens; the first pointer move wakes it and is answered (START lights up);
# after the player turns away the game sleeps again. Counted, not timed: the
# voluntary context switches of every thread, which only an event can cause.
# The ticks slept through count as run: the record shows them before the
# move that woke the game, and it replays to the same state.
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=1000
start_xvfb
mkdir -p "$WORK/run"
cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$WORK/run/"
start_game "$WORK/run" --clock "$CLOCK" --record "$WORK/record.txt"
find_window
replay_shot "$WORK/idle.png" "tick 20"
replay_shot "$WORK/hover.png" "tick 20" "move 241 43" "tick 2"
poll 30 screen_shows "$WORK/idle.png" || fail "the idle board did not appear"

switches() { cat /proc/"$GAME_PID"/task/*/status 2> /dev/null | awk '/^voluntary_ctxt/ {v += $2} END {print v + 0}'; }
threads() { ls /proc/"$GAME_PID"/task | wc -l; }
# The window, the coach's thread, the review's thread and the thread that
# takes the signals, and nothing else once the sound device sleeps.
few_threads() { [ "$(threads)" -le 4 ]; }
poll 30 few_threads || fail "the sound device's thread is still there: $(threads) threads: $(cat /proc/"$GAME_PID"/task/*/comm | tr '\n' ' ')"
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

# Seconds of sleep before the move onto START: many ticks, not one.
slept=$(awk '/^move 241 43$/ { print last; exit } /^tick / { last = $2 }' "$WORK/record.txt")
[ "${slept:-0}" -ge 30 ] || fail "the record shows ${slept:-no} ticks before the move onto START (see $WORK/record.txt)"
mkdir -p "$WORK/replay"
cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$WORK/replay/"
"$REPLAY" --dir "$WORK/replay" "$WORK/record.txt" > "$WORK/replay.out" 2>&1 ||
    fail "the record does not replay: $(cat "$WORK/replay.out")"
echo "asleep window test passed"
