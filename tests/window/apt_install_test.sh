#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages installed on this machine as a player installs them:
# apt takes both packages the package_build fixture made; the installed game,
# found on the PATH, starts from an unrelated folder with a fresh HOME (as
# the user nobody when the test runs as root, so an ordinary player with a
# read-only data folder); a game won with the real pointer stores a name in
# ~/.local/share/orbitex/groar.dat; and `apt-get purge` removes every file of
# the packages but leaves that table as it was. The packages are purged
# whatever happens, so the machine is left as it was found; a machine that
# has Orbitex installed already is not touched, and the test fails.
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=45296789  # frozen: the window and the replay think up the same code
VERSION=$(dpkg-parsechangelog -l "$SOURCE/debian/changelog" -S Version) || fail "no version in debian/changelog"
ARCH=$(dpkg --print-architecture)
FIRST="$BUILD/debian-packages/first"
DEBS=("$FIRST/orbitex_${VERSION}_$ARCH.deb" "$FIRST/orbitex-data_${VERSION}_all.deb")
for deb in "${DEBS[@]}"; do
    [ -f "$deb" ] || fail "no $deb: did the package_build test run?"
done

as_root=()
if [ "$(id -u)" != 0 ]; then
    sudo -n true 2> /dev/null || fail "installing packages needs root or sudo without a password"
    as_root=(sudo -n)
fi
installed() { dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2> /dev/null | grep -q '^.[^n]'; }
for p in orbitex orbitex-data; do
    installed "$p" && fail "$p is installed on this machine already; the test would replace it (apt-get purge orbitex orbitex-data, then run again)"
done

apt=(env DEBIAN_FRONTEND=noninteractive apt-get -q -y -o DPkg::Lock::Timeout=600)
PURGED=0
purge() {
    [ "$PURGED" = 1 ] && return 0
    PURGED=1
    "${as_root[@]}" "${apt[@]}" purge orbitex orbitex-data > "$WORK/purge.log" 2>&1
}
trap 'purge; cleanup' EXIT

"${as_root[@]}" "${apt[@]}" install --no-install-recommends "${DEBS[@]}" > "$WORK/install.log" 2>&1 ||
    { PURGED=0; fail "apt-get install: $(tail -n 20 "$WORK/install.log")"; }
ORBITEX=$(PATH=/usr/local/bin:/usr/bin:/bin:/usr/games command -v orbitex)
[ "$ORBITEX" = /usr/games/orbitex ] || fail "orbitex on the PATH is '$ORBITEX', not /usr/games/orbitex"
DATA=/usr/share/games/orbitex
[ -f "$DATA/groar.dat" ] && [ -f "$DATA/res/hgs/hg3.bmp" ] || fail "the data folder $DATA is not installed"
dpkg-query -L orbitex orbitex-data | sort > "$WORK/files.list"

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
source "$(dirname "$0")/winning.sh"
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
cp -p "$TABLE" "$WORK/kept.dat"
stat -c '%U %a %s %Y' "$TABLE" > "$WORK/kept.stat"

# Purged: no file of the packages is left, the player's table is.
purge || fail "apt-get purge: $(tail -n 20 "$WORK/purge.log")"
for p in orbitex orbitex-data; do
    installed "$p" && fail "$p is still known to dpkg after the purge"
done
left=$(while read -r f; do [ "$f" != /. ] && [ -f "$f" ] && echo "$f"; done < "$WORK/files.list")
[ -z "$left" ] || fail "files of the packages left after the purge: $left"
[ -e "$DATA" ] && fail "$DATA is left after the purge"
cmp -s "$TABLE" "$WORK/kept.dat" && [ "$(stat -c '%U %a %s %Y' "$TABLE")" = "$(cat "$WORK/kept.stat")" ] ||
    fail "the purge changed the player's table"
echo "apt install test passed"
