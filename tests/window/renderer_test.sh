#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The renderer choice. On this X server without a GPU, the default (auto) and
# --renderer software draw into the window's own framebuffer and never load
# OpenGL or its software rasteriser; --renderer gpu is honoured where OpenGL
# works at all. Every choice shows the headless game's idle board pixel for
# pixel in the 800 x 600 window, and the same board enlarged twice is sharp:
# each game pixel a 2 x 2 block. A bad choice is refused in one line.
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=2000
# A screen large enough for the window at twice its size.
start_xvfb_sized() {
    exec 5> "$WORK/display"
    Xvfb -displayfd 5 -screen 0 1700x1300x24 -nolisten tcp -noreset 2> "$WORK/xvfb.log" &
    XVFB_PID=$!
    exec 5>&-
    poll 20 test -s "$WORK/display" || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    export DISPLAY=":$(head -n1 "$WORK/display")"
    poll 20 xdpyinfo >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer"
}
start_xvfb_sized
replay_shot "$WORK/idle.png" "tick 20"
convert "$WORK/idle.png" -filter point -resize 200% "$WORK/idle2.png"

# gl_loaded: the game has mapped an OpenGL driver or the LLVM library.
gl_loaded() { grep -Eq 'libLLVM|_dri\.so|libGLX_mesa|swrast' "/proc/$GAME_PID/maps"; }

# The window's drawing area at twice the size, as the X screen shows it.
doubled_shows() {
    import -window root -crop "1600x1200+$WIN_X+$WIN_Y" +repage "$WORK/now2.png" 2>/dev/null &&
        same_picture "$WORK/now2.png" "$WORK/idle2.png"
}
window_size() { xwininfo -id "$WINDOW" | grep -q "Width: $1" && xwininfo -id "$WINDOW" | grep -q "Height: $2"; }

for renderer in auto software gpu; do
    start_game "$RUN_DIR" --clock "$CLOCK" --renderer "$renderer"
    find_window
    poll 30 screen_shows "$WORK/idle.png" || fail "$renderer: the window never showed the idle board (see $WORK/now.png)"
    if [ "$renderer" = gpu ]; then
        gl_loaded || echo "note: no OpenGL here; --renderer gpu fell back to drawing without it"
    else
        gl_loaded && fail "$renderer: OpenGL was loaded: $(grep -Eo '[^/ ]*(LLVM|_dri|GLX_mesa|swrast)[^ ]*' "/proc/$GAME_PID/maps" | sort -u | tr '\n' ' ')"
    fi
    # Twice the size: whole-factor enlargement, pixel blocks, no blur.
    xdotool windowmove "$WINDOW" 0 0 windowsize "$WINDOW" 1600 1200
    poll 20 window_size 1600 1200 || fail "$renderer: the window did not grow to 1600 x 1200"
    at_origin() { xwininfo -id "$WINDOW" | grep -q 'Absolute upper-left X:  0' && xwininfo -id "$WINDOW" | grep -q 'Absolute upper-left Y:  0'; }
    poll 20 at_origin || fail "$renderer: the window did not move to the corner"
    WIN_X=0 WIN_Y=0
    poll 20 doubled_shows || fail "$renderer: the doubled window is not the board in 2 x 2 blocks (see $WORK/now2.png)"
    close_window
    wait_game 20
    [ "$GAME_STATUS" = 0 ] || fail "$renderer: exit status $GAME_STATUS"
done

unset DISPLAY
for bad in "--renderer" "--renderer opengl" "--renderer GPU"; do
    # shellcheck disable=SC2086
    err=$("$ORBITEX" $bad 2>&1 >/dev/null); status=$?
    [ "$status" = 2 ] && grep -q "^orbitex: --renderer" <<< "$err" && grep -q -- "--help" <<< "$err" || fail "orbitex $bad: status $status, stderr '$err'"
done
"$ORBITEX" --help | grep -q -- "--renderer auto|gpu|software" || fail "--help does not name --renderer"
echo "renderer test passed"
