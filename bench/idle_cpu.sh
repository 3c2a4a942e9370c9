#!/usr/bin/env bash
# CPU time of `orbitex --windowed` sitting on its idle board under Xvfb: the
# user and system time from /proc over 10 s, as a percentage of one core.
# Usage: bench/idle_cpu.sh [BUILD_DIR] [SECONDS]   (default: build, 10)
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/window/lib.sh" "$(cd "${1:-$here/../build}" && pwd)" "$here/.."
seconds=${2:-10}

start_xvfb
# The mixer keeps running as it would on a sound card; its output goes nowhere.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-disk}
( cd "$RUN_DIR" && SDL_DISKAUDIOFILE=/dev/null exec "$ORBITEX" --windowed > "$WORK/game.out" 2> "$WORK/game.err" ) &
GAME_PID=$!
find_window
# Tick 10 has passed once the window shows more than black.
drawn() { screen_area "$WORK/now.png" && [ "$(convert "$WORK/now.png" -format '%[fx:maxima]' info:)" != 0 ]; }
poll 30 drawn || fail "the game did not draw its first board"
sleep 1  # let start-up work (pictures, first frames) fall outside the window of measurement

cpu() { awk '{print $14 + $15}' "/proc/$GAME_PID/stat"; }
hz=$(getconf CLK_TCK)
before=$(cpu)
sleep "$seconds"
after=$(cpu)
kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended during the measurement"
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
    'BEGIN { printf "idle CPU: %.2f %% of one core (%d ticks of 1/%d s in %d s)\n", 100 * t / hz / s, t, hz, s }'
