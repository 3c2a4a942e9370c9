#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# bench/present.sh on a Wayland desktop without a GPU: a weston of its own
# (1920 x 1200, CPU drawing, on an Xvfb) and the game's SDL path with
# SDL_VIDEODRIVER=wayland. There SDL 2 draws every window through OpenGL
# (Mesa's software rasteriser), so each renderer choice goes through SDL's
# renderer. Each run of a case is a process of its own (SDL 2.26 with libdecor
# crashes on the events of a second window opened in one process); printed
# per case: the medians over the runs of the game's CPU per present (all its
# threads) and of the compositor's, in microseconds, and of the game's as a
# ratio to a 960 KB memcpy timed in turns with it.
# Usage: bench/present_wayland.sh [BUILD_DIR] [RUNS] [FILTER]   (default: build, 3, all)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-3}
filter=${3:-.}
source "$here/../tests/window/lib.sh" "$build" "$here/.."
start_xvfb 1920x1200x24
start_weston 1920 1200
bench="$build/bench/orbitex_present_bench"
cases=$("$bench" --benchmark_list_tests --benchmark_filter="$filter" 2> /dev/null) || fail "no benchmarks listed"
median() { sort -g | awk '{v[NR] = $1} END {if (NR) printf "%.0f\n", v[int((NR + 1) / 2)]; else print "-"}'; }
printf '%-45s %10s %14s %12s\n' case game_us compositor_us game/memcpy
for c in $cases; do
    : > "$WORK/runs"
    for (( r = 0; r < runs; ++r )); do
        env -u DISPLAY SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY="$WESTON_SOCKET" ORBITEX_X_PID="$WM_PID" \
            "$bench" --benchmark_filter="^$c\$" 2> /dev/null | grep -F "$c" >> "$WORK/runs"
    done
    field() { grep -o "$1=[0-9.k]*" "$WORK/runs" | sed "s|^.*=||; s|k$|e3|" | median; }
    printf '%-45s %10s %14s %12s\n' "${c%%/iterations*}" "$(field game_us)" "$(field xserver_us)" "$(field 'game/memcpy')"
done
