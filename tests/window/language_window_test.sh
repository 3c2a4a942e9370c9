#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real game picks its language from the environment as every gettext
# program does, or from --lang, whether or not the locale is generated on
# this machine: the idle board and the help page in the window are the
# headless game's frames in the expected language, and not those of the other.
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=43210000
start_xvfb

# The frames of both languages, idle and with HILFE held until the help page shows.
HELP=("move 147 520" "tick 2" "down left" "tick 3")
for lang in de en; do
    replay_shot "$WORK/idle-$lang.png" "lang $lang" "tick 20"
    replay_shot "$WORK/help-$lang.png" "lang $lang" "tick 20" "${HELP[@]}"
done
same_picture "$WORK/help-de.png" "$WORK/help-en.png" && fail "the German and English help pages look alike"

# check NAME EXPECTED VAR=VALUE... -- ARGS...: the game started with exactly
# these locale variables (and no other) and arguments shows EXPECTED's frames.
check() {
    local name=$1 expected=$2 other vars=(); shift 2
    [ "$expected" = de ] && other=en || other=de
    while [ $# -gt 0 ] && [ "$1" != -- ]; do vars+=("$1"); shift; done
    shift
    pointer_home
    # Only the game sees them: the X tools around it stay in their own locale.
    ( cd "$(game_folder "$RUN_DIR")" && unset LANGUAGE LC_ALL LC_MESSAGES LANG && export "${vars[@]}" &&
      SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.raw" \
      exec "$ORBITEX" --windowed --clock "$CLOCK" "$@" > "$WORK/game.out" 2> "$WORK/game.err" ) &
    GAME_PID=$!
    find_window
    poll 30 screen_shows "$WORK/idle-$expected.png" ||
        fail "$name: the idle board is not the $expected one (see $WORK/now.png, $WORK/idle-$expected.png)"
    pointer 147 520
    xdotool mousedown 1
    poll 20 screen_shows "$WORK/help-$expected.png" ||
        fail "$name: the help page is not the $expected one (see $WORK/now.png, $WORK/help-$expected.png)"
    xdotool mouseup 1
    screen_shows "$WORK/help-$other.png" && fail "$name: the window shows the $other help page"
    close_window
    wait_game 20
    [ "$GAME_STATUS" = 0 ] || fail "$name: the game ended with status $GAME_STATUS"
    grep -q 'catalogue' "$WORK/game.err" && fail "$name: a complaint about the catalogues: $(cat "$WORK/game.err")"
    echo "$name: $expected"
}
# The pointer away from every window, so the next window sees it arrive.
pointer_home() { xdotool mousemove 1000 740; }

check "an English locale" en LANG=en_US.UTF-8 --
check "a German locale" de LANG=de_DE.UTF-8 --
check "--lang de over an English locale" de LANG=en_US.UTF-8 -- --lang de
check "--lang en over a German locale" en LC_ALL=de_AT.UTF-8 -- --lang en
check "LANGUAGE before LANG" en LANG=de_DE.UTF-8 LANGUAGE=en:de --
check "LC_ALL before LANG" de LC_ALL=de_CH.UTF-8 LANG=en_GB.UTF-8 --
check "the C locale" en LANG=C LANGUAGE=de --
echo "language window test passed"
