#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SIGTERM and SIGINT end the real game as closing its window does: status 0,
# nothing said, the sound device and the window closed on the way out, the
# record of the game written whole (it replays and holds its own expect lines),
# the game in progress kept, private to the player, and no other file half
# written or left behind in the game's folder.
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=2000
start_xvfb

# The folder's files, with their contents.
folder_state() { (cd "$1" && find . -type f -exec md5sum {} + | sort -k2); }
started() { screen_area "$WORK/now.png" && [ "$(convert "$WORK/now.png" -format '%[fx:maxima]' info:)" != 0 ]; }

for sig in TERM INT; do
    dir="$WORK/run-$sig"
    mkdir -p "$dir"
    cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$dir/"
    before=$(folder_state "$dir")
    record="$WORK/record-$sig.txt"
    # A shell without job control starts background jobs with SIGINT ignored,
    # and a game started so rightly keeps ignoring it; a player's terminal
    # delivers it.
    ( cd "$dir" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio-$sig.raw" \
        exec env --default-signal=INT "${GAME_LOCALE[@]}" "$ORBITEX" --windowed --clock "$CLOCK" --record "$record" \
        > "$WORK/game.out" 2> "$WORK/game.err" ) &
    GAME_PID=$!
    find_window
    poll 30 started || fail "$sig: the game did not start"
    # START, so that the record holds a running game.
    pointer 241 43
    xdotool mousedown 1
    replay_shot "$WORK/running.png" "tick 20" "move 241 43" "tick 2" "down left" "tick 2"
    poll 20 screen_shows "$WORK/running.png" || { xdotool mouseup 1; fail "$sig: START did not start the game"; }
    xdotool mouseup 1
    pointer 400 300

    kill -s "$sig" "$GAME_PID"
    wait_game 30
    [ "$GAME_STATUS" = 0 ] || fail "$sig: status $GAME_STATUS, not 0"
    grep -q "^orbitex" "$WORK/game.err" && fail "$sig: the game said something: $(cat "$WORK/game.err")"
    [ "$(stat -c %a "$dir/saved-game-1" 2>/dev/null)" = 600 ] && grep -qx 'current 1 1 1 1' "$dir/saved-game-1" ||
        fail "$sig: the game in progress is not kept, private: $(ls -la "$dir")"
    rm "$dir/saved-game-1"
    [ "$(folder_state "$dir")" = "$before" ] || fail "$sig: the game's folder changed: $(ls -la "$dir")"
    [ -s "$record" ] && tail -n 1 "$record" | grep -q "^expect " || fail "$sig: the record is missing or cut short"
    grep -qx "expect game_running 1" "$record" || fail "$sig: the record does not end in the running game"
    replay_dir="$WORK/replay-$sig"
    mkdir -p "$replay_dir"
    cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$replay_dir/"
    "$REPLAY" --dir "$replay_dir" "$record" > "$WORK/replay.out" 2> "$WORK/replay.err" ||
        fail "$sig: the record does not replay: $(cat "$WORK/replay.err")"
done
echo "signals window test passed"
