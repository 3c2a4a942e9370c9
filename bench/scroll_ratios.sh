#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The sliding 3D board's tick as a ratio to a 960 KB memcpy timed in turns with
# it, once per separate process: the floor of the memcpy differs from one
# process to the next, so the goal (at most 1.5 frame copies) has to hold in
# each. Prints one line per process: its median ratio for modes 6, 7 and 8.
# Usage: bench/scroll_ratios.sh [BUILD_DIR] [PROCESSES] [CASE]   (default: build, 9, scrolling_3d)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
runs=${2:-9}
case=${3:-scrolling_3d}
echo "load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "process  mode6  mode7  mode8"
for i in $(seq 1 "$runs"); do
  "$build/bench/orbitex_bench" --benchmark_filter="RunningBoardTick/$case/[678]/" 2>/dev/null |
    awk -v i="$i" '/RunningBoardTick/ { for (f = 1; f <= NF; ++f) if ($f ~ /^tick\/memcpy=/) { split($f, v, "="); r[++n] = v[2] } }
                   END { printf "%7d  %5.3f  %5.3f  %5.3f\n", i, r[1], r[2], r[3] }'
done
echo "load $(cut -d' ' -f1-3 /proc/loadavg)"
