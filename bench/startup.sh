#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time and memory of `orbitex --windowed` under an Xvfb of its own:
# from the launch to its first board frame on the X screen (the ten black
# start-up ticks are 330 ms of it), and the peak resident memory after it has
# run two seconds. Each renderer is launched once to warm the file cache, then
# RUNS times; medians and ranges are printed.
# Usage: bench/startup.sh [BUILD_DIR] [RUNS] [RENDERERS]   (default: build, 7, "auto software gpu")
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-7}
renderers=${3:-auto software gpu}
source "$here/../tests/window/lib.sh" "$build" "$here/.."
work=$WORK
start_xvfb
# The mixer runs as on a sound card; its output goes nowhere.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-disk} SDL_DISKAUDIOFILE=/dev/null

# A copy of the run folder, so the game's lowscore file is its own.
cp -r "$build/run" "$work/run"

# median_range FILE: "median (min .. max)" of the numbers in FILE.
median_range() {
    sort -n "$1" | awk '{ v[NR] = $1 } END {
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "%g (%g .. %g)", m, v[1], v[NR] }'
}

for renderer in $renderers; do
    : > "$work/ms"
    : > "$work/mb"
    : > "$work/window"
    for run in $(seq 0 "$runs"); do
        line=$("$build/bench/orbitex_first_frame" "$work/run" 2000 "$build/orbitex" --windowed --renderer "$renderer") ||
            { echo "$renderer: run $run failed" >&2; continue; }
        [ "$run" = 0 ] && continue  # the warm-up
        awk '{ print $2 }' <<< "$line" >> "$work/ms"
        awk '{ print $4 }' <<< "$line" >> "$work/window"
        awk '{ printf "%.1f\n", $6 / 1024 }' <<< "$line" >> "$work/mb"
    done
    [ -s "$work/ms" ] || continue
    printf '%-9s first board frame %s ms after launch (window shown at %s ms); peak RSS %s MB; %d runs\n' \
        "$renderer:" "$(median_range "$work/ms")" "$(median_range "$work/window")" "$(median_range "$work/mb")" "$(wc -l < "$work/ms")"
done
