#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A game in progress survives every way the real game can end: with two
# attempts rated (and, but for SIGKILL, a ball of the third placed), EXIT and
# JA, a closed window, SIGTERM and SIGKILL after the rating each leave it in
# the folder, private to the player, and the next start shows it as the
# headless game shows the same play, with the same board in its state dump
# (read from the record of the resumed run, which replays itself); the keys'
# focus, a sign for the keys, shows again with the first key. A game
# left by one window is resumed by one window only: a second window started
# meanwhile starts fresh.
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=4000
start_xvfb
xdotool mousemove 1020 760  # off the window: the game sees no pointer

# The code at this clock, as the keys that place it (palette entry = colour - 1).
printf 'clock %s\ntick 12\nkey n ctrl\ntick 2\ndump -\n' "$CLOCK" > "$WORK/code.txt"
code=$("$REPLAY" --dir "$RUN_DIR" "$WORK/code.txt" | sed -n 's/^secret_code //p')
[ -n "$code" ] || fail "no code from the replay"
miss=() hit=()
for c in $code; do
    miss+=("$(( (c - 1) % 6 + 1 ))")
    hit+=("$(( c - 1 ))")
done
second=() ; for k in "${miss[@]}"; do second+=("$(( k % 6 + 1 ))"); done
# The same play as replay lines.
play_lines() {
    local k
    echo "tick 12"; echo "key n ctrl"; echo "tick 2"
    for k in "${miss[@]}" "${second[@]}"; do echo "key $k"; echo "tick 1"; done
    [ "$1" = ball ] && { echo "key ${hit[0]}"; echo "tick 1"; }
    echo "tick 3"
}
replay_shot "$WORK/idle.png" "tick 20"
started_up() { screen_shows "$WORK/idle.png"; }
board_keys='^(mode|repeat_limit|coached|code_size|attempt_count|board_repeat_limit|current_attempt|game_running|game_over|game_won|selected_colour|secret_code|attempt) '

for how in yes close TERM KILL; do
    dir="$WORK/run-$how"
    mkdir -p "$dir"
    cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$dir/"
    ball=ball; [ "$how" = KILL ] && ball=none
    mapfile -t lines < <(play_lines "$ball")
    replay_shot "$WORK/played-$how.png" "clock $CLOCK" "${lines[@]}"
    # A resumed game shows no focus until a key is used, as a game after a
    # move of the pointer (to where the game's pointer starts) does not.
    replay_shot "$WORK/resumed-$how.png" "clock $CLOCK" "${lines[@]}" "move 400 300" "tick 2"
    printf '%s\n' "clock $CLOCK" "${lines[@]}" "dump $WORK/played-$how.txt" > "$WORK/played-$how.script"
    "$REPLAY" --dir "$RUN_DIR" "$WORK/played-$how.script" || fail "$how: the replay of the play failed"

    start_game "$dir" --clock "$CLOCK"
    find_window
    poll 30 started_up || fail "$how: the game did not start"
    xdotool key ctrl+n
    for k in "${miss[@]}" "${second[@]}"; do xdotool key "$k"; done
    [ "$ball" = ball ] && xdotool key "${hit[0]}"
    poll 30 screen_shows "$WORK/played-$how.png" || fail "$how: the play is not the replay's (see $WORK/now.png, $WORK/played-$how.png)"
    rated() { [ "$(grep -c '^attempt ' "$dir/saved-game-1" 2> /dev/null)" = 2 ]; }
    poll 20 rated || fail "$how: the second rating was not saved: $(cat "$dir/saved-game-1" 2> /dev/null)"
    case $how in
        yes) xdotool key Escape; sleep 0.3; xdotool key Return ;;
        close) close_window ;;
        *) kill -s "$how" "$GAME_PID" ;;
    esac
    wait_game 20
    case $how in
        KILL) [ "$GAME_STATUS" = 137 ] || fail "$how: status $GAME_STATUS" ;;
        *) [ "$GAME_STATUS" = 0 ] || fail "$how: status $GAME_STATUS" ;;
    esac
    [ "$(stat -c %a "$dir/saved-game-1")" = 600 ] || fail "$how: the kept game is not the player's alone"

    # The next start shows it, and its record holds the board the replay's dump has.
    start_game "$dir" --clock "$CLOCK" --record "$WORK/resumed-$how.txt"
    find_window
    poll 30 screen_shows "$WORK/resumed-$how.png" || fail "$how: the next start does not show the game (see $WORK/now.png, $WORK/resumed-$how.png)"
    close_window
    wait_game 20
    [ "$GAME_STATUS" = 0 ] || fail "$how: the resumed run ended with status $GAME_STATUS"
    grep -q '^saved attempt ' "$WORK/resumed-$how.txt" || fail "$how: the record does not hold the resumed game"
    diff <(grep -E "$board_keys" "$WORK/played-$how.txt") \
        <(sed -n 's/^expect //p' "$WORK/resumed-$how.txt" | grep -E "$board_keys") > "$WORK/diff-$how.txt" ||
        fail "$how: the resumed board is not the played one: $(cat "$WORK/diff-$how.txt")"
    mkdir -p "$WORK/replay-$how"
    cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$WORK/replay-$how/"
    "$REPLAY" --dir "$WORK/replay-$how" "$WORK/resumed-$how.txt" > /dev/null 2> "$WORK/replay-$how.err" ||
        fail "$how: the record of the resumed run does not replay: $(cat "$WORK/replay-$how.err")"
    grep -v -e '^CRITICAL: .*disk' -e '^CRITICAL:  Writing to file' "$WORK/game.err" | grep -q . &&
        fail "$how: messages on stderr: $(cat "$WORK/game.err")"
done

# Two windows on a folder with a game left in it: the first resumes it, the
# second, started meanwhile, starts fresh on a slot of its own.
dir="$WORK/run-close"
[ -f "$dir/saved-game-1" ] || fail "the closed run's game is gone"
start_game "$dir" --clock "$CLOCK"
find_window
FIRST_PID=$GAME_PID FIRST_WINDOW=$WINDOW
poll 30 screen_shows "$WORK/resumed-close.png" || fail "the first window did not resume the game"
xdotool windowmove "$WINDOW" 0 0
GAME_PID=""
start_game "$dir" --clock "$CLOCK"
second_window() { [ "$(xdotool search --onlyvisible --name '^Orbitex$' | wc -l)" = 2 ]; }
poll 20 second_window || fail "no second window"
WINDOW=$(xdotool search --onlyvisible --name '^Orbitex$' | grep -vx "$FIRST_WINDOW" | head -n1)
info=$(xwininfo -id "$WINDOW")
WIN_X=$(awk '/Absolute upper-left X/ {print $NF}' <<< "$info")
WIN_Y=$(awk '/Absolute upper-left Y/ {print $NF}' <<< "$info")
poll 30 screen_shows "$WORK/idle.png" || fail "the second window did not start fresh (see $WORK/now.png)"
close_window
wait_game 20
GAME_PID=$FIRST_PID WINDOW=$FIRST_WINDOW
close_window
wait_game 20
grep -q '^attempt ' "$dir/saved-game-1" || fail "the first window's game is no longer kept"
echo "resume test passed"
