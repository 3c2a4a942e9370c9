#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two real orbitex windows on one run folder, one table: both games start
# (each reads the table), both are won with the real pointer and a name is
# typed in each, then each confirms with ENTER. groar.dat holds both names
# afterwards, the later one behind the earlier at the same score, and the
# window that confirmed last shows the table as written, with the other
# game's entry in its summary. Both end with status 0 when closed.
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=45296789  # frozen: both windows and the replay think up the same code
GAME_DIR="$WORK/run"
mkdir -p "$GAME_DIR"
cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$GAME_DIR/"
REPLAY_DIR="$WORK/replay-run"
mkdir -p "$REPLAY_DIR"
ln -s "$(cd "$RUN_DIR" && pwd)/res" "$REPLAY_DIR/res"
STARTING_TABLE="$RUN_DIR/groar.dat"
source "$(dirname "$0")/winning.sh"
learn_code

PID_A="" PID_B=""
trap 'for p in $PID_A $PID_B; do kill "$p" 2>/dev/null; done; cleanup' EXIT

# Side by side on a screen wide enough for both.
start_xvfb 1700x700x24

# open_game NAME X: orbitex NAME started in the run folder, its window moved
# to (X, 0); sets PID_NAME and WINDOW_NAME. SDL drops a button press it reads
# within 10 ms of a focus change (a click that focuses a window does not act);
# here the focus is handed over by the test, and a game that reads the focus
# and the test's next press in one go, as a loaded machine makes it, would
# drop the press: SDL's own switch lets it through.
open_game() {
    ( cd "$GAME_DIR" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio-$1.raw" SDL_MOUSE_FOCUS_CLICKTHROUGH=1 \
        exec env "${GAME_LOCALE[@]}" "$ORBITEX" --windowed --clock "$CLOCK" > "$WORK/game-$1.out" 2> "$WORK/game-$1.err" ) &
    eval "PID_$1=$!"
    local others=" ${WINDOW_A:-} " id found="" want=$2
    new_window() {
        for id in $(xdotool search --onlyvisible --name '^Orbitex$' 2>/dev/null); do
            [[ "$others" == *" $id "* ]] || { found=$id; return 0; }
        done
        return 1
    }
    poll 20 new_window || fail "no window of game $1 appeared"
    eval "WINDOW_$1=$found"
    xdotool windowmove "$found" "$2" 0
    at_place() { xwininfo -id "$found" | grep -q "Absolute upper-left X:  $want\$"; }
    poll 20 at_place || fail "the window of game $1 did not move to x $2"
}

# use NAME: the helpers act on game NAME's window, which gets the input focus
# (the other pauses: no window manager hands it over on a click).
use() {
    eval "WINDOW=\$WINDOW_$1 GAME_PID=\$PID_$1"
    xdotool windowfocus --sync "$WINDOW"
    local info
    info=$(xwininfo -id "$WINDOW")
    WIN_X=$(awk '/Absolute upper-left X/ {print $NF}' <<< "$info")
    WIN_Y=$(awk '/Absolute upper-left Y/ {print $NF}' <<< "$info")
}

open_game A 0
open_game B 850
REST_X=700 REST_Y=300  # beside the board, where nothing reacts to the pointer
lowscore_replay "$WORK/idle" "tick 20"
for g in A B; do
    use "$g"
    poll 30 screen_shows "$WORK/idle.png" || fail "game $g never showed the idle board (see $WORK/now.png)"
done

# Both won at their first attempt and named, neither confirmed yet.
use A
SCRIPT=("tick 20")
win_and_type ANNA 1
SCRIPT_A=("${SCRIPT[@]}")
use B
SCRIPT=("tick 20")
win_and_type BERT 1
SCRIPT_B=("${SCRIPT[@]}")

# A confirms first: the window shows what the headless game shows.
use A
SCRIPT=("${SCRIPT_A[@]}")
press_until 400 43 entered-a
cp "$GAME_DIR/groar.dat" "$WORK/after-a.dat"
cmp -s "$WORK/after-a.dat" "$WORK/entered-a.dat" || fail "groar.dat after A's ENTER is not the table the replay writes"

# entry ROW NAME: the place of NAME in ROW of the run folder's table, or 0.
entry() {
    python3 - "$GAME_DIR/groar.dat" "$1" "$2" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read(4208)
row, name = int(sys.argv[2]), sys.argv[3].encode()
places = [data[at + 1:at + 1 + data[at]] for at in (((row - 1) * 8 + p - 1) * 16 for p in range(1, 8))]
print(places.index(name) + 1 if name in places else 0)
PY
}

# Then B, which read the table before A's entry was in it.
use B
bert_stored() { [ "$(entry 1 BERT)" != 0 ]; }
pointer 400 43
xdotool mousedown 1
poll 20 bert_stored || { xdotool mouseup 1; fail "B's ENTER did not write BERT"; }
xdotool mouseup 1
pointer "$REST_X" "$REST_Y"
[ "$(entry 1 ANNA)" = 1 ] || fail "A's entry is gone from the table after B's ENTER (ANNA at $(entry 1 ANNA))"
[ "$(entry 1 BERT)" = 2 ] || fail "BERT is at place $(entry 1 BERT) of row 1, not 2"
# B shows the table as written: the headless game that started from the
# table with A's entry, played as B was, shows the same board and summary.
STARTING_TABLE="$WORK/after-a.dat"
lowscore_replay "$WORK/entered-b" "${SCRIPT_B[@]}" "move 400 43" "tick 1" "down left" "tick 3" "click" "up left" \
    "move $REST_X $REST_Y" "tick 3"
poll 20 screen_shows "$WORK/entered-b.png" || fail "B does not show the table as written (see $WORK/now.png, $WORK/entered-b.png)"
cmp -s "$GAME_DIR/groar.dat" "$WORK/entered-b.dat" || fail "groar.dat after B's ENTER is not the merged table"

for g in A B; do
    use "$g"
    close_window
    wait_game 20
    [ "$GAME_STATUS" = 0 ] || fail "game $g ended with status $GAME_STATUS"
    eval "PID_$g="
    if grep -v -e '^CRITICAL: .*disk' -e '^CRITICAL:  Writing to file' "$WORK/game-$g.err" | grep -q .; then
        fail "game $g said something: $(cat "$WORK/game-$g.err")"
    fi
done
[ "$(ls "$GAME_DIR")" = "$(printf 'groar.dat\nres\nstatistics')" ] || fail "files left beside groar.dat: $(ls "$GAME_DIR")"
echo "two windows test passed"
