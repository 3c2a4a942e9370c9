#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# CPU time of `orbitex --windowed` and of the X server under Xvfb, each as a
# percentage of one core, from the user and system time in /proc over SECONDS
# each, in these states:
#   idle      the idle board, nothing moving;
#   board     the pointer circling over the board, a new place every tick;
#   hover     the pointer moving inside START, which stays lit;
#   buttons   the pointer hopping between START and ENDE every tick, so every
#             tick has a changed frame to draw and present;
#   scrolling a game of -4 X 4 X 24 in play, the pointer at the right and the
#             left edge in turn, so the board slides every tick.
# The pointer moves through XTEST like a person's, from one xdotool process
# whose own CPU is not counted. With `full`, the game runs full screen on a
# 1920 x 1080 X screen (the common desktop: the game at 1.8 times, scaled
# linearly), the pointer's places scaled alike.
# Usage: bench/idle_cpu.sh [BUILD_DIR] [SECONDS] [RENDERER] [full]   (default: build, 10, auto, windowed)
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/window/lib.sh" "$(cd "${1:-$here/../build}" && pwd)" "$here/.."
seconds=${2:-10}
renderer=${3:-auto}
full=${4:-}

# The mixer keeps running as it would on a sound card; its output goes nowhere.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-disk}
cp -r "$RUN_DIR" "$WORK/run"  # the game's lowscore file stays its own
if [ "$full" = full ]; then
    start_xvfb 1920x1080x24
    ( cd "$WORK/run" && SDL_DISKAUDIOFILE=/dev/null exec "$ORBITEX" --renderer "$renderer" > "$WORK/game.out" 2> "$WORK/game.err" ) &
    GAME_PID=$!
    poll 20 window_shown || fail "no window named Orbitex appeared"
    # The picture: 1440 x 1080 in the middle; a place of the game at 240 + 1.8 x.
    WIN_X=0 WIN_Y=0 OFF_X=240 SCALE=1.8
else
    start_xvfb
    ( cd "$WORK/run" && SDL_DISKAUDIOFILE=/dev/null exec "$ORBITEX" --windowed --renderer "$renderer" > "$WORK/game.out" 2> "$WORK/game.err" ) &
    GAME_PID=$!
    find_window
    OFF_X=$WIN_X SCALE=1
fi
renderer="$renderer${full:+ $full}"
# Tick 10 has passed once the window shows more than black.
drawn() { screen_area "$WORK/now.png" && [ "$(convert "$WORK/now.png" -format '%[fx:maxima]' info:)" != 0 ]; }
poll 30 drawn || fail "the game did not draw its first board"
sleep 1  # let start-up work (pictures, first frames) fall outside the window of measurement

# Ticks of user and system time of process $1 (the fields after the name,
# which may hold blanks, are counted from its closing parenthesis).
cpu_of() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
hz=$(getconf CLK_TCK)

# measure NAME [XDOTOOL ARGS...]: the game's CPU over $seconds while xdotool
# runs the given command chain (or nothing).
measure() {
    local name=$1; shift
    local before after xbefore xafter mover=""
    if [ $# -gt 0 ]; then
        xdotool "$@" &
        mover=$!
    fi
    before=$(cpu_of "$GAME_PID")
    xbefore=$(cpu_of "$XVFB_PID")
    sleep "$seconds"
    after=$(cpu_of "$GAME_PID")
    xafter=$(cpu_of "$XVFB_PID")
    [ -n "$mover" ] && { kill "$mover" 2>/dev/null; wait "$mover" 2>/dev/null; }
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended during the measurement"
    awk -v t=$((after - before)) -v x=$((xafter - xbefore)) -v hz="$hz" -v s="$seconds" -v n="$name" -v r="$renderer" \
        'BEGIN { printf "%-8s %-9s game: %5.2f %% of one core   X server: %5.2f %%   (ticks of 1/%d s in %d s)\n", r, n, 100 * t / hz / s, 100 * x / hz / s, hz, s }'
}

# path STEPS KIND: an xdotool command chain of STEPS moves 33 ms apart: round
# a circle of radius 120 about the board's middle (36 places), inside START,
# between START and ENDE, or forty moves at each side edge in turn.
path() {
    awk -v n="$1" -v kind="$2" -v wx="$OFF_X" -v wy="$WIN_Y" -v k="$SCALE" 'BEGIN {
        for (i = 0; i < n; i++) {
            if (kind == "board") { a = i * 3.14159265 / 18; x = 400 + 120 * cos(a); y = 300 + 120 * sin(a) }
            else if (kind == "hover") { x = 230 + i % 20; y = 40 + i % 6 }
            else if (kind == "edges") { x = int(i / 40) % 2 ? 3 : 796; y = 330 + i % 2 }
            else { x = i % 2 ? 240 : 320; y = 43 }
            printf "mousemove %d %d sleep 0.033 ", wx + k * x, wy + k * y
        } }'
}
steps=$(( (seconds + 2) * 30 ))

measure idle
# shellcheck disable=SC2046
measure board $(path "$steps" board)
# shellcheck disable=SC2046
measure hover $(path "$steps" hover)
# shellcheck disable=SC2046
measure buttons $(path "$steps" buttons)
# The largest 3D board, started; its opening slide is over after three seconds.
at() { awk -v x="$1" -v y="$2" -v wx="$OFF_X" -v wy="$WIN_Y" -v k="$SCALE" 'BEGIN { printf "%d %d", wx + k * x, wy + k * y }'; }
# shellcheck disable=SC2046
xdotool mousemove $(at 60 140) click 1 sleep 0.3 mousemove $(at 240 43) click 1 mousemove $(at 400 300) sleep 3
# shellcheck disable=SC2046
measure scrolling $(path "$steps" edges)
