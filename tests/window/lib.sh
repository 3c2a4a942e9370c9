# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the real-window tests: an Xvfb of their own, the game started in a
# run folder, the pointer moved like a person's (XTEST), the X screen captured.
# Every wait polls with a generous limit; nothing relies on a fixed sleep.
# Usage: source lib.sh BUILD_DIR SOURCE_DIR

BUILD=${1:?build dir}
SOURCE=${2:?source dir}
ORBITEX="$BUILD/orbitex"
REPLAY="$BUILD/orbitex-replay"
CLOSE_WINDOW="$BUILD/tests/window/orbitex_close_window"
RUN_DIR="$BUILD/run"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/orbitex-window.XXXXXX")
XVFB_PID=""
WM_PID=""
GAME_PID=""

cleanup() {
    [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null
    [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && wait "$XVFB_PID" 2>/dev/null
    if [ "${KEEP_WORK:-0}" = 1 ]; then echo "work files kept in $WORK"; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -f "$WORK/game.err" ] && { echo "--- game stderr:" >&2; cat "$WORK/game.err" >&2; }
    KEEP_WORK=1
    exit 1
}

# poll SECONDS COMMAND...: runs COMMAND about every 0.1 s until it succeeds,
# giving up after SECONDS.
poll() {
    local deadline=$(( SECONDS + $1 )); shift
    while :; do
        "$@" && return 0
        (( SECONDS >= deadline )) && return 1
        sleep 0.1
    done
}

# start_xvfb [SCREEN]: an X server of our own, 1024x768x24 unless SCREEN says otherwise.
start_xvfb() {
    exec 5> "$WORK/display"
    Xvfb -displayfd 5 -screen 0 "${1:-1024x768x24}" -nolisten tcp -noreset 2> "$WORK/xvfb.log" &
    XVFB_PID=$!
    exec 5>&-
    poll 20 test -s "$WORK/display" || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    export DISPLAY=":$(head -n1 "$WORK/display")"
    poll 20 xdpyinfo >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
}

# start_weston WIDTH HEIGHT: a Wayland desktop of our own on the Xvfb: weston's
# X11 back end, drawn by the CPU, one output of that size at the X screen's
# top left, with XWayland. No panel (windows are placed on the whole output),
# a background the game never draws (its window stands out from it), no lock
# screen. Sets XDG_RUNTIME_DIR, WESTON_SOCKET, WESTON_OUTPUT (the output's X
# window), XWAYLAND (its X display) and WM_PID, so that cleanup ends it.
start_weston() {
    mkdir -m 700 "$WORK/runtime"
    export XDG_RUNTIME_DIR="$WORK/runtime"
    printf '[core]\nidle-time=0\n[shell]\npanel-position=none\nbackground-color=0xffff00ff\nlocking=false\n' \
        > "$WORK/weston.ini"
    WESTON_SOCKET=orbitex-test
    weston --backend=x11-backend.so --use-pixman --width="$1" --height="$2" --config="$WORK/weston.ini" \
        --socket="$WESTON_SOCKET" --xwayland > "$WORK/weston.log" 2>&1 &
    WM_PID=$!
    poll 30 test -S "$XDG_RUNTIME_DIR/$WESTON_SOCKET" || fail "weston did not start: $(tail -n 20 "$WORK/weston.log")"
    poll 30 xdotool search --class '^Weston Compositor$' > /dev/null 2>&1 || fail "weston opened no output window"
    WESTON_OUTPUT=$(xdotool search --class '^Weston Compositor$' | head -n1)
    local x=$(($1 / 2)) y=$(($2 / 2))
    weston_background() {
        import -window root "$WORK/screen.png" 2> /dev/null &&
            [ "$(convert "$WORK/screen.png" -format "%[pixel:p{$x,$y}]" info:)" = "srgb(255,0,255)" ]
    }
    poll 30 weston_background || fail "weston's desktop never showed its background (see $WORK/screen.png)"
    XWAYLAND=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$WORK/weston.log" | head -n1)
}

# start_game FOLDER ARGS...: orbitex --windowed in FOLDER; output in $WORK/game.{out,err}.
start_game() {
    local folder=$1; shift
    start_game_as "$folder" --windowed "$@"
}

# The game's language: German, as the replays' frames are, whatever the
# machine's locale (only the game sees these; the X tools keep theirs).
GAME_LOCALE=(LANGUAGE= LC_ALL= LC_MESSAGES= LANG=de_DE.UTF-8)

# start_game_as FOLDER ARGS...: orbitex with exactly these flags (full screen without --windowed).
start_game_as() {
    local folder=$1; shift
    ( cd "$folder" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.raw" \
        exec env "${GAME_LOCALE[@]}" "$ORBITEX" "$@" > "$WORK/game.out" 2> "$WORK/game.err" ) &
    GAME_PID=$!
}

# wait_game SECONDS: waits for the game to end; sets GAME_STATUS.
wait_game() {
    poll "$1" game_ended || fail "the game did not end within $1 s"
    wait "$GAME_PID"
    GAME_STATUS=$?
    GAME_PID=""
}
game_ended() { ! kill -0 "$GAME_PID" 2>/dev/null || [ "$(ps -o stat= -p "$GAME_PID" 2>/dev/null | cut -c1)" = Z ]; }

# find_window: sets WINDOW, WIN_X, WIN_Y (the drawing area's top left on the screen).
find_window() {
    poll 20 window_shown || fail "no window named Orbitex appeared"
    WINDOW=$(xdotool search --name '^Orbitex$' | head -n1)
    local info
    info=$(xwininfo -id "$WINDOW")
    WIN_X=$(awk '/Absolute upper-left X/ {print $NF}' <<< "$info")
    WIN_Y=$(awk '/Absolute upper-left Y/ {print $NF}' <<< "$info")
    local w h
    w=$(awk '/Width:/ {print $NF}' <<< "$info")
    h=$(awk '/Height:/ {print $NF}' <<< "$info")
    [ "$w" = 800 ] && [ "$h" = 600 ] || fail "window is ${w}x$h, not 800x600"
}
window_shown() { xdotool search --onlyvisible --name '^Orbitex$' >/dev/null 2>&1; }

# screen_area FILE: the window's 800 x 600 drawing area as the X screen shows it.
screen_area() {
    import -window root -crop "800x600+$WIN_X+$WIN_Y" +repage "$1" 2>/dev/null
}

# same_picture A B: equal pixels; a tolerance of 1 % absorbs how a renderer
# widens 5- and 6-bit channels to 8 bits, nothing more (a shift or a blur fails).
same_picture() {
    local differing
    differing=$(compare -metric AE -fuzz 1% "$1" "$2" null: 2>&1) || true
    [ "$differing" = 0 ]
}

# screen_shows PICTURE: the window currently shows PICTURE.
screen_shows() { screen_area "$WORK/now.png" && same_picture "$WORK/now.png" "$1"; }

# replay_shot FILE SCRIPT_LINES...: the headless game's frame after the commands.
replay_shot() {
    local out=$1; shift
    printf '%s\n' "$@" "shot $out" > "$WORK/replay.txt"
    "$REPLAY" --dir "$RUN_DIR" --clock "$CLOCK" "$WORK/replay.txt" || fail "orbitex-replay failed on: $*"
}

# pointer X Y: moves the real pointer to (X, Y) of the drawing area.
pointer() { xdotool mousemove "$((WIN_X + $1))" "$((WIN_Y + $2))"; }

close_window() { "$CLOSE_WINDOW" "$WINDOW" || fail "could not send the close request"; }
