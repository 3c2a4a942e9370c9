#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Present of a button-sized change and of a whole frame through the real SDL
# path, for each renderer and window size, under an Xvfb of its own (1920 x
# 1200, 24 bits). Prints Google Benchmark's medians over the repetitions: the
# game process's CPU and the X server's per present, and each as a ratio to a
# 960 KB memcpy timed in turns with it.
# Usage: bench/present.sh [BUILD_DIR] [REPETITIONS] [FILTER]   (default: build, 5, all)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
reps=${2:-5}
filter=${3:-.}
source "$here/../tests/window/lib.sh" "$build" "$here/.."
start_xvfb 1920x1200x24

ORBITEX_X_PID=$XVFB_PID "$build/bench/orbitex_present_bench" --benchmark_filter="$filter" --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true 2>&1 | grep -E '^(Benchmark|-|[A-Za-z]+/.*_(median|min|max))' 
