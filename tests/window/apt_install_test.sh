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

# The installed game played as a player plays it, its code learnt with the
# installed replay tool.
REPLAY=/usr/games/orbitex-replay
source "$(dirname "$0")/installed_game.sh"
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
