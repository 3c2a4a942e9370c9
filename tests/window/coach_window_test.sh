#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The coach in the real window, with the real pointer and keys: TRAINER
# switches it on, the count of codes still possible shows after the first
# rating, H places the coach's suggestion with the last hole's colour picked,
# one touch on that hole rates it, and so on until the game is won; the won
# game stays on the board and says it enters no table. The headless replay
# plays every step first with the same frozen clock (its coach answers within
# the tick); the window, whose coach answers from its own thread, must come
# to show the same frame. Then EXIT and JA end the run with status 0, and
# the table on disk is untouched.
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=45296789
GAME_DIR="$WORK/run"
mkdir -p "$GAME_DIR"
cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$GAME_DIR/"
REPLAY_DIR="$WORK/replay-run"
mkdir -p "$REPLAY_DIR"
ln -s "$(cd "$RUN_DIR" && pwd)/res" "$REPLAY_DIR/res"
STARTING_TABLE="$RUN_DIR/groar.dat"
source "$(dirname "$0")/winning.sh"
learn_code

start_xvfb
start_game "$GAME_DIR" --clock "$CLOCK"
find_window

REST_X=700 REST_Y=300
SCRIPT=("tick 20")
lowscore_replay "$WORK/idle" "${SCRIPT[@]}"
poll 30 screen_shows "$WORK/idle.png" || fail "the window never showed the idle board (see $WORK/now.png)"

press_until 197 570 coach-on
grep -qx 'coach_on 1' "$WORK/coach-on.dump" || fail "TRAINER did not switch the coach on in the replay"
press_until 240 43 started
grep -qx 'coached 1' "$WORK/started.dump" || fail "a game started with the coach on is not marked"

# The player's own first attempt: the code turned by one place, no gold.
place "${CODE[1]}" 1
place "${CODE[2]}" 2
place "${CODE[3]}" 3
place "${CODE[0]}" 4
lowscore_replay "$WORK/rated1" "${SCRIPT[@]}"
grep -Eq '^text [0-9]+ 116 2 0 \|[0-9]+\|$' "$WORK/rated1.dump" && grep -Eq '\|CODES? (SIND|IST) NOCH MÖGLICH\|$' "$WORK/rated1.dump" ||
    fail "no count in the heading box after the first rating: $(grep '^text' "$WORK/rated1.dump" | tr '\n' ' ')"
poll 30 screen_shows "$WORK/rated1.png" || fail "the window does not show the count (see $WORK/now.png, $WORK/rated1.png)"

# H until the game is won: the suggestion, then one touch on the last hole.
for attempt in 2 3 4 5 6 7 8; do
    SCRIPT+=("key h" "tick 2")
    lowscore_replay "$WORK/hint$attempt" "${SCRIPT[@]}"
    grep -Eq "^attempt $attempt colours [2-9] [2-9] [2-9] 1 " "$WORK/hint$attempt.dump" ||
        fail "H did not fill attempt $attempt but its last hole: $(grep "^attempt $attempt " "$WORK/hint$attempt.dump")"
    grep -Eq '^selected_colour [2-9]$' "$WORK/hint$attempt.dump" || fail "H did not pick the last hole's colour"
    xdotool key h
    poll 30 screen_shows "$WORK/hint$attempt.png" ||
        fail "attempt $attempt: the window does not show the suggestion (see $WORK/now.png, $WORK/hint$attempt.png)"

    x=$(( 136 + 48 * attempt ))
    SCRIPT+=("move $x 396" "tick 1" "down left" "tick 1" "up left" "move $REST_X $REST_Y" "tick 3")
    lowscore_replay "$WORK/touched$attempt" "${SCRIPT[@]}"
    pointer "$x" 396
    sleep 0.1
    xdotool mousedown 1
    sleep 0.2
    xdotool mouseup 1
    pointer "$REST_X" "$REST_Y"
    poll 30 screen_shows "$WORK/touched$attempt.png" ||
        fail "attempt $attempt: the window does not show the rated attempt (see $WORK/now.png, $WORK/touched$attempt.png)"
    grep -qx 'game_won 1' "$WORK/touched$attempt.dump" && break
    grep -qx 'game_over 1' "$WORK/touched$attempt.dump" && fail "the coach's suggestions lost the game"
done
dump="$WORK/touched$attempt.dump"
grep -qx 'game_won 1' "$dump" || fail "the game was not won within the board's attempts"
grep -qx 'page 1' "$dump" || fail "the coached win left the board"
grep -q '|MIT TRAINER: KEIN EINTRAG|' "$dump" || fail "the coached win does not say that it enters no table"

# Leave with EXIT and JA; the table on disk is the one the game started with.
press_until 561 43 dialog
pointer 321 348
xdotool mousedown 1
wait_game 20
xdotool mouseup 1
[ "$GAME_STATUS" = 0 ] || fail "the game ended with status $GAME_STATUS"
cmp -s "$GAME_DIR/groar.dat" "$RUN_DIR/groar.dat" || fail "the coached game changed groar.dat"
echo "coach window test passed after $attempt attempts"
