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
source "$here/../tests/window/lib.sh" "$build" "$here/.."
start_xvfb 1920x1200x24

"$build/bench/orbitex_present_bench" --benchmark_filter="$filter" --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_min_time=1 2>&1 | grep -E '^(Benchmark|-|[A-Za-z]+/.*_(median|min|max))' 
