#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A click as short as a touchpad tap: press and release arrive between two
# ticks. The front end keeps the release until a tick has seen the button held,
# so START still starts a game.
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=1000
start_xvfb
start_game "$RUN_DIR" --clock "$CLOCK"
find_window

SCRIPT=("tick 20")
replay_shot "$WORK/idle.png" "${SCRIPT[@]}"
poll 30 screen_shows "$WORK/idle.png" || fail "the window never showed the idle board"

SCRIPT+=("move 240 43" "down left" "click" "tick 1" "up left" "move 700 300" "tick 3")
replay_shot "$WORK/started.png" "${SCRIPT[@]}"
pointer 240 43
sleep 0.1
xdotool click 1  # press and release a few milliseconds apart
pointer 700 300
poll 20 screen_shows "$WORK/started.png" || fail "a quick click on START did not start the game (see $WORK/now.png, $WORK/started.png)"

close_window
wait_game 20
[ "$GAME_STATUS" = 0 ] || fail "the game ended with status $GAME_STATUS"
echo "quick click test passed"
