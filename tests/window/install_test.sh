#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed game, as a player gets it: `cmake --install` into a fresh
# prefix that is then moved elsewhere, the program started from an unrelated
# folder with HOME and XDG_DATA_HOME in a fresh folder. Its window has the
# game's icon; it copies the starting table to $XDG_DATA_HOME/orbitex on the
# first start; a game won with the real pointer at the first attempt enters a
# name that ENTER writes there, and after EXIT and JA (status 0) the file
# holds it. Without XDG_DATA_HOME the table goes to ~/.local/share/orbitex,
# and a broken one there is named with its full path.
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=45296789  # frozen: the window and the replay think up the same code
BINDIR=$(sed -n 's/^ORBITEX_INSTALL_BINDIR:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
DATADIR=$(sed -n 's/^ORBITEX_INSTALL_DATADIR:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
[ -n "$BINDIR" ] && [ -n "$DATADIR" ] || fail "no install folders in $BUILD/CMakeCache.txt"
cmake --install "$BUILD" --prefix "$WORK/prefix" > "$WORK/install.log" 2>&1 || fail "cmake --install: $(cat "$WORK/install.log")"
mv "$WORK/prefix" "$WORK/moved"
ORBITEX="$WORK/moved/$BINDIR/orbitex"
DATA="$WORK/moved/$DATADIR"
export HOME="$WORK/home" XDG_DATA_HOME="$WORK/xdg-data"
mkdir -p "$HOME" "$WORK/elsewhere"
TABLE="$XDG_DATA_HOME/orbitex/groar.dat"

# Every step is played headless first, on the installed pictures.
REPLAY_DIR="$WORK/replay-run"
mkdir -p "$REPLAY_DIR"
ln -s "$DATA/res" "$REPLAY_DIR/res"
STARTING_TABLE="$DATA/groar.dat"
source "$(dirname "$0")/winning.sh"
learn_code

start_xvfb
start_game "$WORK/elsewhere" --clock "$CLOCK"
find_window
xprop -id "$WINDOW" _NET_WM_ICON > "$WORK/icon.txt" 2>&1
grep -q 'Icon (48 x 48)' "$WORK/icon.txt" || fail "the window has no 48 x 48 icon: $(head -c 200 "$WORK/icon.txt")"
poll 20 test -f "$TABLE" || fail "no groar.dat in $XDG_DATA_HOME/orbitex"
[ "$(stat -c %s "$TABLE")" = 4208 ] || fail "the new groar.dat is not 4208 bytes long"
cmp -s "$TABLE" "$STARTING_TABLE" || fail "the new groar.dat is not the starting table"
[ "$(stat -c %a "$XDG_DATA_HOME")" = 700 ] && [ "$(stat -c %a "$XDG_DATA_HOME/orbitex")" = 700 ] ||
    fail "the lowscore folders are not private: $(stat -c '%a %n' "$XDG_DATA_HOME" "$XDG_DATA_HOME/orbitex")"

REST_X=700 REST_Y=300  # beside the board, where nothing reacts to the pointer
SCRIPT=("tick 20")
lowscore_replay "$WORK/idle" "${SCRIPT[@]}"
poll 30 screen_shows "$WORK/idle.png" || fail "the window never showed the idle board (see $WORK/now.png)"

win_and_type KIM 1
press_until 400 43 entered  # ENTER
grep -qx 'lowscore 1 1 |KIM| 1' "$WORK/entered.dump" || fail "the replay did not store KIM"
poll 10 cmp -s "$TABLE" "$WORK/entered.dat" || fail "groar.dat after ENTER is not the table the replay writes"

# EXIT opens the dialog, JA ends the program.
press_until 561 43 dialog
pointer 321 348
xdotool mousedown 1
wait_game 20
[ "$GAME_STATUS" = 0 ] || fail "the game ended with status $GAME_STATUS after JA"
[ "$(head -c 4 "$TABLE" | od -An -c | tr -s ' ')" = " 003 K I M" ] || fail "groar.dat does not begin with KIM"
[ "$(stat -c %s "$TABLE")" = 4208 ] || fail "groar.dat is not 4208 bytes long"
# The won game is counted in the statistics beside the table.
[ "$(ls -A "$XDG_DATA_HOME/orbitex")" = "$(printf 'groar.dat\nstatistics')" ] ||
    fail "files left beside groar.dat: $(ls -A "$XDG_DATA_HOME/orbitex")"
grep -q '^row mode 1 limit 1 lost 0 given-up 0 streak 1 longest 1 ' "$XDG_DATA_HOME/orbitex/statistics" ||
    fail "the statistics do not count the won game: $(cat "$XDG_DATA_HOME/orbitex/statistics")"
made=$(find "$WORK/elsewhere" "$HOME" -mindepth 1)
[ -z "$made" ] || fail "files made outside the lowscore folder: $made"
grep '^orbitex: ' "$WORK/game.err" && fail "messages on stderr"

# Without XDG_DATA_HOME: ~/.local/share/orbitex, made at the start; closing
# the window ends the game.
unset XDG_DATA_HOME
TABLE="$HOME/.local/share/orbitex/groar.dat"
start_game "$WORK/elsewhere" --clock "$CLOCK"
find_window
poll 20 test -f "$TABLE" || fail "no groar.dat in ~/.local/share/orbitex"
poll 30 screen_shows "$WORK/idle.png" || fail "the second start never showed the idle board (see $WORK/now.png)"
close_window
wait_game 20
[ "$GAME_STATUS" = 0 ] || fail "closing the window: status $GAME_STATUS"
cmp -s "$TABLE" "$STARTING_TABLE" || fail "~/.local/share/orbitex/groar.dat is not the starting table"

# A broken table of the player's stops the start, named where it is.
head -c 100 "$STARTING_TABLE" > "$TABLE"
start_game "$WORK/elsewhere" --clock "$CLOCK"
wait_game 30
[ "$GAME_STATUS" = 1 ] || fail "a short groar.dat: status $GAME_STATUS, not 1"
grep -qxF "orbitex: cannot start: $TABLE: the lowscore table is cut short: 100 bytes, it needs 4208" "$WORK/game.err" ||
    fail "a short groar.dat: stderr does not name it where it is"
[ "$(stat -c %s "$TABLE")" = 100 ] || fail "the short groar.dat was changed"
echo "install test passed"
