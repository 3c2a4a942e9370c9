#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The lowscore table in the real program, in a run folder of its own: a 2D
# game won with the real pointer at the first attempt reaches the lowscore
# page, a name is clicked on the alphabet, ENTER writes groar.dat, and after
# EXIT and JA (status 0) the file holds the name, byte for byte as the
# headless game writes it. A second win whose write fails (groar.dat has
# become a folder) is told on stderr in one line, the window says the table is
# not saved, and the game goes on; with groar.dat back, EXIT and JA write the
# entry before the game ends. Last, a missing groar.dat stops the start with
# its name and the fault.
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=45296789  # frozen: the window and the replay think up the same code
GAME_DIR="$WORK/run"
mkdir -p "$GAME_DIR"
cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$GAME_DIR/"

# The replay runs in a folder of its own too, with a fresh copy of the table
# every time: its ENTER writes groar.dat there.
REPLAY_DIR="$WORK/replay-run"
mkdir -p "$REPLAY_DIR"
ln -s "$(cd "$RUN_DIR" && pwd)/res" "$REPLAY_DIR/res"
STARTING_TABLE="$RUN_DIR/groar.dat"
source "$(dirname "$0")/winning.sh"

# The secret code for this clock, from the headless game.
learn_code

start_xvfb
start_game "$GAME_DIR" --clock "$CLOCK"
find_window

REST_X=700 REST_Y=300  # beside the board, where nothing reacts to the pointer
SCRIPT=("tick 20")
lowscore_replay "$WORK/idle" "${SCRIPT[@]}"
poll 30 screen_shows "$WORK/idle.png" || fail "the window never showed the idle board (see $WORK/now.png)"

win_and_type KIM 1
screen_area "$WORK/page4.png"
convert "$WORK/page4.png" -crop 200x190+600+0 +repage "$WORK/summary-page4.png"

press_until 400 43 entered  # ENTER
grep -qx 'lowscore 1 1 |KIM| 1' "$WORK/entered.dump" || fail "the replay did not store KIM"
cmp -s "$GAME_DIR/groar.dat" "$WORK/entered.dat" || fail "groar.dat after ENTER is not the table the replay writes"
screen_area "$WORK/board.png"
convert "$WORK/board.png" -crop 200x190+600+0 +repage "$WORK/summary-board.png"
cp "$GAME_DIR/groar.dat" "$WORK/after-kim.dat"

# A second win, and a write that cannot be made: groar.dat is a folder now.
win_and_type UWE 2  # behind KIM's equal score
mv "$GAME_DIR/groar.dat" "$GAME_DIR/groar.keep"
mkdir -p "$GAME_DIR/groar.dat/in-the-way"
SCRIPT+=("move 400 43" "tick 1" "down left" "tick 3")
lowscore_replay "$WORK/entering2" "${SCRIPT[@]}"
SCRIPT+=("click" "up left" "move $REST_X $REST_Y" "tick 3")
lowscore_replay "$WORK/entered2" "${SCRIPT[@]}"
pointer 400 43
xdotool mousedown 1
poll 10 grep -q '^orbitex: groar.dat: cannot write the lowscore table: .*; the entry is kept' "$WORK/game.err" ||
    { xdotool mouseup 1; fail "no message on stderr about the failed write"; }
xdotool mouseup 1
pointer "$REST_X" "$REST_Y"
# The window shows what the headless game, whose write worked, shows, and in
# the status box one line more: the table is not saved.
NOTICE="280,100 520,114"
masked() { convert "$1" -fill black -draw "rectangle $NOTICE" "$2"; }
masked "$WORK/entered2.png" "$WORK/entered2-masked.png"
shows_notice() {
    screen_area "$WORK/now.png" && masked "$WORK/now.png" "$WORK/now-masked.png" &&
        same_picture "$WORK/now-masked.png" "$WORK/entered2-masked.png" && ! same_picture "$WORK/now.png" "$WORK/entered2.png"
}
poll 20 shows_notice || fail "the window does not say the table is not saved (see $WORK/now.png, $WORK/entered2.png)"
rm -r "$GAME_DIR/groar.dat"
mv "$GAME_DIR/groar.keep" "$GAME_DIR/groar.dat"
cmp -s "$GAME_DIR/groar.dat" "$WORK/after-kim.dat" || fail "the failed write changed groar.dat"

# EXIT opens the dialog, JA ends the program, which writes UWE first.
SCRIPT+=("move 561 43" "tick 1" "down left" "tick 3")
lowscore_replay "$WORK/dialog" "${SCRIPT[@]}"
masked "$WORK/dialog.png" "$WORK/dialog-masked.png"
dialog_shown() { screen_area "$WORK/now.png" && masked "$WORK/now.png" "$WORK/now-masked.png" && same_picture "$WORK/now-masked.png" "$WORK/dialog-masked.png"; }
pointer 561 43
xdotool mousedown 1
poll 20 dialog_shown || { xdotool mouseup 1; fail "EXIT did not open the dialog (see $WORK/now.png, $WORK/dialog.png)"; }
xdotool mouseup 1
pointer 321 348
xdotool mousedown 1
wait_game 20
[ "$GAME_STATUS" = 0 ] || fail "the game ended with status $GAME_STATUS after JA"
cmp -s "$GAME_DIR/groar.dat" "$WORK/entered2.dat" || fail "groar.dat after JA does not hold KIM and UWE as the headless game writes them"
[ "$(head -c 4 "$GAME_DIR/groar.dat" | od -An -c | tr -s ' ')" = " 003 K I M" ] || fail "groar.dat does not begin with KIM"
[ "$(stat -c %s "$GAME_DIR/groar.dat")" = 4208 ] || fail "groar.dat is not 4208 bytes long"
[ "$(ls "$GAME_DIR")" = "$(printf 'groar.dat\nres\nstatistics')" ] || fail "files left beside groar.dat: $(ls "$GAME_DIR")"
# Besides the disk audio driver's two lines, only the one message about the write.
[ "$(grep -v -e '^CRITICAL: .*disk' -e '^CRITICAL:  Writing to file' "$WORK/game.err" | wc -l)" = 1 ] ||
    fail "unexpected messages on stderr"

# Without groar.dat the game does not start: one line naming the file and the
# fault, status 1, and no file made.
grep '^orbitex: ' "$WORK/game.err"  # the message as the player sees it, for the test's log
rm "$GAME_DIR/groar.dat"
: > "$WORK/game.err"
start_game "$GAME_DIR" --clock "$CLOCK"
wait_game 30
[ "$GAME_STATUS" = 1 ] || fail "without groar.dat: status $GAME_STATUS, not 1"
grep -qx 'orbitex: cannot start: groar.dat: cannot read the lowscore table: No such file or directory' "$WORK/game.err" ||
    fail "without groar.dat: stderr does not name the file and the fault"
[ -e "$GAME_DIR/groar.dat" ] && fail "without groar.dat: the game made one"
echo "lowscore window test passed"
