#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A won place is never lost at the end of the real game. SIGTERM while a name
# is being typed on the lowscore page: the game ends with status 0, groar.dat
# holds the name as typed, as ENTER would have written it, and stderr says
# so in one line. A write
# that fails at ENTER and again when the window is closed (groar.dat is a
# folder all along): the window keeps saying the table is not saved before it
# closes, stderr names groar.dat and the entry lost, and the status is 1.
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=45296789  # frozen: the window and the replay think up the same code
GAME_DIR="$WORK/run"
mkdir -p "$GAME_DIR"
cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$GAME_DIR/"
REPLAY_DIR="$WORK/replay-run"
mkdir -p "$REPLAY_DIR"
ln -s "$(cd "$RUN_DIR" && pwd)/res" "$REPLAY_DIR/res"
STARTING_TABLE="$RUN_DIR/groar.dat"
source "$(dirname "$0")/winning.sh"
learn_code
start_xvfb
REST_X=700 REST_Y=300  # beside the board, where nothing reacts to the pointer

# The pixels of the status box's line about an unsaved table, in FILE.
NOTICE=280x14+280+100
notice_of() { convert "$1" -crop "$NOTICE" +repage "$2"; }
lowscore_replay "$WORK/idle" "tick 20"
notice_of "$WORK/idle.png" "$WORK/no-notice.png"
# Besides the disk audio driver's lines, what the game said.
said() { grep -v -e '^CRITICAL: .*disk' -e '^CRITICAL:  Writing to file' "$WORK/game.err"; }

# SIGTERM with EVA typed: the game ends by itself and writes EVA.
( cd "$GAME_DIR" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/audio.raw" \
    exec env "${GAME_LOCALE[@]}" "$ORBITEX" --windowed --clock "$CLOCK" > "$WORK/game.out" 2> "$WORK/game.err" ) &
GAME_PID=$!
find_window
poll 30 screen_shows "$WORK/idle.png" || fail "the window never showed the idle board (see $WORK/now.png)"
SCRIPT=("tick 20")
win_and_type EVA 1
cmp -s "$GAME_DIR/groar.dat" "$STARTING_TABLE" || fail "groar.dat changed before the game ended"
kill -s TERM "$GAME_PID"
wait_game 30
[ "$GAME_STATUS" = 0 ] || fail "SIGTERM: status $GAME_STATUS, not 0"
[ "$(said)" = "orbitex: groar.dat: saved EVA with 1 attempt in row 1 as the game ended (SIGTERM)" ] ||
    fail "SIGTERM: stderr does not say what the end saved: $(said)"
# As the headless game writes the table when EVA is confirmed.
lowscore_replay "$WORK/confirmed" "${SCRIPT[@]}" "move 400 43" "tick 1" "down left" "tick 3" "click" "up left" "tick 3"
cmp -s "$GAME_DIR/groar.dat" "$WORK/confirmed.dat" || fail "SIGTERM: groar.dat does not hold EVA as ENTER writes it"
[ "$(ls "$GAME_DIR")" = "$(printf 'groar.dat\nres\nstatistics')" ] || fail "SIGTERM: files left beside groar.dat: $(ls "$GAME_DIR")"

# A table that cannot be written from ENTER to the end.
cp "$STARTING_TABLE" "$GAME_DIR/groar.dat"
start_game "$GAME_DIR" --clock "$CLOCK"
find_window
poll 30 screen_shows "$WORK/idle.png" || fail "the window never showed the idle board (see $WORK/now.png)"
SCRIPT=("tick 20")
win_and_type OLE 1
mv "$GAME_DIR/groar.dat" "$GAME_DIR/groar.keep"
mkdir -p "$GAME_DIR/groar.dat/in-the-way"
pointer 400 43
xdotool mousedown 1
poll 10 grep -q '^orbitex: groar.dat: cannot write the lowscore table: ' "$WORK/game.err" ||
    { xdotool mouseup 1; fail "no message on stderr about the failed write"; }
xdotool mouseup 1
pointer "$REST_X" "$REST_Y"
# The line shows first on the lowscore page, while ENTER is held, whose status
# box stands on other pixels; what is kept to the end is the board's, so the
# board must be back (its holes as after a stored ENTER) before it is taken.
BOARD=480x230+150+215
convert "$WORK/confirmed.png" -crop "$BOARD" +repage "$WORK/board.png"
on_board() { convert "$WORK/now.png" -crop "$BOARD" +repage "$WORK/now-board.png" && same_picture "$WORK/now-board.png" "$WORK/board.png"; }
notice_shown() { screen_area "$WORK/now.png" && on_board && notice_of "$WORK/now.png" "$WORK/now-notice.png" && ! same_picture "$WORK/now-notice.png" "$WORK/no-notice.png"; }
poll 20 notice_shown || fail "after the failed ENTER the window does not say the table is not saved (see $WORK/now.png)"
cp "$WORK/now-notice.png" "$WORK/notice.png"
close_window
# The window stays a moment with the line, and then the game ends.
sleep 0.5
window_shown || fail "the window closed at once, without a word"
screen_area "$WORK/last.png"
notice_of "$WORK/last.png" "$WORK/last-notice.png"
same_picture "$WORK/last-notice.png" "$WORK/notice.png" || fail "the last frame does not say the table is not saved (see $WORK/last.png)"
wait_game 30
[ "$GAME_STATUS" = 1 ] || fail "lost entries: status $GAME_STATUS, not 1"
[ "$(said | wc -l)" = 2 ] || fail "not two lines (the failed write, what is lost) on stderr: $(said)"
said | tail -n 1 | grep -qx 'orbitex: groar.dat: cannot write the lowscore table: .*; lost: OLE with 1 attempt in row 1' ||
    fail "the last line does not name groar.dat and OLE: $(said | tail -n 1)"
rm -r "$GAME_DIR/groar.dat"
cmp -s "$GAME_DIR/groar.keep" "$STARTING_TABLE" || fail "the table moved aside changed"
echo "quit save window test passed"
