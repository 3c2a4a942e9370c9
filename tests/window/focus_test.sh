#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# No tick runs while the window has lost the input focus: the pointer over
# START lights it only once the focus is back.
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=1000
start_xvfb
start_game "$RUN_DIR" --clock "$CLOCK"
find_window
replay_shot "$WORK/idle.png" "tick 20"
replay_shot "$WORK/hover.png" "tick 20" "move 241 43" "tick 2"
poll 30 screen_shows "$WORK/idle.png" || fail "the idle board did not appear"

ROOT=$(xwininfo -root | awk '/Window id:/ {print $4}')
xdotool windowfocus --sync "$WINDOW"
xdotool windowfocus "$ROOT"   # the focus goes elsewhere: the game pauses
# The pause shows as the absence of a change, so give the game ample time to
# (wrongly) react: the hovered button must not appear within 3 s.
pointer 241 43
poll 3 screen_shows "$WORK/hover.png" && fail "the game ticked while it had no focus"
screen_shows "$WORK/idle.png" || fail "the paused window changed"

xdotool windowfocus "$WINDOW"
poll 20 screen_shows "$WORK/hover.png" || fail "the game did not resume when it got the focus back"

close_window
wait_game 20
[ "$GAME_STATUS" = 0 ] || fail "status $GAME_STATUS after the window was closed"
echo "focus window test passed"
