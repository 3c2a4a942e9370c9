#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A lowscore file the game cannot work with stops the start-up with a message
# naming groar.dat and the fault, and status 1: no crash, no silent end, and
# the file is left exactly as it was (a missing one is not created).
set -u
source "$(dirname "$0")/lib.sh" "$@"

while IFS='|' read -r name fault; do
    dir="$WORK/run-$name"
    mkdir -p "$dir"
    cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$dir/"
    case $name in
        missing) rm "$dir/groar.dat" ;;
        short) head -c 4200 "$RUN_DIR/groar.dat" > "$dir/groar.dat" ;;
        # Record 16 (row 3, place 1) claims a name of nine bytes.
        long_name) printf '\x09' | dd of="$dir/groar.dat" bs=1 seek=256 conv=notrunc status=none ;;
        folder) rm "$dir/groar.dat"; mkdir "$dir/groar.dat" ;;
    esac
    before=$(ls -l --time-style=full-iso "$dir/groar.dat" 2>&1; [ -f "$dir/groar.dat" ] && md5sum < "$dir/groar.dat")
    printf 'tick 30\ndump -\n' | replay "$name" --dir "$dir"
    [ "$STATUS" = 1 ] || fail "$name: status $STATUS, not 1"
    grep -q "^orbitex-replay: cannot start: groar.dat: .*$fault" "$WORK/$name.err" ||
        fail "$name: the message does not name groar.dat and '$fault': $(cat "$WORK/$name.err")"
    [ "$(wc -l < "$WORK/$name.err")" = 1 ] || fail "$name: more than one line on stderr: $(cat "$WORK/$name.err")"
    [ -s "$WORK/$name.out" ] && fail "$name: went on after the failed start-up"
    after=$(ls -l --time-style=full-iso "$dir/groar.dat" 2>&1; [ -f "$dir/groar.dat" ] && md5sum < "$dir/groar.dat")
    [ "$before" = "$after" ] || fail "$name: the file changed: '$before' became '$after'"
    [ "$(ls "$dir")" = "$(printf 'groar.dat\nres')" ] || [ "$name" = missing ] || fail "$name: files appeared: $(ls "$dir")"
    [ "$name" = missing ] && [ -e "$dir/groar.dat" ] && fail "missing: groar.dat was created"
done <<'CASES'
missing|cannot read the lowscore table: No such file or directory
short|cut short: 4200 bytes, it needs 4208
long_name|record 16 (row 3, place 1) gives a name length of 9, more than 8
folder|not a regular file
CASES

# A read-only file cannot take the names the game will confirm. Root opens any
# file for writing, so the case only means something for other users.
if [ "$(id -u)" != 0 ]; then
    dir="$WORK/run-read-only"
    mkdir -p "$dir"
    cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$dir/"
    chmod 444 "$dir/groar.dat"
    printf 'tick 30\n' | replay read_only --dir "$dir"
    [ "$STATUS" = 1 ] && grep -q "cannot start: groar.dat: cannot open the lowscore table for writing: Permission denied" "$WORK/read_only.err" ||
        fail "read-only: status $STATUS: $(cat "$WORK/read_only.err")"
    cmp -s "$dir/groar.dat" "$RUN_DIR/groar.dat" || fail "read-only: the file changed"
else
    echo "skipped the read-only file: as root every file opens for writing"
fi
finish
