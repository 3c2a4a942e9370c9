#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A 2D game in the real window, played with the real pointer: START, four
# colours picked from the palette and dragged into the first attempt, and the
# rating numbers appear over the attempt exactly as the headless game with the
# same clock draws them. Then "EXIT" and "JA" end the program with status 0.
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=43210000  # frozen: the window and the replay think up the same code
start_xvfb
start_game "$RUN_DIR" --clock "$CLOCK"
find_window

REST_X=700 REST_Y=300  # a spot beside the board where nothing reacts to the pointer
SCRIPT=("tick 20")

replay_shot "$WORK/idle.png" "${SCRIPT[@]}"
poll 30 screen_shows "$WORK/idle.png" || fail "the window never showed the idle board (see $WORK/now.png, $WORK/idle.png)"

# START, pressed for real. The game acts on a button only while a tick sees it
# held, so the press is kept until the window shows the new game.
pointer 240 43
SCRIPT+=("move 240 43" "tick 2" "down left" "tick 3")
replay_shot "$WORK/pressed.png" "${SCRIPT[@]}"
xdotool mousedown 1
poll 20 screen_shows "$WORK/pressed.png" || fail "START did not start the game (see $WORK/now.png, $WORK/pressed.png)"
xdotool mouseup 1
pointer "$REST_X" "$REST_Y"
SCRIPT+=("click" "up left" "move $REST_X $REST_Y" "tick 3")
replay_shot "$WORK/started.png" "${SCRIPT[@]}"
poll 20 screen_shows "$WORK/started.png" || fail "the started game is not the replay's (see $WORK/now.png, $WORK/started.png)"

# Mode 1: swatch i at (208 + 48 i, 485), position k of attempt 1 at (184, 204 + 48 k).
# Each colour is pressed on its swatch and, button held, carried first to a
# quiet spot, where the lit swatch shows that the game took the pick, and then
# onto its cell. The game samples the pointer once a tick: a press it did not
# see is simply made again, before anything reaches the cell.
place() {
    local swatch_x=$(( 208 + 48 * $1 )) cell_y=$(( 204 + 48 * $2 )) try
    SCRIPT+=("move $swatch_x 485" "down left" "tick 1" "move $REST_X $REST_Y" "tick 1")
    replay_shot "$WORK/picked$2.png" "${SCRIPT[@]}"
    SCRIPT+=("move 184 $cell_y" "tick 1" "click" "up left" "tick 1")
    replay_shot "$WORK/cell$2.png" "${SCRIPT[@]}"
    for try in 1 2 3 4 5; do
        pointer "$swatch_x" 485
        xdotool mousedown 1
        sleep 0.1  # a few ticks to see the press; a missed one is caught just below
        pointer "$REST_X" "$REST_Y"
        if poll 3 screen_shows "$WORK/picked$2.png"; then
            pointer 184 "$cell_y"
            poll 3 cell_reacts "$2" || fail "colour $1 did not land in cell $2 (see $WORK/now.png)"
            xdotool mouseup 1
            poll 3 screen_shows "$WORK/cell$2.png" && return 0
            fail "the board after cell $2 is not the replay's (see $WORK/now.png, $WORK/cell$2.png)"
        fi
        xdotool mouseup 1
    done
    fail "the game never took the pick of colour $1 (see $WORK/now.png, $WORK/picked$2.png)"
}
# Cell K of attempt 1 no longer looks as in the picked frame: a tick has seen
# the pointer on it with the button held, and that tick placed the colour.
cell_reacts() {
    screen_area "$WORK/now.png" || return 1
    local box="40x40+$(( 184 - 20 ))+$(( 204 + 48 * $1 - 20 ))"
    convert "$WORK/now.png" -crop "$box" +repage "$WORK/now_cell.png"
    convert "$WORK/picked$1.png" -crop "$box" +repage "$WORK/empty_cell.png"
    ! same_picture "$WORK/now_cell.png" "$WORK/empty_cell.png"
}
place 1 1
place 2 2
place 3 3
place 4 4  # the last cell: the attempt is rated in this tick

# The rating numbers stand on the balls above attempt 1 (x 184, y 185..225):
# that area changed with the last cell, the headless game agrees that the
# attempt was rated, and the window shows the very frame it draws.
printf '%s\n' "${SCRIPT[@]}" "dump $WORK/dump.txt" > "$WORK/replay.txt"
"$REPLAY" --dir "$RUN_DIR" --clock "$CLOCK" "$WORK/replay.txt" || fail "orbitex-replay could not dump the state"
grep -qx 'current_attempt 2' "$WORK/dump.txt" || fail "the replay did not rate attempt 1: $(grep current_attempt "$WORK/dump.txt")"
grep -q '^attempt 1 colours 2 3 4 5 gold ' "$WORK/dump.txt" || fail "attempt 1 is not 2 3 4 5 in the replay"
convert "$WORK/cell3.png" -crop 24x44+172+183 +repage "$WORK/before.png"
convert "$WORK/cell4.png" -crop 24x44+172+183 +repage "$WORK/after.png"
same_picture "$WORK/before.png" "$WORK/after.png" && fail "the rating area did not change when the attempt was rated"
screen_area "$WORK/rated.png" || fail "could not capture the screen"
same_picture "$WORK/rated.png" "$WORK/cell4.png" || fail "the window does not show the rated attempt (see $WORK/rated.png, $WORK/cell4.png)"

# EXIT opens the dialog, JA ends the program; each held until it acts.
pointer 561 43
SCRIPT+=("move 561 43" "tick 1" "down left" "tick 3")
replay_shot "$WORK/dialog.png" "${SCRIPT[@]}"
xdotool mousedown 1
poll 20 screen_shows "$WORK/dialog.png" || fail "EXIT did not open the dialog (see $WORK/now.png, $WORK/dialog.png)"
xdotool mouseup 1
pointer 321 348
xdotool mousedown 1
wait_game 20
[ "$GAME_STATUS" = 0 ] || fail "the game ended with status $GAME_STATUS after JA"
# The disk audio driver announces itself in two lines; anything else is news.
grep -v -e '^CRITICAL: .*disk' -e '^CRITICAL:  Writing to file' "$WORK/game.err" | grep -q . && fail "unexpected messages on stderr"
echo "game window test passed"
