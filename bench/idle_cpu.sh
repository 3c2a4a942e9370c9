#!/usr/bin/env bash
# CPU time of `orbitex --windowed` under Xvfb, as a percentage of one core,
# from the user and system time in /proc over SECONDS each, in three states:
#   idle      the idle board, nothing moving;
#   board     the pointer circling over the board, a new place every tick;
#   buttons   the pointer hopping between START and ENDE every tick, so every
#             tick has a changed frame to draw and present.
# The pointer moves through XTEST like a person's, from one xdotool process
# whose own CPU is not counted.
# Usage: bench/idle_cpu.sh [BUILD_DIR] [SECONDS] [RENDERER]   (default: build, 10, auto)
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/window/lib.sh" "$(cd "${1:-$here/../build}" && pwd)" "$here/.."
seconds=${2:-10}
renderer=${3:-auto}

start_xvfb
# The mixer keeps running as it would on a sound card; its output goes nowhere.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-disk}
cp -r "$RUN_DIR" "$WORK/run"  # the game's lowscore file stays its own
( cd "$WORK/run" && SDL_DISKAUDIOFILE=/dev/null exec "$ORBITEX" --windowed --renderer "$renderer" > "$WORK/game.out" 2> "$WORK/game.err" ) &
GAME_PID=$!
find_window
# Tick 10 has passed once the window shows more than black.
drawn() { screen_area "$WORK/now.png" && [ "$(convert "$WORK/now.png" -format '%[fx:maxima]' info:)" != 0 ]; }
poll 30 drawn || fail "the game did not draw its first board"
sleep 1  # let start-up work (pictures, first frames) fall outside the window of measurement

cpu() { awk '{print $14 + $15}' "/proc/$GAME_PID/stat"; }
hz=$(getconf CLK_TCK)

# measure NAME [XDOTOOL ARGS...]: the game's CPU over $seconds while xdotool
# runs the given command chain (or nothing).
measure() {
    local name=$1; shift
    local before after mover=""
    if [ $# -gt 0 ]; then
        xdotool "$@" &
        mover=$!
    fi
    before=$(cpu)
    sleep "$seconds"
    after=$(cpu)
    [ -n "$mover" ] && { kill "$mover" 2>/dev/null; wait "$mover" 2>/dev/null; }
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended during the measurement"
    awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v n="$name" -v r="$renderer" \
        'BEGIN { printf "%-8s %-8s CPU: %5.2f %% of one core (%d ticks of 1/%d s in %d s)\n", r, n, 100 * t / hz / s, t, hz, s }'
}

# path STEPS KIND: an xdotool command chain of STEPS moves 33 ms apart: round
# a circle of radius 120 about the board's middle (36 places), or between START
# and ENDE.
path() {
    awk -v n="$1" -v kind="$2" -v wx="$WIN_X" -v wy="$WIN_Y" 'BEGIN {
        for (i = 0; i < n; i++) {
            if (kind == "board") { a = i * 3.14159265 / 18; x = 400 + 120 * cos(a); y = 300 + 120 * sin(a) }
            else { x = i % 2 ? 240 : 320; y = 43 }
            printf "mousemove %d %d sleep 0.033 ", wx + x, wy + y
        } }'
}
steps=$(( (seconds + 2) * 30 ))

measure idle
# shellcheck disable=SC2046
measure board $(path "$steps" board)
# shellcheck disable=SC2046
measure buttons $(path "$steps" buttons)
