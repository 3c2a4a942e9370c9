#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The peak resident memory of the real game (`orbitex --windowed` under an
# Xvfb of its own) through a whole mode-8 game with the coach on: the mode
# picked in the menu, TRAINER pressed before START, then H and Return (the
# coach's suggestion placed and its last hole filled) until the game is
# over; and beside it the same game's board left idle for as long, the coach
# never on. Each is played RUNS times, one code per run (its clock frozen at
# a time of its own); the peak (VmHWM) of each run is printed, then the
# largest.
# Usage: bench/coach/coach_game_rss.sh [BUILD_DIR] [RUNS]   (default: build, 4)
# With SHOTS=FOLDER, the screen at the end of each run is kept there.
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
runs=${2:-4}
source "$here/../../tests/window/lib.sh" "$build" "$here/../.."
start_xvfb
cp -r "$build/run" "$WORK/run"

peak_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$GAME_PID/status" 2>/dev/null; }
click() {
    pointer "$1" "$2"
    sleep 0.1
    xdotool mousedown 1
    sleep 0.15
    xdotool mouseup 1
    sleep 0.3
}

# play RUN COACHED: one game; prints the peak in KB and how many moves it took.
play() {
    start_game "$WORK/run" --clock $(( 40000000 + 977 * $1 ))
    find_window
    sleep 1
    click 60 140   # mode 8 in the menu
    [ "$2" = 1 ] && click 197 570
    click 240 43   # START
    local moves=0 seconds=0
    while [ "$moves" -lt 24 ] && ! game_ended; do
        if [ "$2" = 1 ]; then
            xdotool key h
            sleep 0.4
            xdotool key Return
        fi
        sleep 0.8
        moves=$((moves + 1))
    done
    local kb
    kb=$(peak_kb)
    [ -n "${SHOTS:-}" ] && import -window root "$SHOTS/end-$2-$1.png"
    close_window
    wait_game 20
    echo "$kb $moves"
}

largest=0
for coached in 1 0; do
    : > "$WORK/peaks"
    for run in $(seq 1 "$runs"); do
        read -r kb moves < <(play "$run" "$coached")
        echo "$kb" >> "$WORK/peaks"
        printf '%s run %d: peak RSS %.1f MiB\n' "$([ "$coached" = 1 ] && echo "coached mode-8 game" || echo "idle mode-8 board ")" \
            "$run" "$(echo "$kb / 1024" | bc -l)"
    done
    printf '%s: largest peak %.1f MiB\n' "$([ "$coached" = 1 ] && echo "coached" || echo "idle")" \
        "$(sort -n "$WORK/peaks" | tail -n1 | awk '{ print $1 / 1024 }')"
done
