#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game's keys in the real window, typed through XTEST as a person would:
# during a game Esc opens the exit dialog and Esc again closes it, Ctrl+Q
# opens it, F1 shows the help page; each time the window shows the frame the
# headless game draws for the same key. The game was recorded: the record
# holds the keys and replays with all its expect lines.
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=43210000
start_xvfb
mkdir -p "$WORK/run"
cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$WORK/run/"
start_game "$WORK/run" --clock "$CLOCK" --record "$WORK/record.txt"
find_window

# shows NAME: the window comes to show the replay's frame after SCRIPT.
shows() {
    replay_shot "$WORK/$1.png" "${SCRIPT[@]}"
    poll 30 screen_shows "$WORK/$1.png" || fail "$1: the window does not show the replay's frame (see $WORK/now.png, $WORK/$1.png)"
}

SCRIPT=("tick 20")
shows idle

# START, then the pointer away over the empty board.
pointer 240 43
xdotool mousedown 1
sleep 0.3
xdotool mouseup 1
pointer 700 300
SCRIPT+=("move 240 43" "down left" "tick 1" "up left" "move 700 300" "tick 5")
shows started

xdotool key Escape
SCRIPT+=("key escape" "tick 2")
shows dialog
xdotool key Escape
SCRIPT+=("key escape" "tick 2")
shows closed
xdotool key ctrl+q
SCRIPT+=("key q ctrl" "tick 2")
shows asked
xdotool key F1
SCRIPT+=("key f1" "tick 2")
shows help
# Keys the game does not answer change nothing it shows.
xdotool key h q Return
SCRIPT+=("key h" "key q" "key return" "tick 2")
shows still-help

# Leave with Ctrl+Q and JA.
xdotool key ctrl+q
sleep 0.3
pointer 321 348
xdotool mousedown 1
wait_game 20
xdotool mouseup 1
[ "$GAME_STATUS" = 0 ] || fail "the game ended with status $GAME_STATUS"

for line in "key escape" "key q ctrl" "key f1" "key h"; do
    grep -qx "$line" "$WORK/record.txt" || fail "the record lacks '$line'"
done
grep -qx "expect quit_requested 1" "$WORK/record.txt" || fail "the record does not end with the quit"
mkdir -p "$WORK/replay-run"
cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$WORK/replay-run/"
"$REPLAY" --dir "$WORK/replay-run" "$WORK/record.txt" > "$WORK/replay.out" 2> "$WORK/replay.err" ||
    fail "the record does not replay: $(cat "$WORK/replay.err")"
echo "keys window test passed"
