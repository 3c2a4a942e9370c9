#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The default start: full screen on a desktop with a window manager. The game
# fills the screen scaled up from 800 x 600, the pointer maps back onto the
# game's pixels (START pressed where it shows), F11 makes a window that the
# window manager keeps at 800 x 600 or more and full screen again, and
# closing ends it cleanly.
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=2000
start_xvfb
openbox > "$WORK/wm.log" 2>&1 &
WM_PID=$!
poll 20 xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 || fail "openbox did not start"
poll 20 bash -c "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" || fail "openbox is not managing the screen"

start_game_as "$RUN_DIR" --clock "$CLOCK"
poll 20 window_shown || fail "no window named Orbitex appeared"
WINDOW=$(xdotool search --name '^Orbitex$' | head -n1)
full_screen() { xwininfo -id "$WINDOW" | grep -q 'Width: 1024' && xwininfo -id "$WINDOW" | grep -q 'Height: 768'; }
poll 20 full_screen || fail "the window does not cover the 1024 x 768 screen: $(xwininfo -id "$WINDOW" | grep -E 'Width|Height')"

replay_shot "$WORK/idle.png" "tick 20"
replay_shot "$WORK/started.png" "tick 20" "move 240 43" "down left" "tick 2" "up left" "tick 2"

poll 30 closer_to "$WORK/idle.png" "$WORK/started.png" || fail "the full screen does not show the idle board (see $WORK/small.png)"

# START lies at (240, 43) of the game: (307, 55) on the 1.28 times larger screen.
xdotool mousemove 307 55
xdotool mousedown 1
poll 20 closer_to "$WORK/started.png" "$WORK/idle.png" || fail "START pressed on the scaled screen did not start the game (see $WORK/small.png)"
xdotool mouseup 1

# F11 under a window manager: a framed 800 x 600 window that tells it its
# minimum (so dragging a border stops there), then full screen again.
size() { xwininfo -id "$WINDOW" | awk '/Width:/ {w = $NF} /Height:/ {h = $NF} END {print w "x" h}'; }
has_size() { [ "$(size)" = "$1" ]; }
xdotool key F11
poll 20 has_size 800x600 || fail "F11 did not make an 800 x 600 window: $(size)"
xprop -id "$WINDOW" WM_NORMAL_HINTS | grep -q 'program specified minimum size: 800 by 600' ||
    fail "the window does not tell the window manager its minimum: $(xprop -id "$WINDOW" WM_NORMAL_HINTS)"
xdotool windowsize "$WINDOW" 400 300
sleep 1
has_size 800x600 || fail "the window manager made the window $(size), below the minimum"
xdotool key F11
poll 20 full_screen || fail "F11 did not make the window full screen again: $(size)"
poll 30 closer_to "$WORK/started.png" "$WORK/idle.png" || fail "full screen again does not show the game (see $WORK/small.png)"

close_window
wait_game 20
[ "$GAME_STATUS" = 0 ] || fail "the game ended with status $GAME_STATUS"
echo "full screen test passed"
