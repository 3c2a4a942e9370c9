#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game on a Wayland desktop without a GPU: a weston of its own (its X11
# back end on an Xvfb, which gives it a seat; CPU drawing), with the game
# started natively on Wayland (SDL_VIDEODRIVER=wayland) with every renderer
# choice, and through weston's XWayland (SDL_VIDEODRIVER=x11). In a window it
# shows the headless game's frames pixel for pixel: the idle board, a click on
# START, Esc for the exit dialog, Esc again (NEIN), Esc and a click on NEIN,
# Esc and a click on JA, which ends it with status 0. Full screen it covers
# weston's output, takes a click on START where the scaled picture shows it,
# F11 makes the 800 x 600 window of the same game, and Esc and JA end it.
# Plain X11 is what every other real-window test runs on.
# weston's X11 back end moves its pointer by the distance the X pointer moved,
# and puts it where the X pointer enters its window: every move here leaves
# weston's window first, so the pointer lands exactly. Its cursor is part of
# the picture: between moves it waits in the output's far corner, drawn
# outside the output.
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=2000
OUT_W=1024 OUT_H=768
AWAY_X=1200 AWAY_Y=1000  # on the X screen, beside weston's output
start_xvfb 1280x1024x24

start_weston "$OUT_W" "$OUT_H"
SOCKET=$WESTON_SOCKET
[ -n "$XWAYLAND" ] || fail "weston started no XWayland: $(tail -n 20 "$WORK/weston.log")"
# Keys go to weston whatever the X pointer does.
xdotool windowfocus "$WESTON_OUTPUT" || fail "could not focus weston's output window"

# start_on TARGET ARGS...: the game on wayland or xwayland, in German, as the
# replay's frames are; output in $WORK/game.{out,err}.
start_on() {
    local target=$1; shift
    local unset_vars set_vars
    case $target in
        wayland) unset_vars=(-u DISPLAY) set_vars=(SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY="$SOCKET") ;;
        xwayland) unset_vars=(-u WAYLAND_DISPLAY) set_vars=(SDL_VIDEODRIVER=x11 DISPLAY="$XWAYLAND") ;;
    esac
    # Every start from an idle board: the game the one before left in progress goes.
    rm -f "$(game_folder "$RUN_DIR")"/saved-game-*
    ( cd "$(game_folder "$RUN_DIR")" && exec env "${unset_vars[@]}" "${set_vars[@]}" "${GAME_LOCALE[@]}" SDL_AUDIODRIVER=disk \
        SDL_DISKAUDIOFILE="$WORK/audio.raw" "$ORBITEX" "$@" > "$WORK/game.out" 2> "$WORK/game.err" ) &
    GAME_PID=$!
}

# The pointer enters weston's window exactly where it is to be.
pointer() {
    xdotool mousemove "$AWAY_X" "$AWAY_Y"
    xdotool mousemove "$((WIN_X + $1))" "$((WIN_Y + $2))"
}
park() {
    xdotool mousemove "$AWAY_X" "$AWAY_Y"
    xdotool mousemove "$((OUT_W - 1))" "$((OUT_H - 1))"
}

# locate TARGET: WIN_X, WIN_Y of the game's 800 x 600 drawing area on the
# output. On Wayland: where the screen is not the background, away from the
# corner that holds the cursor; XWayland's windows lie where weston puts them.
locate_on() {
    if [ "$1" = xwayland ]; then
        local id info
        id=$(DISPLAY=$XWAYLAND xdotool search --onlyvisible --name '^Orbitex$' 2> /dev/null | head -n1)
        [ -n "$id" ] || return 1
        info=$(DISPLAY=$XWAYLAND xwininfo -id "$id") || return 1
        WIN_X=$(awk '/Absolute upper-left X/ {print $NF}' <<< "$info")
        WIN_Y=$(awk '/Absolute upper-left Y/ {print $NF}' <<< "$info")
        grep -q 'Width: 800' <<< "$info" && grep -q 'Height: 600' <<< "$info"
        return
    fi
    import -window root "$WORK/screen.png" 2> /dev/null || return 1
    local box
    box=$(convert "$WORK/screen.png" -crop "$((OUT_W - 8))x$((OUT_H - 8))+0+0" +repage -bordercolor '#ff00ff' \
        -border 1 -format '%@' info: 2> /dev/null) || return 1
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
    WIN_X=$((BASH_REMATCH[3] - 1)) WIN_Y=$((BASH_REMATCH[4] - 1))
    # The whole area lies on the output, and nothing of it is background.
    (( WIN_X + 800 <= OUT_W && WIN_Y + 600 <= OUT_H && BASH_REMATCH[1] >= 700 && BASH_REMATCH[2] >= 600 ))
}

# shows NAME: the window comes to show the replay's frame after SCRIPT.
# weston may place an XWayland window again after it first shows it (a loaded
# machine sees the window at its first place), so there it is looked up anew.
located_shows() { { [ "${target:-}" != xwayland ] || locate_on xwayland; } && screen_shows "$1"; }
shows() {
    replay_shot "$WORK/$1.png" "${SCRIPT[@]}"
    poll 30 located_shows "$WORK/$1.png" || fail "$CASE, $1: the window does not show the replay's frame (see $WORK/now.png, $WORK/$1.png)"
}
# The whole output, scaled back to 800 x 600, is nearer the frame FIRST than
# SECOND (scaling blurs single pixels, never the whole picture).
output_nearer() {
    import -window root -crop "${OUT_W}x$OUT_H+0+0" +repage "$WORK/output.png" 2> /dev/null || return 1
    convert "$WORK/output.png" -resize '800x600!' "$WORK/small.png"
    local near far
    near=$(distance "$WORK/small.png" "$1")
    far=$(distance "$WORK/small.png" "$2")
    awk -v n="$near" -v f="$far" 'BEGIN { exit !(n < 0.03 && n < f * 0.8) }'
}
# ends_cleanly: status 0, and nothing on stderr but what SDL's disk audio, a
# desktop without window decoration plugins and the keyboard library in a
# locale this machine has not generated say.
ends_cleanly() {
    wait_game 30
    [ "$GAME_STATUS" = 0 ] || fail "$CASE: exit status $GAME_STATUS"
    if grep -v -e '^CRITICAL: .*disk' -e '^CRITICAL:  Writing to file' -e 'plugin' -e '^xkbcommon: .*Compose' "$WORK/game.err" | grep -q .; then
        fail "$CASE: the game said something on stderr"
    fi
}
# click X Y: a press and release where the game shows (X, Y), then the pointer waits in the corner.
click() {
    pointer "$1" "$2"
    xdotool mousedown 1
    sleep 0.3
    xdotool mouseup 1
    park
}

windowed() {
    local target=$1 renderer=$2
    CASE="$target --renderer $renderer --windowed"
    park
    start_on "$target" --windowed --clock "$CLOCK" --renderer "$renderer"
    poll 30 locate_on "$target" || fail "$CASE: no 800 x 600 window appeared (see $WORK/screen.png)"
    SCRIPT=("tick 20")
    shows idle
    import -window root -crop "${OUT_W}x$OUT_H+0+0" +repage "$WORK/$target-$renderer-windowed.png" 2> /dev/null
    # The game's pointer stays where it last was in the window.
    click 240 43
    SCRIPT+=("move 240 43" "down left" "tick 1" "up left" "tick 5")
    shows started
    xdotool key Escape
    SCRIPT+=("key escape" "tick 2")
    shows dialog
    xdotool key Escape
    SCRIPT+=("key escape" "tick 2")
    shows closed
    xdotool key Escape
    SCRIPT+=("key escape" "tick 2")
    shows dialog-again
    click 481 348  # NEIN
    SCRIPT+=("move 481 348" "down left" "tick 1" "up left" "tick 5")
    shows answered-no
    xdotool key Escape
    SCRIPT+=("key escape" "tick 2")
    shows leaving
    pointer 321 348  # JA
    xdotool mousedown 1
    ends_cleanly
    xdotool mouseup 1
    park
}

full_screen() {
    local target=$1 renderer=$2
    CASE="$target --renderer $renderer, full screen"
    park
    start_on "$target" --clock "$CLOCK" --renderer "$renderer"
    replay_shot "$WORK/idle.png" "tick 20"
    replay_shot "$WORK/started.png" "tick 20" "move 240 43" "down left" "tick 2" "up left" "move 799 599" "tick 2"
    poll 30 output_nearer "$WORK/idle.png" "$WORK/started.png" ||
        fail "$CASE: the output does not show the idle board (see $WORK/small.png)"
    cp "$WORK/output.png" "$WORK/$target-$renderer-full.png"
    # START lies at (240, 43) of the game: (307, 55) on the 1.28 times larger output.
    WIN_X=0 WIN_Y=0
    click 307 55
    poll 30 output_nearer "$WORK/started.png" "$WORK/idle.png" ||
        fail "$CASE: START on the scaled picture did not start the game (see $WORK/small.png)"
    if [ "$target" = wayland ]; then
        # F11: the window of the same game, pixel for pixel.
        xdotool key F11
        poll 30 locate_on "$target" || fail "$CASE: F11 made no 800 x 600 window (see $WORK/screen.png)"
        SCRIPT=("tick 20" "move 240 43" "down left" "tick 1" "up left" "move 799 599" "tick 5")
        shows windowed-after-f11
        xdotool key F11
        poll 30 output_nearer "$WORK/started.png" "$WORK/idle.png" ||
            fail "$CASE: F11 again did not fill the output (see $WORK/small.png)"
        WIN_X=0 WIN_Y=0
    fi
    xdotool key Escape
    replay_shot "$WORK/leaving.png" "tick 20" "move 240 43" "down left" "tick 2" "up left" "move 799 599" "tick 2" \
        "key escape" "tick 2"
    poll 30 output_nearer "$WORK/leaving.png" "$WORK/started.png" ||
        fail "$CASE: Esc did not open the exit dialog (see $WORK/small.png)"
    pointer 411 445  # JA, (321, 348) scaled
    xdotool mousedown 1
    ends_cleanly
    xdotool mouseup 1
    park
}

for renderer in auto software gpu; do
    windowed wayland "$renderer"
    full_screen wayland "$renderer"
done
for renderer in auto software gpu; do
    windowed xwayland "$renderer"
done
full_screen xwayland auto

# A start that cannot open its window says why, and what to try, in one line.
CASE="wayland without EGL"
( cd "$RUN_DIR" && env -u DISPLAY SDL_VIDEODRIVER=wayland WAYLAND_DISPLAY="$SOCKET" SDL_VIDEO_EGL_DRIVER=/nonexistent \
    SDL_AUDIODRIVER=dummy timeout 60 "$ORBITEX" --windowed > "$WORK/game.out" 2> "$WORK/game.err" )
status=$?
said=$(grep -v plugin "$WORK/game.err")
[ "$status" = 1 ] || fail "$CASE: status $status, not 1"
[ "$(wc -l <<< "$said")" = 1 ] && grep -Eq "^orbitex: cannot open the window: .*wayland.*\(.+\).*; try .*SDL_VIDEODRIVER=x11$" <<< "$said" ||
    fail "$CASE: stderr says '$said'"
echo "--- as the player sees it: $said"
echo "wayland test passed"
