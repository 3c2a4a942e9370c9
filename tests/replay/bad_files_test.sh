#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every file the game reads is outside input. Each bad picture and each bad
# lowscore file below stops orbitex-replay at the start with one line on
# stderr naming the file and the fault, status 1, nothing on stdout and
# nothing written; a script it cannot use gives status 2 and names the line;
# and what nobody foresaw ends as an internal error with status 70, not an abort.
set -u
source "$(dirname "$0")/lib.sh" "$@"

# put32 FILE OFFSET VALUE: a little-endian 32-bit field overwritten in place.
put32() {
    local v=$(( $3 & 0xFFFFFFFF ))
    printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $((v >> 8 & 255)) $((v >> 16 & 255)) $((v >> 24 & 255)))" |
        dd of="$1" bs=1 seek="$2" conv=notrunc status=none
}

# The state of a folder: every entry with its type, size and checksum.
snapshot() {
    (cd "$1" && find . -printf '%p %y %s\n' | sort && find . -type f -exec md5sum {} + | sort -k2)
}

# Pictures: name|file under res/|the fault the message must give.
while IFS='|' read -r name file fault; do
    dir="$WORK/run-$name"
    mkdir -p "$dir"
    cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$dir/"
    f="$dir/res/$file"
    case $name in
        missing) rm "$f" ;;
        folder) rm "$f"; mkdir "$f" ;;
        bytes0) : > "$f" ;;
        bytes10) head -c 10 "$RUN_DIR/res/$file" > "$f" ;;
        bytes100) head -c 100 "$RUN_DIR/res/$file" > "$f" ;;
        header) put32 "$f" 14 12 ;;
        width) put32 "$f" 18 0x7FFFFFFF ;;
        height) put32 "$f" 22 -2147483648 ;;
        bits) put32 "$f" 28 0x00010007 ;;
        offset) put32 "$f" 10 0xFFFFFF00 ;;
        offset_inside) put32 "$f" 10 2 ;;
        one_pixel) convert -size 1x1 xc:red "BMP3:$f" ;;
        sixty_four) convert -size 64x100 xc:red "BMP3:$f" ;;
        other_sheet) cp "$RUN_DIR/res/felder/bewert.bmp" "$f" ;;
        png) convert "$RUN_DIR/res/$file" "PNG:$f" ;;
        pipe) rm "$f"; mkfifo "$f" ;;
        endless) rm "$f"; ln -s /dev/zero "$f" ;;
        huge) truncate -s 5000000 "$f" ;;
    esac
    before=$(snapshot "$dir")
    printf 'tick 30\ndump -\n' | replay "$name" --dir "$dir"
    [ "$STATUS" = 1 ] || fail "$name: status $STATUS, not 1: $(cat "$WORK/$name.err")"
    [ "$(cat "$WORK/$name.err")" = "orbitex-replay: cannot start: res/$file: $fault" ] ||
        fail "$name: stderr is not the one line naming res/$file and '$fault': $(cat "$WORK/$name.err")"
    [ -s "$WORK/$name.out" ] && fail "$name: went on after the failed start-up"
    [ "$(snapshot "$dir")" = "$before" ] || fail "$name: the folder changed"
done <<'CASES'
missing|felder/bewert.bmp|No such file or directory
folder|felder/bewert.bmp|not a regular file
bytes0|layouts/knoepfe2.bmp|not a BMP file
bytes10|schriftz/font1.bmp|not a BMP file
bytes100|hgs/hg3.bmp|BMP file is truncated
header|felder/feld4x8.bmp|unsupported or damaged BMP header
width|felder/feld5x12.bmp|bad BMP size 2147483647 x 152
height|felder/feld7x20.bmp|bad BMP size 363 x -2147483648
bits|felder/feld8x24.bmp|unsupported BMP format (7 bits per pixel; 24 or 32 expected)
offset|felder/alle3D2.bmp|BMP file is truncated
offset_inside|schriftz/font5.bmp|damaged BMP header: the pixels would start at byte 2, inside the headers
one_pixel|layouts/knoepfe2.bmp|wrong size: 1 x 1 pixels, the game needs 64 x 1152
sixty_four|layouts/knoepfe2.bmp|wrong size: 64 x 100 pixels, the game needs 64 x 1152
other_sheet|schriftz/font3.bmp|wrong size: 60 x 40 pixels, the game needs 300 x 240
png|layouts/layout2.bmp|not a BMP file
pipe|schriftz/font2gruen.bmp|not a regular file
endless|schriftz/font1dgruen.bmp|not a regular file
huge|hgs/hg3.bmp|too large: 5000000 bytes, the game reads at most 4033536
CASES

# Lowscore files beyond those of lowscore_file_test.sh: name|the fault.
while IFS='|' read -r name fault; do
    dir="$WORK/run-ls-$name"
    mkdir -p "$dir"
    cp -r "$RUN_DIR/res" "$dir/"
    case $name in
        empty) : > "$dir/groar.dat" ;;
        pipe) mkfifo "$dir/groar.dat" ;;
        endless) ln -s /dev/zero "$dir/groar.dat" ;;
        last_record) cp "$RUN_DIR/groar.dat" "$dir/"; printf '\xff' | dd of="$dir/groar.dat" bs=1 seek=4192 conv=notrunc status=none ;;
    esac
    before=$(snapshot "$dir")
    printf 'tick 30\ndump -\n' | replay "ls-$name" --dir "$dir"
    [ "$STATUS" = 1 ] || fail "lowscore $name: status $STATUS, not 1: $(cat "$WORK/ls-$name.err")"
    [ "$(cat "$WORK/ls-$name.err")" = "orbitex-replay: cannot start: groar.dat: $fault" ] ||
        fail "lowscore $name: stderr is not the one line naming groar.dat and '$fault': $(cat "$WORK/ls-$name.err")"
    [ -s "$WORK/ls-$name.out" ] && fail "lowscore $name: went on after the failed start-up"
    [ "$(snapshot "$dir")" = "$before" ] || fail "lowscore $name: the folder changed"
done <<'CASES'
empty|the lowscore table is cut short: 0 bytes, it needs 4208
pipe|cannot read the lowscore table: not a regular file
endless|cannot read the lowscore table: not a regular file
last_record|record 262 (row 33, place 7) gives a name length of 255, more than 8
CASES

# Scripts of random bytes: refused before anything runs, the line named.
for seed in 1 2 3 4 5 6 7 8; do
    awk -v seed="$seed" 'BEGIN { srand(seed); for (i = 0; i < 2000; i++) printf "%c", int(rand() * 256) }' |
        replay "noise$seed" --dir "$RUN_DIR"
    [ "$STATUS" = 2 ] || fail "random script $seed: status $STATUS, not 2: $(cat "$WORK/noise$seed.err")"
    grep -Eq "^orbitex-replay: .*: line [0-9]+: " "$WORK/noise$seed.err" ||
        fail "random script $seed: the message names no line: $(cat "$WORK/noise$seed.err")"
    [ -s "$WORK/noise$seed.out" ] && fail "random script $seed: ran"
done
# A folder given as the script is no empty script: only a regular file is one.
mkdir "$WORK/script-folder"
"$REPLAY" --dir "$RUN_DIR" "$WORK/script-folder" > "$WORK/folder.out" 2> "$WORK/folder.err"
status=$?
[ "$status" = 2 ] && grep -qx "orbitex-replay: cannot read $WORK/script-folder: not a regular file" "$WORK/folder.err" ||
    fail "a folder as the script: status $status: $(cat "$WORK/folder.err")"

# Started in a folder that was removed, the tool cannot name its output files:
# an internal error with status 70, never an abort.
gone="$WORK/gone"
mkdir "$gone"
printf 'tick 1\ndump out.txt\n' > "$WORK/gone.txt"
(cd "$gone" && rmdir "$gone" && exec "$REPLAY" --dir "$RUN_DIR" "$WORK/gone.txt") > "$WORK/gone.out" 2> "$WORK/gone.err"
status=$?
[ "$status" = 70 ] && grep -q "^orbitex-replay: internal error: " "$WORK/gone.err" ||
    fail "a removed working folder: status $status: $(cat "$WORK/gone.err")"
finish
