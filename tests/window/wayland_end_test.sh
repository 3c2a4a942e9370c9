#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game on a Wayland compositor that goes away while a name is typed on the
# lowscore page: SDL reports the failed connection as a quit, and the game
# tells it from a closed window. The last tick still runs, without showing
# anything, and groar.dat holds the name as ENTER would have written it;
# stderr says the display was lost and what was saved, and the status is 1.
# The compositor is weston with its kiosk shell, which gives the game the
# whole of its 800 x 600 output, shown in a window of its own at the top left
# of an Xvfb screen, through which the pointer reaches the game.
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=45296789  # frozen: the window and the replay think up the same code
GAME_DIR="$WORK/run"
REPLAY_DIR="$WORK/replay-run"
mkdir -p "$GAME_DIR" "$REPLAY_DIR"
cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$GAME_DIR/"
ln -s "$(cd "$RUN_DIR" && pwd)/res" "$REPLAY_DIR/res"
STARTING_TABLE="$RUN_DIR/groar.dat"
source "$(dirname "$0")/winning.sh"
learn_code
REST_X=700 REST_Y=300
lowscore_replay "$WORK/idle" "tick 20"
# What the game said (SDL's Wayland libraries add lines of their own).
said() { grep '^orbitex' "$WORK/game.err"; }

start_xvfb
export XDG_RUNTIME_DIR="$WORK/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
weston --backend=x11-backend.so --shell=kiosk-shell.so --use-pixman --socket=orbitex-test --width=800 --height=600 \
    > "$WORK/weston.log" 2>&1 &
WESTON_PID=$!
poll 20 test -S "$XDG_RUNTIME_DIR/orbitex-test" || fail "weston did not start: $(cat "$WORK/weston.log")"
# weston's output window stands at the top left of the screen, without a frame.
WIN_X=0 WIN_Y=0
# weston draws the pointer into its output: the pointer's box is left out of
# every comparison with the replay's frames.
screen_shows() {
    local X Y SCREEN WINDOW box
    eval "$(xdotool getmouselocation --shell)"
    box="rectangle $((X - 4)),$((Y - 4)) $((X + 32)),$((Y + 32))"
    screen_area "$WORK/now.png" &&
        convert "$WORK/now.png" -fill black -draw "$box" "$WORK/now-masked.png" &&
        convert "$1" -fill black -draw "$box" "$WORK/wanted-masked.png" &&
        same_picture "$WORK/now-masked.png" "$WORK/wanted-masked.png"
}

# A Wayland window only through the GPU renderer (Mesa's software rasteriser here).
( cd "$GAME_DIR" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.raw" exec env -u DISPLAY \
    WAYLAND_DISPLAY=orbitex-test SDL_VIDEODRIVER=wayland "${GAME_LOCALE[@]}" "$ORBITEX" --windowed --renderer gpu \
    --clock "$CLOCK" > "$WORK/game.out" 2> "$WORK/game.err" ) &
GAME_PID=$!
poll 60 screen_shows "$WORK/idle.png" || fail "weston never showed the idle board (see $WORK/now.png)"
SCRIPT=("tick 20")
win_and_type EVA 1
cmp -s "$GAME_DIR/groar.dat" "$STARTING_TABLE" || fail "groar.dat changed before the compositor went"
kill -s KILL "$WESTON_PID"
wait "$WESTON_PID" 2>/dev/null
wait_game 30
[ "$GAME_STATUS" = 1 ] || fail "status $GAME_STATUS, not 1: $(said)"
lowscore_replay "$WORK/confirmed" "${SCRIPT[@]}" "move 400 43" "tick 1" "down left" "tick 3" "click" "up left" "tick 3"
cmp -s "$GAME_DIR/groar.dat" "$WORK/confirmed.dat" || fail "groar.dat does not hold EVA as ENTER writes it"
[ "$(ls -A "$GAME_DIR")" = "$(printf 'groar.dat\nres')" ] || fail "files left beside groar.dat: $(ls -A "$GAME_DIR")"
[ "$(said)" = "$(printf '%s\n%s' 'orbitex: the connection to the display orbitex-test was lost; the game ends' \
    'orbitex: groar.dat: saved EVA with 1 attempt in row 1 as the game ended (the display was lost)')" ] ||
    fail "stderr does not say the display was lost and what was saved: $(said)"
echo "wayland end window test passed"
