#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the replay tool writes (`dump FILE`, `shot FILE`) is written as a file
# of its own: a new file, or a regular file of the player's own replaced
# whole. Never through a symbolic link (one planted in place of the output
# would otherwise overwrite the table, a picture or, as root, any file), never
# into a pipe (which would hang the run) or a device; each such case stops the
# run with status 1 and one line naming the file, and what the name led to is
# left as it was. `-` is standard output.
set -u
source "$(dirname "$0")/lib.sh" "$@"

GAME="$WORK/game"
mkdir -p "$GAME"
cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$GAME/"
OUT="$WORK/out"
mkdir -p "$OUT"
table_before=$(md5sum < "$GAME/groar.dat")
picture_before=$(md5sum < "$GAME/res/hgs/hg3.bmp")
ln -s "$GAME/groar.dat" "$OUT/dump.txt"
ln -s "$GAME/res/hgs/hg3.bmp" "$OUT/shot.bmp"
ln -s "$GAME/res/hgs/hg3.bmp" "$OUT/shot.png"
ln -s "$OUT/nowhere.txt" "$OUT/dangling.txt"
mkfifo "$OUT/pipe.txt"
mkdir "$OUT/folder.png"
# Devices of our own, as /dev/full is (a write there fails, so one that went
# through would show as a failed write, not as the refusal).
[ "$(id -u)" = 0 ] || fail "device nodes for this test need root"
mknod -m 666 "$OUT/device.txt" c 1 7
mknod -m 666 "$OUT/device.png" c 1 7

# what NAME: how the output NAME stands, not following a link.
what() { stat -c '%F %i' "$OUT/$1" 2>&1; }

while IFS='|' read -r command why; do
    name=${command#* }
    before=$(what "$name")
    printf 'tick 12\n%s\n' "$command" > "$WORK/script.txt"
    # A pipe that was opened would hang the run: the net of a timeout fails it.
    ( cd "$OUT" && timeout 20 "$REPLAY" --dir "$GAME" "$WORK/script.txt" ) > "$WORK/run.out" 2> "$WORK/run.err"
    status=$?
    [ "$status" = 124 ] && fail "$command: the run hung"
    [ "$status" = 1 ] || fail "$command: status $status, not 1"
    [ "$(cat "$WORK/run.err")" = "orbitex-replay: line 2: $name: $why" ] ||
        fail "$command: stderr is not one line naming it: $(cat "$WORK/run.err")"
    [ "$(what "$name")" = "$before" ] || fail "$command: the name was changed: $(what "$name")"
done <<'CASES'
dump dump.txt|a symbolic link; written only as a new file or a regular file of the player's own
shot shot.bmp|a symbolic link; written only as a new file or a regular file of the player's own
shot shot.png|a symbolic link; written only as a new file or a regular file of the player's own
dump dangling.txt|a symbolic link; written only as a new file or a regular file of the player's own
dump pipe.txt|a pipe; written only as a new file or a regular file of the player's own
shot folder.png|a folder; written only as a new file or a regular file of the player's own
dump device.txt|a device; written only as a new file or a regular file of the player's own
shot device.png|a device; written only as a new file or a regular file of the player's own
CASES
[ -e "$OUT/nowhere.txt" ] && fail "the dangling link's target was made"
[ "$(md5sum < "$GAME/groar.dat")" = "$table_before" ] || fail "the table changed"
[ "$(md5sum < "$GAME/res/hgs/hg3.bmp")" = "$picture_before" ] || fail "the picture changed"

# As root, a file of another user is not the player's to replace.
if [ "$(id -u)" = 0 ]; then
    echo "someone else's" > "$OUT/theirs.txt"
    chown nobody:nogroup "$OUT/theirs.txt"
    printf 'tick 12\ndump theirs.txt\n' > "$WORK/script.txt"
    ( cd "$OUT" && "$REPLAY" --dir "$GAME" "$WORK/script.txt" ) > "$WORK/run.out" 2> "$WORK/run.err"
    status=$?
    [ "$status" = 1 ] || fail "another user's file: status $status, not 1"
    [ "$(cat "$WORK/run.err")" = \
      "orbitex-replay: line 2: theirs.txt: it belongs to another user; written only as a new file or a regular file of the player's own" ] ||
        fail "another user's file: stderr: $(cat "$WORK/run.err")"
    [ "$(cat "$OUT/theirs.txt")" = "someone else's" ] || fail "another user's file was replaced"
else
    fail "a file of another user needs root to be made"
fi

# A regular file of the player's own is replaced whole, keeping its mode; a
# new one is made; `-` is standard output.
echo "an old dump" > "$OUT/mine.txt"
chmod 640 "$OUT/mine.txt"
printf 'tick 12\ndump mine.txt\nshot new.png\nshot new.bmp\ndump -\n' > "$WORK/script.txt"
( cd "$OUT" && "$REPLAY" --dir "$GAME" "$WORK/script.txt" ) > "$WORK/run.out" 2> "$WORK/run.err"
status=$?
[ "$status" = 0 ] || fail "files of the player's own: status $status: $(cat "$WORK/run.err")"
grep -qx "tick 12" "$OUT/mine.txt" || fail "the old dump was not replaced by the dump"
[ "$(stat -c %a "$OUT/mine.txt")" = 640 ] || fail "the replaced dump lost its mode"
cmp -s "$OUT/mine.txt" "$WORK/run.out" || fail "the dump to - differs from the dump to a file"
[ "$(head -c 8 "$OUT/new.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "the new shot is not a PNG"
[ "$(head -c 2 "$OUT/new.bmp")" = BM ] || fail "the new shot is not a BMP"
leftovers=$(cd "$OUT" && ls -A | grep -vxE 'dump.txt|shot.bmp|shot.png|dangling.txt|pipe.txt|folder.png|device.txt|device.png|theirs.txt|mine.txt|new.png|new.bmp')
[ -z "$leftovers" ] || fail "files left beside the outputs: $leftovers"
finish
