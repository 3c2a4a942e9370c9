#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The files kept for the player, headless: the replay tool counts the games it
# plays in the statistics beside its groar.dat, and `orbitex --statistics`
# prints them as a table (a header line, one tab-separated row per mode and
# limit with games; exit 0, no window); a missing file is the header alone, a
# broken one a line on stderr and status 1. A script starts from the default
# settings and keeps no game in progress unless it asks: `keep settings`,
# `settings ...`, `keep games`, and the `saved` lines a record of a resumed
# game holds.
set -u
source "$(dirname "$0")/lib.sh" "$@"
ORBITEX="$BUILD/orbitex"
export -n DISPLAY
unset DISPLAY WAYLAND_DISPLAY
export LC_ALL=C

CLOCK=1000
dir="$WORK/run"
mkdir -p "$dir"
cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$dir/"
TAB=$'\t'
HEADER="mode${TAB}limit${TAB}played${TAB}won${TAB}won_coach${TAB}lost${TAB}given_up${TAB}best${TAB}average${TAB}streak${TAB}longest"

statistics() { (cd "$dir" && "$ORBITEX" --statistics); }

# No games yet: the header alone.
out=$(statistics); status=$?
[ "$status" = 0 ] && [ "$out" = "$HEADER" ] || fail "no statistics yet: status $status, '$out'"

# The secret code of a board of mode MODE started at the clock, as the keys
# that place it (palette entry = colour - 1).
code_keys() {
    printf 'clock %s\n%s\ntick 12\nkey n ctrl\ntick 2\ndump -\n' "$CLOCK" "$1" > "$WORK/code.txt"
    "$REPLAY" --dir "$WORK/run" "$WORK/code.txt" | sed -n 's/^secret_code //p' |
        tr ' ' '\n' | awk 'NF { printf "key %d\ntick 1\n", $1 - 1 }'
}
# A key line for every ball of an attempt that misses: each colour one further on.
miss_keys() { code_keys "$1" | awk '/^key/ { printf "key %d\ntick 1\n", $2 % 6 + 1; next }'; }

MODE1=$(code_keys "")
MISS1=$(miss_keys "")
# A win in 2, a win in 1, a loss (8 misses), a game given up after one attempt, a win in 1.
{
    echo "clock $CLOCK"
    echo "tick 12"
    echo "key n ctrl"; echo "tick 2"; echo "$MISS1"; echo "$MODE1"; echo "tick 2"; echo "key return"; echo "tick 2"
    echo "key n ctrl"; echo "tick 2"; echo "$MODE1"; echo "tick 2"; echo "key return"; echo "tick 2"
    echo "key n ctrl"; echo "tick 2"; for i in 1 2 3 4 5 6 7 8; do echo "$MISS1"; done; echo "tick 2"
    echo "key n ctrl"; echo "tick 2"; echo "$MISS1"; echo "key e ctrl"; echo "tick 2"
    echo "key n ctrl"; echo "tick 2"; echo "$MODE1"; echo "tick 2"; echo "key return"; echo "tick 2"
    echo "expect page 1"
} | replay games --dir "$dir"
[ "$STATUS" = 0 ] || fail "the games did not replay: $(cat "$WORK/games.err")"
[ -z "$(cat "$WORK/games.err")" ] || fail "the games said something: $(cat "$WORK/games.err")"
out=$(statistics); status=$?
want="$HEADER
1${TAB}1${TAB}5${TAB}3${TAB}0${TAB}1${TAB}1${TAB}1${TAB}1.33${TAB}1${TAB}2"
[ "$status" = 0 ] && [ "$out" = "$want" ] || fail "after five games: status $status, got
$out
wanted
$want"
[ "$(ls "$dir")" = "$(printf 'groar.dat\nres\nstatistics')" ] || fail "files beside the table: $(ls "$dir")"

# A replay keeps no settings and no game in progress unless its script asks.
printf 'tick 12\nkey 3 ctrl\ntick 2\nkey n ctrl\ntick 2\nkey 1\ntick 2\n' | replay quiet --dir "$dir"
[ "$STATUS" = 0 ] && [ "$(ls "$dir")" = "$(printf 'groar.dat\nres\nstatistics')" ] ||
    fail "a plain replay kept settings or a game: $(ls "$dir"), $(cat "$WORK/quiet.err")"

# keep settings: read and written in the folder; keep games: saved, and
# resumed by the next run that keeps games.
printf 'keep settings\nkeep games\nclock %s\ntick 12\nkey 3 ctrl\ntick 2\nkey n ctrl\ntick 2\nkey 1\ntick 1\nkey 2\ntick 2\n' \
    "$CLOCK" | replay keep --dir "$dir"
[ "$STATUS" = 0 ] || fail "keep: $(cat "$WORK/keep.err")"
grep -qx 'mode 3' "$dir/settings" || fail "the settings were not kept: $(cat "$dir/settings" 2> /dev/null)"
[ "$(stat -c %a "$dir/saved-game-1" 2> /dev/null)" = 600 ] && grep -q '^current 2 3 1 1 1 1$' "$dir/saved-game-1" ||
    fail "the game in progress was not kept: $(cat "$dir/saved-game-1" 2> /dev/null)"
printf 'keep settings\nkeep games\ntick 12\nexpect mode 3\nexpect current_attempt 1\nexpect game_running 1\ndump -\n' |
    replay resume --dir "$dir"
[ "$STATUS" = 0 ] || fail "the kept game and settings were not found: $(cat "$WORK/resume.err")"
grep -qx 'attempt 1 colours 2 3 1 1 1 1 gold 0 silver 0 bronze 0' "$WORK/resume.out" ||
    fail "the resumed game is not the kept one: $(grep '^attempt 1 ' "$WORK/resume.out")"

# A settings line over the defaults, and saved lines (as a record holds them).
saved=$(grep -v -e '^#' -e '^orbitex ' -e '^end$' "$dir/saved-game-1" | sed 's/^/saved /')
printf 'settings mode 2 sound off\ntick 12\nexpect sound_on 0\n' | replay settings --dir "$dir"
[ "$STATUS" = 0 ] || fail "a settings line: $(cat "$WORK/settings.err")"
printf '%s\ntick 12\nexpect mode 3\nexpect game_running 1\nexpect attempt 1 colours 2 3 1 1 1 1 gold 0 silver 0 bronze 0\n' \
    "$saved" | replay saved --dir "$WORK/run"
[ "$STATUS" = 0 ] || fail "saved lines: $(cat "$WORK/saved.err")"
printf 'saved mode 9\ntick 12\n' | replay badsaved --dir "$dir"
[ "$STATUS" = 2 ] && grep -q "the saved lines from line 1: " "$WORK/badsaved.err" ||
    fail "bad saved lines: status $STATUS, $(cat "$WORK/badsaved.err")"
printf 'tick 1\nkeep games\n' | replay late --dir "$dir"
[ "$STATUS" = 2 ] && grep -q "keep must come before the first tick" "$WORK/late.err" || fail "a late keep: status $STATUS"

# A broken statistics file: one line, status 1, the file as it was.
echo "orbitex statistics 1" > "$dir/statistics"
out=$(statistics 2> "$WORK/broken.err"); status=$?
[ "$status" = 1 ] && [ -z "$out" ] && [ "$(wc -l < "$WORK/broken.err")" = 1 ] &&
    grep -q "^orbitex: $dir/statistics: cut short" "$WORK/broken.err" ||
    fail "a broken file: status $status, stdout '$out', stderr '$(cat "$WORK/broken.err")'"
[ "$(cat "$dir/statistics")" = "orbitex statistics 1" ] || fail "the broken file was changed"
finish
