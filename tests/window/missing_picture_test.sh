#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real game with a broken picture: after the black start it names the file
# and the reason on stderr and ends with status 1, never crashing or closing
# silently. An empty res/, or one the player may not read, is said in one line
# before any window opens.
set -u
source "$(dirname "$0")/lib.sh" "$@"

start_xvfb
while IFS='|' read -r name file reason; do
    dir="$WORK/run-$name"
    mkdir -p "$dir"
    cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$dir/"
    case $name in
        missing) rm "$dir/res/$file" ;;
        garbage) echo "not a picture" > "$dir/res/$file" ;;
        truncated) head -c 200 "$RUN_DIR/res/$file" > "$dir/res/$file" ;;
        folder) rm "$dir/res/$file"; mkdir "$dir/res/$file" ;;
        pipe) rm "$dir/res/$file"; mkfifo "$dir/res/$file" ;;
        one_pixel) convert -size 1x1 xc:red "BMP3:$dir/res/$file" ;;
    esac
    start_game "$dir"
    wait_game 30
    [ "$GAME_STATUS" = 1 ] || fail "$name: status $GAME_STATUS, not 1"
    grep -q "^orbitex: cannot start: res/$file: .*$reason" "$WORK/game.err" ||
        fail "$name: stderr does not name res/$file and '$reason'"
    [ "$(grep -c '^orbitex' "$WORK/game.err")" = 1 ] || fail "$name: more than one line of the game's own"
done <<'CASES'
missing|schriftz/font1gruen.bmp|No such file
garbage|felder/alle3D2.bmp|not a BMP
truncated|hgs/hg3.bmp|truncated
folder|felder/bewert.bmp|not a regular file
pipe|schriftz/font5.bmp|not a regular file
one_pixel|layouts/knoepfe2.bmp|wrong size: 1 x 1 pixels, the game needs 64 x 1152
CASES

[ "$(id -u)" = 0 ] || fail "a folder the player may not read needs root to hand it to nobody"
for how in empty unreadable; do
    dir="$WORK/res-$how"
    mkdir -p "$dir/res"
    cp "$RUN_DIR/groar.dat" "$dir/"
    chmod 755 "$WORK"
    chown -R nobody:nogroup "$dir"
    [ "$how" = unreadable ] && chmod 300 "$dir/res"
    ( cd "$dir" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null exec setpriv --reuid=nobody --regid=nogroup \
        --clear-groups "$ORBITEX" --windowed ) > "$WORK/game.out" 2> "$WORK/game.err"
    status=$?
    [ "$status" = 1 ] || fail "$how res/: status $status, not 1"
    case $how in
        empty) line="orbitex: cannot start: res/: none of the game's pictures is there (the folder is empty)" ;;
        unreadable) line="orbitex: cannot start: res/: cannot read the folder of the game's pictures: Permission denied" ;;
    esac
    [ "$(grep -v '^CRITICAL:' "$WORK/game.err")" = "$line" ] || fail "$how res/: not the one line '$line': $(cat "$WORK/game.err")"
done
echo "missing picture window test passed"
