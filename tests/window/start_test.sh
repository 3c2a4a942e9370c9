#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real game starts in a window with the software renderer and shows the
# idle board exactly as the headless game of the same build draws it, then
# closes with status 0 and nothing on stderr. scripts/test runs this against
# the sanitizer build too: the pixel loops built for several instruction sets
# run there without optimisation, where a helper that is not inlined would be
# called with another calling convention.
set -u
source "$(dirname "$0")/lib.sh" "$@"

# What the system's libraries keep to the end is not the game's leak. Whole
# stacks, so that a suppression names the routine of ours that called them.
export LSAN_OPTIONS="suppressions=$SOURCE/tests/window/system_leaks.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"

CLOCK=2000
start_xvfb
replay_shot "$WORK/idle.png" "tick 20"
start_game "$RUN_DIR" --clock "$CLOCK" --renderer software
find_window
poll 60 screen_shows "$WORK/idle.png" || fail "the window never showed the idle board (see $WORK/now.png)"
close_window
wait_game 60
[ "$GAME_STATUS" = 0 ] || fail "exit status $GAME_STATUS"
# The disk audio driver's two lines are all there may be.
if grep -v -e '^CRITICAL: .*disk' -e '^CRITICAL:  Writing to file' "$WORK/game.err" | grep -q .; then
    fail "the game said something on stderr"
fi
echo "start test passed"
