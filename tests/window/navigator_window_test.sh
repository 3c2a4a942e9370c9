#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A mode-7 game (3 x 3 x 16) in the real window, won on its last attempt with
# the real pointer, every attempt beyond the fifth and the code reached only
# through the attempt navigator: the numbers of the VERSUCH-O-MAT bring
# attempts 6 to 13 to the left edge, the right screen edge slides the board to
# attempts 14 to 16 and the code. After the win, number 8 and the right edge
# carry the board back and along to the revealed code once more. At every
# resting point the window shows exactly the frame the headless game draws
# after the same moves with the same clock.
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=52345678  # frozen: the window and the replay think up the same code
# The game and the replay each start from a fresh copy of the run folder.
GAME_DIR="$WORK/run-game"
SHOT_DIR="$WORK/run-replay"
for dir in "$GAME_DIR" "$SHOT_DIR"; do
    mkdir -p "$dir"
    cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$dir/"
done

start_xvfb
start_game "$GAME_DIR" --clock "$CLOCK"
find_window

# A spot in the lowscore summary: nothing there reacts to the pointer, and it
# lies above the band in which the screen edges scroll.
REST_X=700 REST_Y=170
SCRIPT=("tick 20")

# frame NAME: the replay's frame after SCRIPT, as $WORK/NAME.png, and its
# state, as $WORK/state.txt.
DUMPED_AT=-1  # the length of SCRIPT when state.txt was written
frame() {
    printf '%s\n' "${SCRIPT[@]}" "shot $WORK/$1.png" "dump $WORK/state.txt" > "$WORK/replay.txt"
    "$REPLAY" --dir "$SHOT_DIR" --clock "$CLOCK" "$WORK/replay.txt" || fail "orbitex-replay failed before frame $1"
    DUMPED_AT=${#SCRIPT[@]}
}
# state: the replay's dump after SCRIPT, as $WORK/state.txt.
state() {
    [ "$DUMPED_AT" = "${#SCRIPT[@]}" ] && return 0
    printf '%s\n' "${SCRIPT[@]}" "dump $WORK/state.txt" > "$WORK/replay.txt"
    "$REPLAY" --dir "$SHOT_DIR" --clock "$CLOCK" "$WORK/replay.txt" || fail "orbitex-replay could not dump the state"
    DUMPED_AT=${#SCRIPT[@]}
}
# object_at SLOT: "X Y" of a slot in the last state.
object_at() { awk -v s="$1" '$1 == "object" && $2 == s {print $14, $16}' "$WORK/state.txt"; }
state_value() { awk -v k="$1" '$1 == k {$1 = ""; sub(/^ /, ""); print}' "$WORK/state.txt"; }

# Slots of mode 7: 16 attempts of 9 cells from slot 26, then 9 swatches, then the code.
cell_slot() { echo $(( 26 + ($1 - 1) * 9 + $2 - 1 )); }
swatch_slot() { echo $(( 26 + 144 + $1 - 2 )); }  # by colour 2..10
code_slot() { echo $(( 26 + 144 + 9 + $1 - 1 )); }

# screen_shows_either A B: one capture that equals either picture.
screen_shows_either() {
    screen_area "$WORK/now.png" && { same_picture "$WORK/now.png" "$1" || same_picture "$WORK/now.png" "$2"; }
}

# tap X Y NAME: a press and release at (X, Y), the pointer then back at rest,
# until the window shows the replay's frame after the same; a press that no
# tick saw is simply made again.
tap() {
    local x=$1 y=$2 name=$3 try
    SCRIPT+=("move $x $y" "down left" "click" "up left" "tick 1" "move $REST_X $REST_Y" "tick 30")
    frame "$name"
    for try in 1 2 3 4 5; do
        pointer "$x" "$y"
        xdotool click 1
        pointer "$REST_X" "$REST_Y"
        poll 5 screen_shows "$WORK/$name.png" && return 0
    done
    fail "$name: the window never showed the replay's frame (see $WORK/now.png, $WORK/$name.png)"
}

# jump J: the number J of the VERSUCH-O-MAT, held, brings attempt J to X 40.
jump() {
    local j=$1
    tap $(( 220 + 20 * j + 10 )) 145 "jump$j"
    state
    [ "$(object_at "$(cell_slot "$j" 1)" | cut -d' ' -f1)" = 40 ] || fail "number $j did not put attempt $j at X 40 in the replay"
}

# pick COLOUR: pressed on its swatch and, held, carried to the rest spot, until
# the window shows the swatch picked. The button stays down.
pick() {
    local xy try
    state
    xy=$(object_at "$(swatch_slot "$1")")
    SCRIPT+=("move ${xy% *} ${xy#* }" "down left" "tick 1" "move $REST_X $REST_Y" "tick 2")
    frame "pick$1"
    for try in 1 2 3 4 5; do
        pointer "${xy% *}" "${xy#* }"
        xdotool mousedown 1
        sleep 0.1  # a few ticks to see the press; a missed one is caught just below
        pointer "$REST_X" "$REST_Y"
        poll 3 screen_shows "$WORK/pick$1.png" && return 0
        xdotool mouseup 1
    done
    fail "the game never took the pick of colour $1 (see $WORK/now.png, $WORK/pick$1.png)"
}

# sweep J: the picked colour swept over every cell of attempt J with the button
# held, which rates it. A cell that no tick saw under the pointer is swept
# again: the same colour twice changes nothing.
sweep() {
    local j=$1 c xy try cells=()
    state
    for c in 1 2 3 4 5 6 7 8 9; do cells+=("$(object_at "$(cell_slot "$j" "$c")")"); done
    SCRIPT+=("move $REST_X $REST_Y" "down left" "tick 1")
    for xy in "${cells[@]}"; do SCRIPT+=("move $xy" "tick 1"); done
    SCRIPT+=("move $REST_X $REST_Y" "up left" "tick 3")
    frame "rated$j"
    for try in 1 2 3; do
        pointer "$REST_X" "$REST_Y"
        xdotool mousedown 1
        for xy in "${cells[@]}"; do
            pointer ${xy}
            sleep 0.1  # about three ticks; a cell no tick saw is caught below
        done
        pointer "$REST_X" "$REST_Y"
        xdotool mouseup 1
        poll 4 screen_shows "$WORK/rated$j.png" && return 0
    done
    fail "attempt $j was not filled and rated as in the replay (see $WORK/now.png, $WORK/rated$j.png)"
}

# place J C COLOUR: one colour picked and carried into cell C of attempt J.
place() {
    local j=$1 c=$2 xy
    pick "$3"
    state
    xy=$(object_at "$(cell_slot "$j" "$c")")
    SCRIPT+=("move $xy" "tick 3")
    frame "placed$j-$c"
    pointer ${xy}
    poll 5 screen_shows "$WORK/placed$j-$c.png" || fail "colour $3 did not land in cell $c of attempt $j (see $WORK/now.png, $WORK/placed$j-$c.png)"
    xdotool mouseup 1
    SCRIPT+=("up left" "tick 1")
}

# edge TICKS NAME: the pointer at the right edge until the board swings against
# the bound that keeps the code 200 pixels from the edge; then at rest, where
# the board glides to the same place from either phase of the swing.
edge() {
    SCRIPT+=("move 795 300" "tick $1")
    frame "$2-swing1"
    SCRIPT+=("tick 1")
    frame "$2-swing2"
    pointer 795 300
    poll 30 screen_shows_either "$WORK/$2-swing1.png" "$WORK/$2-swing2.png" ||
        fail "$2: the board did not reach the right bound (see $WORK/now.png, $WORK/$2-swing1.png)"
    pointer "$REST_X" "$REST_Y"
    SCRIPT+=("move $REST_X $REST_Y" "tick 30")
    frame "$2"
    poll 5 screen_shows "$WORK/$2.png" || fail "$2: the board did not come to rest as in the replay (see $WORK/now.png, $WORK/$2.png)"
    state
    [ "$(state_value scroll_speed)" = 0 ] || fail "$2: the replay's board is still moving"
}

frame idle
poll 30 screen_shows "$WORK/idle.png" || fail "the window never showed the idle board (see $WORK/now.png, $WORK/idle.png)"

# Mode 7 from the menu, then START; the new board glides in and rests.
tap 60 130 mode7
tap 240 43 started
state
[ "$(state_value mode)" = 7 ] && [ "$(state_value game_running)" = 1 ] || fail "the replay did not start a mode-7 game"
read -r -a CODE <<< "$(state_value secret_code)"
[ "${#CODE[@]}" = 9 ] || fail "no secret code of 9 colours: ${CODE[*]}"

# Attempts 1 to 15 hold one colour each, which under a limit of 1 per column
# never wins. Colour 2 is picked once and stays picked.
pick 2
xdotool mouseup 1
SCRIPT+=("up left" "tick 1")
for j in 1 2 3 4 5; do sweep "$j"; done
for j in 6 7 8 9 10 11 12 13; do
    jump "$j"
    sweep "$j"
done
edge 60 scrolled
for j in 14 15; do sweep "$j"; done

# Attempt 16: the code, colour by colour. Sixteen attempts tie the seventh
# place of the starting table, so the won game stays on the board.
for c in 1 2 3 4 5 6 7 8 9; do place 16 "$c" "${CODE[$((c - 1))]}"; done
state
[ "$(state_value game_won)" = 1 ] && [ "$(state_value page)" = 1 ] || fail "the replay did not win on the board page"
grep -qx "attempt 16 colours ${CODE[*]} gold 9 silver 0 bronze 0" "$WORK/state.txt" || fail "attempt 16 is not the code in the replay"

# The navigator still works on the finished game: back to attempt 8, then
# along the board to the revealed code.
pointer "$REST_X" "$REST_Y"
SCRIPT+=("move $REST_X $REST_Y" "tick 3")
jump 8
edge 150 code
for c in 1 2 3 4 5 6 7 8 9; do
    slot=$(code_slot "$c")
    line=$(awk -v s="$slot" '$1 == "object" && $2 == s' "$WORK/state.txt")
    [ "$(awk '{print $10}' <<< "$line")" = "${CODE[$((c - 1))]}" ] || fail "code ball $c is not revealed: $line"
    x=$(awk '{print $14}' <<< "$line")
    (( x > 0 && x < 800 )) || fail "code ball $c is off the screen: $line"
done

close_window
wait_game 20
[ "$GAME_STATUS" = 0 ] || fail "the game ended with status $GAME_STATUS"
# The disk audio driver announces itself in two lines; anything else is news.
grep -v -e '^CRITICAL: .*disk' -e '^CRITICAL:  Writing to file' "$WORK/game.err" | grep -q . && fail "unexpected messages on stderr"
echo "navigator window test passed"
