#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Full screen and a window on a 1920 x 1080 X server with no window manager,
# switched by real key presses (XTEST, as a person's): full screen covers the
# whole screen with the game scaled and letterboxed (black bars left and
# right) and the pointer mapped onto it; F11 and Alt+Enter switch to an
# 800 x 600 window showing the game 1:1 and back; a held F11 (its repeats)
# switches once; a window shrunk below 800 x 600 grows back, a larger one
# stays. The screenshots are kept in the work folder with KEEP_WORK=1.
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=3000
start_xvfb 1920x1080x24
start_game_as "$RUN_DIR" --clock "$CLOCK"
poll 20 window_shown || fail "no window named Orbitex appeared"
WINDOW=$(xdotool search --name '^Orbitex$' | head -n1)

geometry() { xwininfo -id "$WINDOW" | awk '/-geometry/ {print $2}'; }
has_geometry() { [ "$(geometry)" = "$1" ]; }
# Size only: xdotool's resizes move a window by themselves on a bare server.
has_size() { [ "$(geometry | cut -d+ -f1)" = "$1" ]; }

replay_shot "$WORK/idle.png" "tick 20"
replay_shot "$WORK/started.png" "tick 20" "move 240 43" "down left" "tick 2" "up left" "tick 2"

# The game's 4:3 picture on the 16:9 screen: 1440 x 1080 in the middle, scaled
# by 1.8, and 240 black columns on each side.
shows_scaled() {
    import -window root "$WORK/screen.png" 2>/dev/null || return 1
    convert "$WORK/screen.png" -crop 1440x1080+240+0 +repage -resize '800x600!' "$WORK/small.png"
    local near far
    near=$(distance "$WORK/small.png" "$1")
    far=$(distance "$WORK/small.png" "$2")
    awk -v n="$near" -v f="$far" 'BEGIN { exit !(n < 0.03 && n < f * 0.8) }'
}
bars_black() {
    local left right
    left=$(convert "$WORK/screen.png" -crop 240x1080+0+0 +repage -format '%[max]' info:)
    right=$(convert "$WORK/screen.png" -crop 240x1080+1680+0 +repage -format '%[max]' info:)
    [ "$left" = 0 ] && [ "$right" = 0 ]
}

poll 20 has_geometry 1920x1080+0+0 || fail "full screen without a window manager: the window is $(geometry), not 1920x1080+0+0"
poll 30 shows_scaled "$WORK/idle.png" "$WORK/started.png" ||
    fail "the full screen does not show the idle board scaled into its middle (see $WORK/screen.png, $WORK/small.png)"
bars_black || fail "the letterbox bars are not black (see $WORK/screen.png)"
cp "$WORK/screen.png" "$WORK/full-idle.png"

# F11: an 800 x 600 window, centred, the frame 1:1.
xdotool key F11
poll 20 has_geometry 800x600+560+240 || fail "F11 did not make an 800 x 600 window: $(geometry)"
WIN_X=560 WIN_Y=240
poll 20 screen_shows "$WORK/idle.png" || fail "the window does not show the idle board 1:1 (see $WORK/now.png)"
cp "$WORK/now.png" "$WORK/windowed-idle.png"

# Alt+Enter: full screen again, and back.
xdotool key alt+Return
poll 20 has_geometry 1920x1080+0+0 || fail "Alt+Enter did not make the window full screen again: $(geometry)"
poll 30 shows_scaled "$WORK/idle.png" "$WORK/started.png" || fail "full screen again does not show the board (see $WORK/small.png)"
xdotool key alt+Return
poll 20 has_geometry 800x600+560+240 || fail "Alt+Enter did not make a window again: $(geometry)"

# F11 held past the keyboard's repeat delay (660 ms on a bare X server, then
# 25 repeats a second): one switch, not one per repeat. The window is watched
# while the key is down, so that an even number of switches cannot hide.
xdotool keydown F11
for _ in $(seq 30); do geometry; sleep 0.05; done > "$WORK/held.log"
xdotool keyup F11
grep -q '^1920x1080+0+0$' "$WORK/held.log" || fail "a held F11 did not switch to full screen: $(sort "$WORK/held.log" | uniq -c)"
awk '/^1920x1080/ { full = 1 } full && !/^1920x1080/ { back = 1 } END { exit back }' "$WORK/held.log" ||
    fail "a held F11 switched more than once: $(uniq -c "$WORK/held.log")"
poll 20 has_geometry 1920x1080+0+0 || fail "a held F11 did not end in full screen: $(geometry)"

# The pointer reaches the game through the scaling: START at (240, 43) of the
# game is at (240 + 240 * 1.8, 43 * 1.8) on the screen.
xdotool mousemove 672 77
xdotool mousedown 1
poll 20 shows_scaled "$WORK/started.png" "$WORK/idle.png" || fail "START pressed on the full screen did not start the game (see $WORK/small.png)"
xdotool mouseup 1
cp "$WORK/screen.png" "$WORK/full-started.png"

# The minimum: 800 x 600. A smaller window grows back; a larger one stays.
xdotool key F11
poll 20 has_geometry 800x600+560+240 || fail "F11 did not make a window: $(geometry)"
xdotool windowsize "$WINDOW" 400 300
poll 20 has_size 800x600 || fail "a window shrunk to 400 x 300 did not grow back: $(geometry)"
xdotool windowsize "$WINDOW" 640 700
poll 20 has_size 800x700 || fail "a window made 640 wide did not grow back to 800: $(geometry)"
xdotool windowsize "$WINDOW" 1000 750
poll 20 has_size 1000x750 || fail "a window made larger did not stay so: $(geometry)"
sleep 1
has_size 1000x750 || fail "a larger window did not stay so: $(geometry)"
# F11 twice keeps that size.
xdotool key F11
poll 20 has_geometry 1920x1080+0+0 || fail "F11 from 1000 x 750 did not make the window full screen: $(geometry)"
xdotool key F11
poll 20 has_geometry 1000x750+460+165 || fail "back from full screen, the window is not 1000 x 750, centred: $(geometry)"

close_window
wait_game 20
[ "$GAME_STATUS" = 0 ] || fail "the game ended with status $GAME_STATUS"
# Besides the disk audio driver's two lines, nothing on stderr.
[ "$(grep -cv -e '^CRITICAL: .*disk' -e '^CRITICAL:  Writing to file' "$WORK/game.err")" = 0 ] ||
    fail "unexpected messages on stderr"
echo "screen mode test passed"
