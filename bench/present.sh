#!/usr/bin/env bash
# Upload and present of a changed frame through the real SDL path, for each
# renderer and window size, under an Xvfb of its own (1920 x 1200, 24 bits).
# Prints Google Benchmark's medians over the repetitions; CPU is the whole
# game process's, the X server's share not included.
# Usage: bench/present.sh [BUILD_DIR] [REPETITIONS] [FILTER]   (default: build, 5, all)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
reps=${2:-5}
filter=${3:-.}
work=$(mktemp -d "${TMPDIR:-/tmp}/orbitex-present.XXXXXX")
xvfb=""
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

exec 5> "$work/display"
Xvfb -displayfd 5 -screen 0 1920x1200x24 -nolisten tcp -noreset 2> "$work/xvfb.log" &
xvfb=$!
exec 5>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

"$build/bench/orbitex_present_bench" --benchmark_filter="$filter" --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_min_time=1 2>&1 | grep -E '^(Benchmark|-|[A-Za-z]+/.*_(median|min|max))' 
