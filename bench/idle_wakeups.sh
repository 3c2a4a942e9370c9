#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What an idle game costs the machine beside what any SDL program that only
# waits for events costs it (bench/idle/IdleFloor.cpp, the floor): wake-ups
# and system calls per second of every thread of the process, in the same run,
# side by side. Each program has an Xvfb and an openbox of its own, so each
# has its own focus and pointer; both go through the same cases at once:
#   idle        focused, the pointer resting over the window, SETTLE seconds
#               after the last input (a wave's device has had time to close);
#   hover       the pointer moving over START, 30 moves a second;
#   unfocused   the input focus on another window;
#   minimized   the window iconified by the window manager.
# Wake-ups are the voluntary context switches of all threads (each is a sleep
# that something ended), from /proc; system calls are counted by perf on all
# threads (all of them, and the failing reads' recvmsg apart). CPU is user and
# system time in % of one core; the X server's CPU is shown as well.
# Usage: bench/idle_wakeups.sh [BUILD_DIR] [SECONDS] [SETTLE]   (default: build, 10, 10)
set -u
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
seconds=${2:-10}
settle=${3:-10}
source "$here/../tests/window/lib.sh" "$build" "$here/.."
FLOOR="$build/bench/orbitex_idle_floor"
[ -x "$FLOOR" ] || fail "no $FLOOR: build the bench targets"
command -v perf > /dev/null || fail "perf is needed (Debian: linux-perf)"
perf stat -e raw_syscalls:sys_enter true > /dev/null 2>&1 || fail "perf cannot count system calls here (run as root)"

# The mixer runs as it would on a sound card; its output goes nowhere.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-disk} SDL_DISKAUDIOFILE=/dev/null
cp -r "$RUN_DIR" "$WORK/run"  # the game's lowscore file stays its own

PIDS=()
stop_all() {
    local p
    for p in "${PIDS[@]}"; do kill "$p" 2> /dev/null; done
    cleanup
}
trap stop_all EXIT

# display NAME: an Xvfb and an openbox of its own; sets NAME_DISPLAY, NAME_X.
display() {
    local name=$1 fd_file="$WORK/$1.display"
    exec 5> "$fd_file"
    Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset 2> "$WORK/$name.xvfb.log" &
    local x=$!
    PIDS+=("$x")
    exec 5>&-
    poll 20 test -s "$fd_file" || fail "Xvfb did not start: $(cat "$WORK/$name.xvfb.log")"
    local d=":$(head -n1 "$fd_file")"
    DISPLAY=$d poll 20 xdpyinfo > /dev/null 2>&1 || fail "Xvfb on $d does not answer"
    DISPLAY=$d openbox > /dev/null 2>&1 &
    PIDS+=("$!")
    printf -v "${name}_DISPLAY" %s "$d"
    printf -v "${name}_X" %s "$x"
}

# window NAME TITLE: waits for the window; sets NAME_WINDOW, NAME_WX, NAME_WY.
window() {
    local name=$1 title=$2 d w info
    d=${name}_DISPLAY
    d=${!d}
    DISPLAY=$d poll 30 xdotool search --onlyvisible --name "$title" > /dev/null 2>&1 || fail "no window $title on $d"
    w=$(DISPLAY=$d xdotool search --onlyvisible --name "$title" | head -n1)
    info=$(DISPLAY=$d xwininfo -id "$w")
    printf -v "${name}_WINDOW" %s "$w"
    printf -v "${name}_WX" %s "$(awk '/Absolute upper-left X/ {print $NF}' <<< "$info")"
    printf -v "${name}_WY" %s "$(awk '/Absolute upper-left Y/ {print $NF}' <<< "$info")"
}

display game
display floor
( cd "$WORK/run" && DISPLAY=$game_DISPLAY exec env "${GAME_LOCALE[@]}" "$ORBITEX" --windowed > "$WORK/game.out" 2> "$WORK/game.err" ) &
GAME_PID=$!
( DISPLAY=$floor_DISPLAY exec "$FLOOR" > "$WORK/floor.out" 2> "$WORK/floor.err" ) &
FLOOR_PID=$!
PIDS+=("$FLOOR_PID")
window game '^Orbitex$'
window floor '^Orbitex floor$'
# Tick 10 has passed once the window shows more than black.
drawn() {
    DISPLAY=$game_DISPLAY import -window root -crop "800x600+$game_WX+$game_WY" +repage "$WORK/now.png" 2> /dev/null &&
        [ "$(convert "$WORK/now.png" -format '%[fx:maxima]' info:)" != 0 ]
}
poll 30 drawn || fail "the game did not draw its first board"

# each NAME COMMAND...: COMMAND on NAME's display.
each() { local d=${1}_DISPLAY; shift; DISPLAY=${!d} "$@"; }
# Voluntary and involuntary context switches of all threads of $1, and its CPU ticks.
switches() { cat /proc/"$1"/task/*/status 2> /dev/null | awk '/^voluntary_ctxt/ {v += $2} /^nonvoluntary_ctxt/ {n += $2} END {print v + 0, n + 0}'; }
cpu_of() { sed 's/.*) //' "/proc/$1/stat" | awk '{print $12 + $13}'; }
threads_of() { ls /proc/"$1"/task | wc -l; }
hz=$(getconf CLK_TCK)

printf 'load before: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-10s %-6s %9s %10s %9s %9s %8s %8s %7s\n' case who wakeups/s syscalls/s recvmsg/s involunt/s cpu% xcpu% threads

# measure CASE [MOVER_PID]: both programs over $seconds.
measure() {
    local name=$1 who p x sw0 sw1 c0 c1 x0 x1
    declare -A s0 cp0 xp0
    for who in game floor; do
        p=$GAME_PID; x=$game_X
        [ "$who" = floor ] && { p=$FLOOR_PID; x=$floor_X; }
        s0[$who]=$(switches "$p")
        cp0[$who]=$(cpu_of "$p")
        xp0[$who]=$(cpu_of "$x")
        perf stat -x, -e raw_syscalls:sys_enter -e syscalls:sys_enter_recvmsg -p "$p" -o "$WORK/$who.perf" -- sleep "$seconds" 2> /dev/null &
        eval "perf_$who=\$!"
    done
    wait "$perf_game" "$perf_floor"
    for who in game floor; do
        p=$GAME_PID; x=$game_X
        [ "$who" = floor ] && { p=$FLOOR_PID; x=$floor_X; }
        kill -0 "$p" 2> /dev/null || fail "$who ended during the measurement"
        sw1=$(switches "$p")
        c1=$(cpu_of "$p")
        x1=$(cpu_of "$x")
        local calls recv
        calls=$(awk -F, '/raw_syscalls:sys_enter/ {print $1}' "$WORK/$who.perf")
        recv=$(awk -F, '/sys_enter_recvmsg/ {print $1}' "$WORK/$who.perf")
        awk -v n="$name" -v w="$who" -v a="${s0[$who]}" -v b="$sw1" -v calls="$calls" -v recv="$recv" -v s="$seconds" \
            -v c=$((c1 - cp0[$who])) -v xc=$((x1 - xp0[$who])) -v hz="$hz" -v t="$(threads_of "$p")" 'BEGIN {
            split(a, A, " "); split(b, B, " ")
            printf "%-10s %-6s %9.1f %10.1f %9.1f %9.1f %8.2f %8.2f %7d\n", n, w, (B[1] - A[1]) / s, calls / s, recv / s,
                   (B[2] - A[2]) / s, 100 * c / hz / s, 100 * xc / hz / s, t }'
    done
}

# START's middle (240, 43) and around it, on each window.
hover_path() {
    local n=$1 i cmd="" wx=${1}_WX wy=${1}_WY
    for ((i = 0; i < (seconds + 2) * 30; i++)); do
        cmd+="mousemove $((${!wx} + 230 + i % 20)) $((${!wy} + 40 + i % 6)) sleep 0.033 "
    done
    echo "$cmd"
}

# The pointer rests over the board, both windows focused.
for n in game floor; do
    wx=${n}_WX wy=${n}_WY w=${n}_WINDOW
    each "$n" xdotool windowactivate --sync "${!w}" mousemove $((${!wx} + 400)) $((${!wy} + 330))
done
sleep "$settle"
measure idle

# shellcheck disable=SC2046
each game xdotool $(hover_path game) &
m1=$!
# shellcheck disable=SC2046
each floor xdotool $(hover_path floor) &
m2=$!
sleep 0.5
measure hover
kill "$m1" "$m2" 2> /dev/null
wait "$m1" "$m2" 2> /dev/null
for n in game floor; do
    wx=${n}_WX wy=${n}_WY
    each "$n" xdotool mousemove $((${!wx} + 400)) $((${!wy} + 330))
done
sleep "$settle"
measure idle-again

# Another window takes the focus, as when the player turns to another program.
for n in game floor; do
    each "$n" xmessage -geometry +700+650 elsewhere > /dev/null 2>&1 &
    PIDS+=("$!")
    each "$n" poll 20 xdotool search --onlyvisible --name '^xmessage$' > /dev/null 2>&1 || fail "no xmessage window"
    each "$n" xdotool windowactivate --sync "$(each "$n" xdotool search --onlyvisible --name '^xmessage$' | head -n1)"
done
sleep 1
measure unfocused

for n in game floor; do
    w=${n}_WINDOW
    each "$n" xdotool windowactivate --sync "${!w}"
    each "$n" xdotool windowminimize --sync "${!w}"
done
sleep 1
measure minimized
printf 'load after: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"
