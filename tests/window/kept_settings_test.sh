#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The settings kept by the real game: the mode and the limit chosen in the
# menus, the sound switched off, the volume turned down, the coach on and
# full screen are in $XDG_CONFIG_HOME/orbitex/settings once the window is
# closed, and the next start shows them all (full screen, the board of the
# mode, the panel as the headless game with those settings draws it); a
# window made larger is that large at the next start.
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=3000
SETTINGS="$XDG_CONFIG_HOME/orbitex/settings"
start_xvfb
mkdir -p "$WORK/run"
cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$RUN_DIR/locale" "$WORK/run/"
xdotool mousemove 1020 760  # in a corner the game's buttons never reach

# The default start: full screen. Every choice by its key.
start_game_as "$WORK/run" --clock "$CLOCK"
poll 20 window_shown || fail "the first start made no window"
WINDOW=$(xdotool search --name '^Orbitex$' | head -n1)
full_screen() { xwininfo -id "$WINDOW" | grep -q 'Width: 1024' && xwininfo -id "$WINDOW" | grep -q 'Height: 768'; }
poll 20 full_screen || fail "the first start is not full screen"
replay_shot "$WORK/idle.png" "tick 20"
replay_shot "$WORK/kept.png" "settings mode 3 limit 2 sound off volume 49700 coach on" "tick 20"
poll 30 closer_to "$WORK/idle.png" "$WORK/kept.png" || fail "the first start did not show the default board (see $WORK/small.png)"
[ -e "$SETTINGS" ] && fail "settings were written before any changed"

xdotool key ctrl+3 ctrl+l ctrl+m ctrl+Down ctrl+Down ctrl+Down ctrl+t
holds() { [ -f "$SETTINGS" ] && grep -qx "$1" "$SETTINGS"; }
for line in "mode 3" "limit 2" "sound off" "volume 49700" "coach on" "screen full"; do
    poll 20 holds "$line" || fail "the settings do not hold '$line': $(cat "$SETTINGS" 2> /dev/null)"
done
[ "$(stat -c %a "$XDG_CONFIG_HOME/orbitex")" = 700 ] || fail "the settings' folder is not the player's alone"
xdotool key F11
poll 20 holds "screen window" || fail "the window was not kept: $(cat "$SETTINGS")"
xdotool key F11
poll 20 holds "screen full" || fail "full screen again was not kept: $(cat "$SETTINGS")"
close_window
wait_game 20
[ "$GAME_STATUS" = 0 ] || fail "closing: status $GAME_STATUS"

# The next start, without a flag: full screen, as the settings have it, and
# the board of mode 3, limit 2, sound off at 49700, the coach on.
start_game_as "$WORK/run" --clock "$CLOCK"
poll 20 window_shown || fail "the second start made no window"
WINDOW=$(xdotool search --name '^Orbitex$' | head -n1)
poll 20 full_screen || fail "the second start is not full screen: $(xwininfo -id "$WINDOW" | grep -E 'Width|Height')"
poll 30 closer_to "$WORK/kept.png" "$WORK/idle.png" || fail "the second start does not show the kept settings (see $WORK/small.png, $WORK/kept.png)"

# A window, made larger: that large next time.
xdotool key F11
size() { xwininfo -id "$WINDOW" | awk '/Width:/ {w = $NF} /Height:/ {h = $NF} END {print w "x" h}'; }
has_size() { [ "$(size)" = "$1" ]; }
poll 20 has_size 800x600 || fail "F11 did not make an 800 x 600 window: $(size)"
xdotool windowsize "$WINDOW" 900 700
poll 20 has_size 900x700 || fail "the window did not grow: $(size)"
poll 20 holds "window 900 700" || fail "the window's size was not kept: $(cat "$SETTINGS")"
poll 20 holds "screen window" || fail "the window was not kept: $(cat "$SETTINGS")"
close_window
wait_game 20
start_game_as "$WORK/run" --clock "$CLOCK"
poll 20 window_shown || fail "the third start made no window"
WINDOW=$(xdotool search --name '^Orbitex$' | head -n1)
poll 20 has_size 900x700 || fail "the third start's window is $(size), not 900x700"
close_window
wait_game 20
[ "$GAME_STATUS" = 0 ] || fail "the third start: status $GAME_STATUS"
grep -v -e '^CRITICAL: .*disk' -e '^CRITICAL:  Writing to file' "$WORK/game.err" | grep -q . && fail "messages on stderr: $(cat "$WORK/game.err")"
echo "kept settings test passed"
