#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `orbitex --record FILE` checks FILE before the game starts: a folder that
# does not exist, a folder, a device, a pipe, a symbolic link, the game's
# table (also under another name, a hard link), one of its pictures and its
# catalogues are each refused with one line and status 2 (the name quoted
# with its control bytes escaped), and the target and its folder are left
# exactly as they were. A folder the player may not write in is refused
# the same way, at the start, not after the game was played. The device is
# made inside a private mount namespace with a /dev of its own, never on the
# real /dev.
set -u
source "$(dirname "$0")/lib.sh" "$@"

# Past the check the game would go on to write the record's first lines
# before it opens its window: a display is named, none is needed.
export DISPLAY=:99
GAME_DIR="$WORK/run"
mkdir -p "$GAME_DIR"
cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$RUN_DIR/locale" "$GAME_DIR/"
T="$WORK/targets"
mkdir -p "$T/a-folder" "$T/links"
mkfifo "$T/pipe"
echo "the player's own notes" > "$T/notes.txt"
ln -s ../notes.txt "$T/links/link.txt"
ln "$GAME_DIR/groar.dat" "$T/alias.dat"

# state PATH: what PATH is (not following a link), and what its folder holds,
# seen from the game's folder.
state() {
    cd "$GAME_DIR" || return
    stat -c '%F %a %s %i %Y' "$1" 2>&1
    [ -f "$1" ] && [ ! -L "$1" ] && md5sum < "$1"
    ls -la --time-style=full-iso "$(dirname "$1")" 2>&1 | grep -v ' \.$'
}

while IFS='|' read -r target why; do
    before=$(state "$target")
    # An accepted target would go on to start the game: the timeout ends it.
    ( cd "$GAME_DIR" && exec timeout 20 "$ORBITEX" --windowed --record "$target" ) > "$WORK/out" 2> "$WORK/err"
    status=$?
    [ "$status" = 2 ] || fail "$target: status $status, not 2: $(cat "$WORK/err")"
    [ "$(cat "$WORK/err")" = "orbitex: --record $target: $why" ] ||
        fail "$target: stderr is not the one line '$why': $(cat "$WORK/err")"
    [ "$(state "$target")" = "$before" ] || fail "$target: touched: $(state "$target")"
done <<CASES
$T/nowhere/record.txt|its folder $T/nowhere does not exist
$T/a-folder|a folder, not a regular file; the record goes only into a file of its own
$T/pipe|a pipe, not a regular file; the record goes only into a file of its own
$T/links/link.txt|a symbolic link, not a regular file; the record goes only into a file of its own
groar.dat|that is $(cd "$GAME_DIR" && pwd)/groar.dat, one of the game's own files
$T/alias.dat|that is $(cd "$GAME_DIR" && pwd)/groar.dat, one of the game's own files
res/hgs/hg3.bmp|that is res/hgs/hg3.bmp, one of the game's own files
locale/en/LC_MESSAGES/orbitex.mo|that is locale/en/LC_MESSAGES/orbitex.mo, one of the game's own files
locale/de/LC_MESSAGES/orbitex.mo|that is locale/de/LC_MESSAGES/orbitex.mo, one of the game's own files
CASES
# A name that would move the cursor and colour the terminal is shown escaped.
( cd "$GAME_DIR" && exec "$ORBITEX" --windowed --record "$T/nowhere/"$'rec\e[31m\n.txt' ) > "$WORK/out" 2> "$WORK/err"
status=$?
[ "$status" = 2 ] || fail "a name with control bytes: status $status, not 2: $(cat "$WORK/err")"
[ "$(cat "$WORK/err")" = "orbitex: --record $T/nowhere/rec\\x1B[31m\\x0A.txt: its folder $T/nowhere does not exist" ] ||
    fail "a name with control bytes is not shown escaped: $(cat -v "$WORK/err")"
[ "$(cat "$T/notes.txt")" = "the player's own notes" ] || fail "the link's target changed"

# /dev/full in a mount namespace of its own, over a /dev of its own.
[ "$(id -u)" = 0 ] || fail "a private mount namespace with a device node of its own needs root"
unshare --mount --propagation private bash -c '
    mount -t tmpfs none /dev && mknod -m 666 /dev/full c 1 7 && mknod -m 666 /dev/null c 1 3 || exit 99
    before=$(stat -c "%F %t:%T %i" /dev/full)
    cd "$1" && "$2" --windowed --record /dev/full 2> "$3"
    status=$?
    [ "$(stat -c "%F %t:%T %i" /dev/full)" = "$before" ] || exit 98
    exit $status' _ "$GAME_DIR" "$ORBITEX" "$WORK/err"
status=$?
[ "$status" = 99 ] && fail "/dev/full: the private /dev could not be made"
[ "$status" = 98 ] && fail "/dev/full: the device node was replaced"
[ "$status" = 2 ] || fail "/dev/full: status $status, not 2: $(cat "$WORK/err")"
[ "$(cat "$WORK/err")" = "orbitex: --record /dev/full: a device, not a regular file; the record goes only into a file of its own" ] ||
    fail "/dev/full: stderr: $(cat "$WORK/err")"
[ -c /dev/full ] || fail "the real /dev/full is gone"

# A folder the player may not write in: refused at the start, as nobody.
chmod 755 "$WORK" "$GAME_DIR"
chmod 644 "$GAME_DIR/groar.dat"
chown -R nobody:nogroup "$GAME_DIR"
mkdir "$T/closed"
chmod 755 "$T" "$T/closed"
before=$(state "$T/closed/record.txt")
( cd "$GAME_DIR" && exec setpriv --reuid=nobody --regid=nogroup --clear-groups \
    "$ORBITEX" --windowed --record "$T/closed/record.txt" ) > "$WORK/out" 2> "$WORK/err"
status=$?
[ "$status" = 2 ] || fail "a closed folder: status $status, not 2: $(cat "$WORK/err")"
[ "$(cat "$WORK/err")" = "orbitex: --record $T/closed/record.txt: cannot create a temporary file beside it: Permission denied" ] ||
    fail "a closed folder: stderr: $(cat "$WORK/err")"
[ "$(state "$T/closed/record.txt")" = "$before" ] || fail "a closed folder: touched"
echo "record target test passed"
