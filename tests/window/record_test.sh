#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A game played in the real window with --record, through a new game, four
# placed colours and a rated attempt, then EXIT and JA. The written script
# replays headless and all its expect lines hold; a changed expect line fails.
# The same game killed with SIGKILL after its attempt leaves the record up to
# the kill, in whole lines: it replays to the rated attempt.
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=43210000
start_xvfb
mkdir -p "$WORK/run"
cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$WORK/run/"
start_game "$WORK/run" --clock "$CLOCK" --record "$WORK/record.txt"
find_window

# The idle board: the frame the replay draws after its start-up.
SCRIPT=("tick 20")
replay_shot "$WORK/idle.png" "${SCRIPT[@]}"
poll 30 screen_shows "$WORK/idle.png" || fail "the window never showed the idle board (see $WORK/now.png)"

# hold X Y SECONDS: the left button held there for a while, so that ticks see it.
hold() {
    pointer "$1" "$2"
    xdotool mousedown 1
    sleep "$3"
    xdotool mouseup 1
}
# play: START, then colours 2 to 5 into the first attempt.
play() {
    hold 240 43 0.4  # START (one press starts one game however long it is held)
    # Mode 1: swatch i at (208 + 48 i, 485), cell k of attempt 1 at (184, 204 + 48 k).
    for k in 1 2 3 4; do
        pointer $(( 208 + 48 * k )) 485
        xdotool mousedown 1
        sleep 0.3
        pointer 184 $(( 204 + 48 * k ))
        sleep 0.3
        xdotool mouseup 1
        sleep 0.1
    done
    pointer 700 300
    sleep 0.3
}
play
hold 561 43 0.4  # EXIT
pointer 321 348  # JA
xdotool mousedown 1
wait_game 20
xdotool mouseup 1
[ "$GAME_STATUS" = 0 ] || fail "the game ended with status $GAME_STATUS"
[ -s "$WORK/record.txt" ] || fail "no record was written"

grep -qx "clock $CLOCK" "$WORK/record.txt" || fail "the record has no clock line for the board builds"
grep -qx "expect quit_requested 1" "$WORK/record.txt" || fail "the record does not end with the quit"
grep -q "^expect attempt 1 colours 2 3 4 5 gold " "$WORK/record.txt" || fail "attempt 1 was not placed as played: $(grep '^expect attempt 1 ' "$WORK/record.txt")"
grep -qx "expect current_attempt 2" "$WORK/record.txt" || fail "the first attempt was not rated"

mkdir -p "$WORK/replay-run"
cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$WORK/replay-run/"
"$REPLAY" --dir "$WORK/replay-run" "$WORK/record.txt" > "$WORK/replay.out" 2> "$WORK/replay.err" ||
    fail "the record does not replay: $(cat "$WORK/replay.err")"
sed 's/^expect current_attempt 2$/expect current_attempt 3/' "$WORK/record.txt" > "$WORK/changed.txt"
"$REPLAY" --dir "$WORK/replay-run" "$WORK/changed.txt" > /dev/null 2> "$WORK/changed.err"
[ $? = 1 ] || fail "a changed expect line did not fail the replay"
[ -n "${SAVE_RECORD:-}" ] && cp "$WORK/record.txt" "$SAVE_RECORD"

# Killed: the record holds every line up to the last tick in which something
# happened, each whole, and no expect lines. The game the first run left in
# progress goes first, so that this one starts on an idle board.
[ -f "$WORK/run/saved-game-1" ] || fail "the first game was not kept in progress: $(ls "$WORK/run")"
rm "$WORK/run/saved-game-1"
start_game "$WORK/run" --clock "$CLOCK" --record "$WORK/killed.txt"
find_window
poll 30 screen_shows "$WORK/idle.png" || fail "the second game never showed the idle board (see $WORK/now.png)"
play
# The last release reaches the file at the end of the tick that follows it.
five_releases() { [ "$(grep -c '^up left$' "$WORK/killed.txt")" -ge 5 ]; }
poll 20 five_releases || fail "the record does not grow as the game is played: $(tail -n 3 "$WORK/killed.txt")"
kill -KILL "$GAME_PID"
wait_game 20
[ "$GAME_STATUS" = 137 ] || fail "the killed game ended with status $GAME_STATUS"
[ "$(tail -c 1 "$WORK/killed.txt" | od -An -c | tr -d ' ')" = '\n' ] || fail "the killed record ends in a cut line"
grep -q '^expect ' "$WORK/killed.txt" && fail "the killed record has expect lines"
{ cat "$WORK/killed.txt"; echo "dump -"; } > "$WORK/killed-dump.txt"
"$REPLAY" --dir "$WORK/replay-run" "$WORK/killed-dump.txt" > "$WORK/killed.out" 2> "$WORK/killed.err" ||
    fail "the killed record does not replay: $(cat "$WORK/killed.err")"
grep -qx 'game_running 1' "$WORK/killed.out" || fail "the killed record does not replay to the running game"
grep -q '^attempt 1 colours 2 3 4 5 gold ' "$WORK/killed.out" || fail "the killed record does not replay the attempt"
grep -qx 'current_attempt 2' "$WORK/killed.out" || fail "the killed record does not replay the rating"
echo "killed record: $(wc -l < "$WORK/killed.txt") lines, replayed to the rated attempt"
echo "record test passed ($(grep -c '^expect ' "$WORK/record.txt") expect lines)"
