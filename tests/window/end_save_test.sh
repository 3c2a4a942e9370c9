#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every way the real game can be ended from outside keeps a name being typed
# on the lowscore page: SIGHUP (the terminal or the login closing), SIGQUIT,
# SIGTERM followed at once by SIGHUP (as a login manager sends at logout: the
# second signal must not cut the save short), SIGTERM while the table's lock
# is held elsewhere and then SIGHUP and SIGQUIT while the game waits for it
# to save, and the X server killed under the game. Each time groar.dat holds the name as ENTER would have written
# it, nothing is left beside it, and stderr says what ended the game and what
# it saved. A signal ends the game with status 0; a lost display with 1.
# RUNS=N repeats every case N times (default 1); CASES picks some of HUP QUIT
# TERM+HUP SAVING X.
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=45296789  # frozen: the window and the replay think up the same code
GAME_DIR="$WORK/run"
REPLAY_DIR="$WORK/replay-run"
mkdir -p "$GAME_DIR" "$REPLAY_DIR"
cp -r "$RUN_DIR/res" "$GAME_DIR/"
ln -s "$(cd "$RUN_DIR" && pwd)/res" "$REPLAY_DIR/res"
STARTING_TABLE="$RUN_DIR/groar.dat"
source "$(dirname "$0")/winning.sh"
learn_code
REST_X=700 REST_Y=300  # beside the board, where nothing reacts to the pointer
lowscore_replay "$WORK/idle" "tick 20"
# Besides the disk audio driver's lines, what the game said.
said() { grep -v -e '^CRITICAL: .*disk' -e '^CRITICAL:  Writing to file' "$WORK/game.err"; }

# end_case NAME: a fresh table, the game won and EVA typed, then ended by NAME.
end_case() {
    local how=$1
    cp "$STARTING_TABLE" "$GAME_DIR/groar.dat"
    [ -n "$XVFB_PID" ] || start_xvfb
    # Started as from a terminal, with every signal at its default.
    ( cd "$GAME_DIR" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.raw" \
        exec env --default-signal "${GAME_LOCALE[@]}" "$ORBITEX" --windowed --clock "$CLOCK" \
        > "$WORK/game.out" 2> "$WORK/game.err" ) &
    GAME_PID=$!
    find_window
    poll 30 screen_shows "$WORK/idle.png" || fail "$how: the window never showed the idle board (see $WORK/now.png)"
    SCRIPT=("tick 20")
    win_and_type EVA 1
    cmp -s "$GAME_DIR/groar.dat" "$STARTING_TABLE" || fail "$how: groar.dat changed before the game ended"
    local status=0 cause
    case $how in
        HUP|QUIT) kill -s "$how" "$GAME_PID"; cause="SIG$how"; status=0 ;;
        # Two signals pending at once reach the game in the system's order, not in the order sent.
        TERM+HUP) kill -s TERM "$GAME_PID"; kill -s HUP "$GAME_PID"; cause="SIG(TERM|HUP)"; status=0 ;;
        SAVING)
            # Another game holds the lock for a second and a half: the save
            # waits for it, and two more signals come meanwhile.
            flock "$GAME_DIR/groar.dat.lock" sleep 1.5 &
            local holder=$!
            poll 10 test -e "$GAME_DIR/groar.dat.lock" || fail "$how: the lock file was not made"
            kill -s TERM "$GAME_PID"
            sleep 0.3
            kill -s HUP "$GAME_PID"
            kill -s QUIT "$GAME_PID"
            wait "$holder"
            cause=SIGTERM
            status=0
            ;;
        X)
            local display=$DISPLAY
            kill -s KILL "$XVFB_PID"
            wait "$XVFB_PID" 2>/dev/null
            XVFB_PID=""
            cause="the display was lost"
            status=1
            ;;
    esac
    wait_game 30
    [ "$GAME_STATUS" = "$status" ] || fail "$how: status $GAME_STATUS, not $status: $(said)"
    lowscore_replay "$WORK/confirmed" "${SCRIPT[@]}" "move 400 43" "tick 1" "down left" "tick 3" "click" "up left" "tick 3"
    cmp -s "$GAME_DIR/groar.dat" "$WORK/confirmed.dat" || fail "$how: groar.dat does not hold EVA as ENTER writes it"
    [ "$(ls -A "$GAME_DIR")" = "$(printf 'groar.dat\nres')" ] || fail "$how: files left beside groar.dat: $(ls -A "$GAME_DIR")"
    local saved="orbitex: groar.dat: saved EVA with 1 attempt in row 1 as the game ended \(($cause)\)"
    if [ "$how" = X ]; then
        [ "$(said | head -n 1)" = "orbitex: the connection to the display $display was lost; the game ends" ] &&
            [ "$(said | wc -l)" = 2 ] && said | tail -n 1 | grep -qxE "$saved" ||
            fail "$how: stderr does not say the display was lost and what was saved: $(said)"
    else
        [ "$(said | wc -l)" = 1 ] && said | grep -qxE "$saved" ||
            fail "$how: stderr does not say what ended the game and what was saved: $(said)"
    fi
}

for (( run = 1; run <= ${RUNS:-1}; ++run )); do
    for how in ${CASES:-HUP QUIT TERM+HUP SAVING X}; do
        end_case "$how"
        echo "run $run: $how: EVA saved"
    done
done
echo "end save window test passed"
