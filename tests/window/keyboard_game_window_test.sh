#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole games won with the keyboard alone in the real window, typed through
# XTEST as a person types: modes 1 and 5 (eleven colours, the key right of 0
# for the last) and the 3D modes 6 and 8. Ctrl+digit chooses the mode, Ctrl+N
# starts, a wrong attempt and then the code are typed on the digit row, and the
# name is typed on the lowscore page (an umlaut among its letters) and stored
# with Return; at checkpoints the window must show the frame the headless game
# draws after the same keys. groar.dat then holds the four names byte for
# byte, Ctrl+Q and J leave, and the record replays with its expect lines.
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=40100000
start_xvfb
mkdir -p "$WORK/run" "$WORK/replay-run"
cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$WORK/run/"
cp -r "$RUN_DIR/res" "$WORK/replay-run/"
cp "$RUN_DIR/groar.dat" "$WORK/start.dat"
start_game "$WORK/run" --clock "$CLOCK" --record "$WORK/record.txt"
find_window
# The pointer rests over the window (the keys go where it is) and never moves.
pointer 700 300

# replay_frame NAME: the headless game's frame and dump after SCRIPT, from the
# starting table.
replay_frame() {
    cp "$WORK/start.dat" "$WORK/replay-run/groar.dat"
    printf '%s\n' "${SCRIPT[@]}" "shot $WORK/$1.png" "dump $WORK/$1.dump" > "$WORK/replay.txt"
    "$REPLAY" --dir "$WORK/replay-run" --clock "$CLOCK" "$WORK/replay.txt" > /dev/null ||
        fail "orbitex-replay failed on the script of $1"
}
shows() {
    SCRIPT+=("tick 60")  # the marks follow a rating in the tick after it, a 3D board comes to rest
    replay_frame "$1"
    poll 30 screen_shows "$WORK/$1.png" || fail "$1: the window does not show the replay's frame (see $WORK/now.png, $WORK/$1.png)"
    cp "$WORK/now.png" "$WORK/window-$1.png"
}
# press KEYS...: each key typed through XTEST, and the same in the script with
# a tick after it, so that the replay sees them one tick each as the window does.
press() {
    local k
    for k in "$@"; do
        xdotool key --delay 60 "$k"
        SCRIPT+=("key $(script_word "$k")" "tick 1")
    done
}
script_word() {
    case "$1" in
        ctrl+*) echo "$(script_word "${1#ctrl+}") ctrl" ;;
        Return) echo return ;;
        BackSpace) echo backspace ;;
        *) echo "$1" | tr 'A-Z' 'a-z' ;;
    esac
}
# The key of colour c on the digit row: palette entry c - 1.
colour_key() {
    local swatch=$(( $1 - 1 ))
    case $swatch in
        10) echo 0 ;;
        11) echo minus ;;
        *) echo "$swatch" ;;
    esac
}

SCRIPT=("tick 20")
shows idle

# game MODE NAME SPELLED KEYSYMS...: a wrong attempt (the code turned by one
# hole), then the code, then the name typed as KEYSYMS (SPELLED as the
# script's type command says it, with the slip).
game() {
    local mode=$1 name=$2 spelled=$3 code wrong c
    shift 3
    local typed=("$@")
    press "ctrl+$mode" ctrl+n
    replay_frame "code$mode"
    read -r -a code <<< "$(awk '$1 == "secret_code" {$1 = ""; print}' "$WORK/code$mode.dump")"
    [ "${#code[@]}" -ge 4 ] || fail "mode $mode: no secret code in the replay's dump"
    wrong=("${code[@]:1}" "${code[0]}")
    for c in "${wrong[@]}"; do press "$(colour_key "$c")"; done
    shows "mode$mode-rated"
    grep -qx "current_attempt 2" "$WORK/mode$mode-rated.dump" || fail "mode $mode: the first attempt was not rated"
    for c in "${code[@]}"; do press "$(colour_key "$c")"; done
    SCRIPT+=("tick 40")
    shows "mode$mode-won"
    grep -qx "page 4" "$WORK/mode$mode-won.dump" || fail "mode $mode: the win did not reach the lowscore page"
    # The name as a person types it, one key a letter (by its keysym, whatever
    # the machine's locale): one slip taken back with Backspace.
    xdotool key --delay 80 "${typed[@]}" x
    SCRIPT+=("type $spelled" "tick 1")
    press BackSpace
    shows "mode$mode-name"
    grep -qx "name_entry |$name|" "$WORK/mode$mode-name.dump" || fail "mode $mode: the name typed is not $name"
    press Return
    SCRIPT+=("tick 5")
    shows "mode$mode-stored"
}

game 1 "JÖRG" "jörgx" j odiaeresis r g
game 5 "KIM" "Kimx" K i m
game 6 "ÜLLA" "Üllax" Udiaeresis l l a
game 8 "UTE" "utex" u t e

# The table on disk, read by the headless game: each name at place 1 of its
# row (mode and limit 1: rows 1, 17, 21, 29), the umlauts as the game's bytes.
printf '%s\n' "tick 12" "dump -" > "$WORK/table.txt"
"$REPLAY" --dir "$WORK/run" "$WORK/table.txt" > "$WORK/table.dump" || fail "the table the game wrote does not read"
for row_name in "1 |JÖRG| 2" "17 |KIM| 2" "21 |ÜLLA| 2" "29 |UTE| 2"; do
    set -- $row_name
    grep -qx "lowscore $1 1 $2 $3" "$WORK/table.dump" || fail "groar.dat lacks '$row_name': $(grep "^lowscore $1 1 " "$WORK/table.dump")"
done
grep -q $'\xd6' "$WORK/run/groar.dat" || fail "the umlaut is not stored as the byte 0xD6 of code page 1252"
grep -q $'\xdc' "$WORK/run/groar.dat" || fail "the umlaut is not stored as the byte 0xDC of code page 1252"

# Leave with Ctrl+Q and J.
xdotool key --delay 60 ctrl+q j
wait_game 20
[ "$GAME_STATUS" = 0 ] || fail "the game ended with status $GAME_STATUS"
grep -q "^type " "$WORK/record.txt" || fail "the record holds no typed letters"
grep -qx "key minus" "$WORK/record.txt" || fail "the record lacks the key right of 0"
cp "$WORK/start.dat" "$WORK/replay-run/groar.dat"
"$REPLAY" --dir "$WORK/replay-run" "$WORK/record.txt" > "$WORK/replay.out" 2> "$WORK/replay.err" ||
    fail "the record does not replay: $(cat "$WORK/replay.err")"
cmp -s "$WORK/replay-run/groar.dat" "$WORK/run/groar.dat" || fail "the record's replay leaves another table than the game"
echo "keyboard game window test passed"
