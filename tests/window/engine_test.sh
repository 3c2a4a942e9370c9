#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real game in a real window: it reaches tick 10 and draws the board that
# the X screen then shows pixel for pixel, follows the pointer moved through
# XTEST, presses a button with a real click, and ends with status 0 when the
# window is closed.
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=1000  # frozen, so the headless replay draws the very same board
start_xvfb
start_game "$RUN_DIR" --clock "$CLOCK"
find_window

# Idle board, pointer where the game puts it at start (the centre).
replay_shot "$WORK/idle.png" "tick 20"
poll 30 screen_shows "$WORK/idle.png" || fail "the window never showed the idle board (see $WORK/now.png, $WORK/idle.png)"

# The pointer over the START button lights it.
pointer 241 43
replay_shot "$WORK/hover.png" "tick 20" "move 241 43" "tick 2"
poll 20 screen_shows "$WORK/hover.png" || fail "the hovered START button is not shown (see $WORK/now.png, $WORK/hover.png)"

# Off the button again: the idle board comes back.
pointer 400 300
poll 20 screen_shows "$WORK/idle.png" || fail "the window did not follow the pointer back"

# Panel buttons act in the ticks during which they are held, as a person holds
# them: press START, see the game start under the held button, release, move
# away. The window then shows the board the replay reaches the same way.
pointer 241 43
xdotool mousedown 1
replay_shot "$WORK/held.png" "tick 20" "move 241 43" "tick 2" "down left" "tick 2"
poll 20 screen_shows "$WORK/held.png" || { xdotool mouseup 1; fail "holding START did not start the game (see $WORK/now.png, $WORK/held.png)"; }
xdotool mouseup 1
pointer 400 300
replay_shot "$WORK/started.png" "tick 20" "move 241 43" "tick 2" "down left" "tick 2" "click" "up left" "move 400 300" "tick 3"
poll 20 screen_shows "$WORK/started.png" || fail "after the click on START the window differs from the replay (see $WORK/now.png, $WORK/started.png)"

close_window
wait_game 20
[ "$GAME_STATUS" = 0 ] || fail "the game ended with status $GAME_STATUS after its window was closed"
grep -v -e 'SDL disk i/o audio driver' -e 'Writing to file' "$WORK/game.err" | grep -q . && fail "unexpected messages on stderr"
echo "engine window test passed"
