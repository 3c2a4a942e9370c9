# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the real-window tests that win a mode-1 game with the real pointer
# and enter a name on the lowscore page: every step is first played headless by
# orbitex-replay with the same frozen clock, and the window must show the
# replay's frame before the next step.
# Needs lib.sh sourced, and CLOCK, REPLAY_DIR (a folder holding res/ for the
# replay), STARTING_TABLE (the table each replay starts from), CODE (the
# secret code, from lowscore_replay's dump), REST_X, REST_Y and SCRIPT (the
# replay's commands so far) set.

# lowscore_replay OUT_PREFIX SCRIPT_LINES...: frame OUT_PREFIX.png, the dump
# OUT_PREFIX.dump and the table the replay left, OUT_PREFIX.dat.
lowscore_replay() {
    local out=$1; shift
    cp "$STARTING_TABLE" "$REPLAY_DIR/groar.dat"
    printf '%s\n' "$@" "shot $out.png" "dump $out.dump" > "$WORK/replay.txt"
    "$REPLAY" --dir "$REPLAY_DIR" --clock "$CLOCK" "$WORK/replay.txt" || fail "orbitex-replay failed on: $*"
    cp "$REPLAY_DIR/groar.dat" "$out.dat"
}

# learn_code: CODE, the secret code the headless game draws for this clock.
learn_code() {
    lowscore_replay "$WORK/code" "tick 12"
    read -r -a CODE <<< "$(awk '$1 == "secret_code" {$1 = ""; print}' "$WORK/code.dump")"
    [ "${#CODE[@]}" = 4 ] || fail "no secret code of four colours in the replay's dump"
}

# press_until X Y NAME: the left button held on (X, Y) until the window shows
# the replay's frame NAME, then released; the replay sees the same.
press_until() {
    SCRIPT+=("move $1 $2" "tick 1" "down left" "tick 3")
    lowscore_replay "$WORK/$3" "${SCRIPT[@]}"
    pointer "$1" "$2"
    xdotool mousedown 1
    poll 20 screen_shows "$WORK/$3.png" || fail "$3: the window does not show the replay's frame (see $WORK/now.png, $WORK/$3.png)"
    xdotool mouseup 1
    pointer "$REST_X" "$REST_Y"
    SCRIPT+=("click" "up left" "move $REST_X $REST_Y" "tick 3")
}

# place COLOUR CELL: COLOUR pressed on its swatch and carried into CELL of
# attempt 1 (mode 1: swatch of colour c at x 208 + 48 (c - 1), y 485; cell k
# at (184, 204 + 48 k)). A press no tick saw is made again before the pointer
# reaches the cell.
place() {
    local swatch_x=$(( 208 + 48 * ($1 - 1) )) cell_y=$(( 204 + 48 * $2 )) try
    SCRIPT+=("move $swatch_x 485" "down left" "tick 1" "move $REST_X $REST_Y" "tick 1")
    lowscore_replay "$WORK/picked$2" "${SCRIPT[@]}"
    SCRIPT+=("move 184 $cell_y" "tick 1" "click" "up left" "move $REST_X $REST_Y" "tick 3")
    lowscore_replay "$WORK/cell$2" "${SCRIPT[@]}"
    for try in 1 2 3 4 5; do
        pointer "$swatch_x" 485
        xdotool mousedown 1
        sleep 0.1
        pointer "$REST_X" "$REST_Y"
        if poll 3 screen_shows "$WORK/picked$2.png"; then
            pointer 184 "$cell_y"
            sleep 0.2
            xdotool mouseup 1
            pointer "$REST_X" "$REST_Y"
            poll 5 screen_shows "$WORK/cell$2.png" && return 0
            fail "the board after cell $2 is not the replay's (see $WORK/now.png, $WORK/cell$2.png)"
        fi
        xdotool mouseup 1
    done
    fail "the game never took the pick of colour $1"
}

# type_letter L: one click on letter L of the alphabet (its box begins at
# x 144 + 20 k, y 360).
type_letter() {
    local k=$(( $(printf '%d' "'$1") - 65 ))
    local x=$(( 154 + 20 * k ))
    SCRIPT+=("move $x 370" "down left" "click" "up left" "tick 3")
    lowscore_replay "$WORK/letter-$1" "${SCRIPT[@]}"
    pointer "$x" 370
    sleep 0.1
    xdotool click 1
    poll 10 screen_shows "$WORK/letter-$1.png" || fail "letter $1 was not typed (see $WORK/now.png, $WORK/letter-$1.png)"
}

# win_and_type NAME RANK: START, the code into attempt 1, the lowscore page
# at place RANK, NAME.
win_and_type() {
    press_until 240 43 "started$1"
    place "${CODE[0]}" 1
    place "${CODE[1]}" 2
    place "${CODE[2]}" 3
    place "${CODE[3]}" 4  # all gold: the lowscore page from the next tick
    grep -qx 'page 4' "$WORK/cell4.dump" || fail "the replay did not reach the lowscore page"
    grep -qx "lowscore_rank $2" "$WORK/cell4.dump" || fail "the replay did not enter the game at place $2"
    local i
    for (( i = 0; i < ${#1}; ++i )); do type_letter "${1:i:1}"; done
    grep -qx "name_entry |$1|" "$WORK/letter-${1: -1}.dump" || fail "the replay did not type $1"
}
