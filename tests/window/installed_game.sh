# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the apt install test and the package's autopkgtest: the installed
# game played as a player plays it. It starts from an unrelated folder with a
# fresh HOME (as the user nobody when run as root, so an ordinary player with a
# read-only data folder), makes ~/.local/share/orbitex/groar.dat from the
# starting table, and a game won with the real pointer under an Xvfb of its
# own stores the name DEB there; the game ends with JA and status 0, nothing
# said on stderr. Every step is first played headless by the replay tool on the
# installed pictures.
# Needs lib.sh sourced, and ORBITEX (the installed program), REPLAY (a replay
# tool), DATA (the installed data folder) and CLOCK set; leaves TABLE, the
# player's table.

# A fresh home and an unrelated folder; as root, the game runs as nobody.
chmod 711 "$WORK"
mkdir -p "$WORK/home" "$WORK/elsewhere"
touch "$WORK/audio.raw"
export HOME="$WORK/home"
unset XDG_DATA_HOME
TABLE="$HOME/.local/share/orbitex/groar.dat"
if [ "$(id -u)" = 0 ]; then
    chown nobody:nogroup "$WORK/home" "$WORK/elsewhere" "$WORK/audio.raw"
    printf '#!/bin/sh\nexec setpriv --reuid=nobody --regid=nogroup --clear-groups -- %s "$@"\n' "$ORBITEX" \
        > "$WORK/as-nobody"
    chmod 755 "$WORK/as-nobody"
    ORBITEX="$WORK/as-nobody"
fi

# Every step is played headless first, on the installed pictures.
REPLAY_DIR="$WORK/replay-run"
mkdir -p "$REPLAY_DIR"
ln -s "$DATA/res" "$REPLAY_DIR/res"
STARTING_TABLE="$DATA/groar.dat"
source "$(dirname "${BASH_SOURCE[0]}")/winning.sh"
learn_code

start_xvfb
start_game "$WORK/elsewhere" --clock "$CLOCK"
find_window
poll 20 test -f "$TABLE" || fail "no groar.dat in ~/.local/share/orbitex"
cmp -s "$TABLE" "$STARTING_TABLE" || fail "the new groar.dat is not the starting table"

REST_X=700 REST_Y=300  # beside the board, where nothing reacts to the pointer
SCRIPT=("tick 20")
lowscore_replay "$WORK/idle" "${SCRIPT[@]}"
poll 30 screen_shows "$WORK/idle.png" || fail "the window never showed the idle board (see $WORK/now.png)"
win_and_type DEB 1
press_until 400 43 entered  # ENTER
poll 10 cmp -s "$TABLE" "$WORK/entered.dat" || fail "groar.dat after ENTER is not the table the replay writes"
press_until 561 43 dialog  # EXIT
pointer 321 348            # JA
xdotool mousedown 1
wait_game 20
[ "$GAME_STATUS" = 0 ] || fail "the game ended with status $GAME_STATUS after JA"
[ "$(head -c 4 "$TABLE" | od -An -c | tr -s ' ')" = " 003 D E B" ] || fail "groar.dat does not begin with DEB"
grep '^orbitex: ' "$WORK/game.err" && fail "messages on stderr"
if [ "$(id -u)" = 0 ]; then
    [ "$(stat -c %U "$TABLE")" = nobody ] || fail "the table was not written by the player nobody: $(stat -c %U "$TABLE")"
fi
