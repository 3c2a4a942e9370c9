#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# groar.dat as the headless game writes it at ENTER, with other games and other
# hands on it: two replays on one run folder that both read the table at their
# start and confirm their names in either order, in one row or in two, both
# keep their entries; a write keeps the table's mode and its symbolic link; the
# start removes a stale temporary file and leaves a fresh one; a run folder
# removed and made again while the game runs is written to; a read-only folder
# with a writable table gets the table rewritten in place, said once; a
# table over 1 MiB is read and written back at its 4208 bytes; and an entry
# whose write failed is written when the game quits, or named as lost.
#
# A replay is held on the lowscore page, its name typed, by its standard
# output, a pipe the test made: there it dumps its state, which tells the test
# that it is there, and then dumps it again far more often than a pipe holds.
# The test reads the first dump and stops, so the replay waits on its output
# until the test reads on, and only then presses ENTER. (A dump to a named
# file never goes into a pipe: it would hang a replay that nobody reads.)
set -u
source "$(dirname "$0")/lib.sh" "$@"

CLOCK=45296789

# run_folder DIR: a run folder with the pictures and the starting table.
run_folder() {
    mkdir -p "$1"
    ln -s "$(cd "$RUN_DIR" && pwd)/res" "$1/res"
    cp "$RUN_DIR/groar.dat" "$1/groar.dat"
}

# code_for LIMIT: the secret code a game under repetition limit LIMIT gets
# with the frozen clock, as "c1 c2 c3 c4".
code_for() {
    local dir="$WORK/code-run"
    [ -d "$dir" ] || run_folder "$dir"
    printf '%s\n' "clock $CLOCK" "tick 12" $(limit_lines "$1") $(start_lines) "dump -" | tr '|' ' ' > "$WORK/code.txt"
    "$REPLAY" --dir "$dir" "$WORK/code.txt" | awk '$1 == "secret_code" { $1 = ""; print }'
}
# The menu entry of limit L (1 is chosen already), and START, as script lines
# with | for the blanks inside a command.
limit_lines() { [ "$1" = 1 ] || echo "move|140|$((40 + 10 * $1)) down|left click up|left tick|2"; }
start_lines() { echo "move|240|43 tick|1 down|left tick|2 up|left tick|1"; }

# Dumps after the one that tells where the replay is: some 13 KB each, far
# more than the 64 KiB a pipe holds.
FILLER=16
# hold_lines: the script lines of a hold (see above).
hold_lines() { for ((i = 0; i <= FILLER; ++i)); do echo "dump -"; done; }

# win_script LIMIT NAME [held]: START under LIMIT, the code into the first
# attempt, NAME typed on the lowscore page, (if held) a hold, then ENTER.
win_script() {
    local limit=$1 name=$2 held=${3:-} colour k=0 i
    {
        printf '%s\n' "clock $CLOCK" "tick 12" $(limit_lines "$limit") $(start_lines) | tr '|' ' '
        for colour in $(code_for "$limit"); do
            k=$((k + 1))
            printf '%s\n' "move $((208 + 48 * (colour - 1))) 485" "down left" "tick 1" "move 184 $((204 + 48 * k))" \
                "tick 1" "up left" "tick 1"
        done
        echo "tick 1"
        echo "expect page 4"
        for ((i = 0; i < ${#name}; ++i)); do
            printf '%s\n' "move $((154 + 20 * ($(printf '%d' "'${name:i:1}") - 65))) 370" "down left" "click" "up left" "tick 1"
        done
        echo "expect name_entry |$name|"
        [ -n "$held" ] && hold_lines
        printf '%s\n' "move 400 43" "down left" "tick 1" "up left" "tick 1" "expect page 1" "tick 5"
    } > "$WORK/win-$name.txt"
}

# entry FOLDER ROW NAME: the place of NAME in ROW of FOLDER's table, or 0.
entry() {
    python3 - "$1/groar.dat" "$2" "$3" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read(4208)
row, name = int(sys.argv[2]), sys.argv[3].encode()
for place in range(1, 8):
    at = ((row - 1) * 8 + place - 1) * 16
    if data[at + 1:at + 1 + data[at]] == name:
        print(place)
        break
else:
    print(0)
PY
}

# started NAME FOLDER: orbitex-replay on win-NAME.txt in FOLDER, in the
# background, its standard output the pipe out-NAME, open here for reading
# (and writing, so that opening it waits for nobody) as OUT_NAME.
started() {
    local out
    rm -f "$WORK/out-$1"
    mkfifo "$WORK/out-$1"
    exec {out}<> "$WORK/out-$1"
    eval "OUT_$1=$out; DRAIN_$1="
    "$REPLAY" --dir "$2" "$WORK/win-$1.txt" > "$WORK/out-$1" 2> "$WORK/$1.err" &
    eval "PID_$1=$!"
}
# dumps_begun NAME N: reads the output of NAME until N more dumps have begun.
dumps_begun() {
    local out line n=0
    eval "out=\$OUT_$1"
    while (( n < $2 )); do
        IFS= read -r -t 60 line <&"$out" || { fail "$CASE: $1 wrote no more dumps: $(cat "$WORK/$1.err")"; return 1; }
        [[ $line == "tick "* ]] && n=$((n + 1))
    done
    return 0
}
# reached NAME: waits until the held replay of NAME is at its hold: its first
# dump there read, and the one after it begun.
reached() { dumps_begun "$1" 2; }
# onward NAME: lets the replay of NAME go on from its hold to its next one.
onward() { dumps_begun "$1" $((FILLER + 1)); }
# release NAME: lets the replay of NAME go on to its end.
release() {
    local out
    eval "out=\$OUT_$1"
    cat <&"$out" > /dev/null &
    eval "DRAIN_$1=$!"
}
# finished NAME: waits for it; fails unless it ended with status 0.
finished() {
    ended "$1" || fail "$CASE: the replay of $1 ended with status $STATUS: $(cat "$WORK/$1.err")"
}
# ended NAME: waits for it, sets STATUS, and closes its output.
ended() {
    local pid drain out
    eval "pid=\$PID_$1; drain=\$DRAIN_$1; out=\$OUT_$1"
    wait "$pid"
    STATUS=$?
    [ -n "$drain" ] && { kill "$drain" 2>/dev/null; wait "$drain" 2>/dev/null; }
    exec {out}<&-
    rm -f "$WORK/out-$1"
    return "$STATUS"
}

# Two games on one table.
while read -r CASE limit_a limit_b first second; do
    dir="$WORK/$CASE"
    run_folder "$dir"
    win_script "$limit_a" ANNA held
    win_script "$limit_b" BERT held
    started ANNA "$dir"
    started BERT "$dir"
    # Both read the table at their start and wait on their page, name typed.
    reached ANNA
    reached BERT
    release "$first"
    finished "$first"
    release "$second"
    finished "$second"
    place_a=$(entry "$dir" "$limit_a" ANNA)
    place_b=$(entry "$dir" "$limit_b" BERT)
    [ "$place_a" != 0 ] || fail "$CASE: ANNA is not in row $limit_a of the table"
    [ "$place_b" != 0 ] || fail "$CASE: BERT is not in row $limit_b of the table"
    echo "$CASE: ANNA at place $place_a of row $limit_a, BERT at place $place_b of row $limit_b"
    [ "$(ls "$dir")" = "$(printf 'groar.dat\nres')" ] || fail "$CASE: files left: $(ls "$dir")"
done <<'CASES'
one-row-anna-first 1 1 ANNA BERT
one-row-bert-first 1 1 BERT ANNA
two-rows-anna-first 1 2 ANNA BERT
two-rows-bert-first 1 2 BERT ANNA
CASES

# The table's mode and its link survive a write.
for mode in 600 640; do
    CASE="mode $mode"
    dir="$WORK/mode-$mode"
    run_folder "$dir"
    chmod "$mode" "$dir/groar.dat"
    win_script 1 MODUS
    started MODUS "$dir"
    finished MODUS
    [ "$(entry "$dir" 1 MODUS)" = 1 ] || fail "$CASE: the entry is not in the table"
    [ "$(stat -c %a "$dir/groar.dat")" = "$mode" ] || fail "$CASE: the table's mode is $(stat -c %a "$dir/groar.dat") now"
done

CASE="a linked table"
dir="$WORK/linked"
run_folder "$dir"
# A folder of the player's own, whatever the umask: a link in a folder its
# group may write is not followed.
chmod 755 "$dir"
mkdir "$WORK/tables"
mv "$dir/groar.dat" "$WORK/tables/mine.dat"
ln -s ../tables/mine.dat "$dir/groar.dat"
win_script 1 LINK
started LINK "$dir"
finished LINK
[ -L "$dir/groar.dat" ] && [ "$(readlink "$dir/groar.dat")" = ../tables/mine.dat ] || fail "$CASE: the link is gone"
[ "$(entry "$dir" 1 LINK)" = 1 ] || fail "$CASE: the link's target does not hold the entry"
[ "$(ls "$WORK/tables")" = mine.dat ] || fail "$CASE: files left beside the target: $(ls "$WORK/tables")"

# Temporary files: one from a write killed a minute ago goes, a fresh one
# (maybe another game's write under way) stays.
CASE="temporary files"
dir="$WORK/temporaries"
run_folder "$dir"
cp "$dir/groar.dat" "$dir/groar.dat.k1ll3d"
touch -d '1 minute ago' "$dir/groar.dat.k1ll3d"
cp "$dir/groar.dat" "$dir/groar.dat.NoW123"
printf 'tick 11\n' > "$WORK/start.txt"
"$REPLAY" --dir "$dir" "$WORK/start.txt" || fail "$CASE: the start failed"
[ -e "$dir/groar.dat.k1ll3d" ] && fail "$CASE: the stale temporary file is still there"
[ -e "$dir/groar.dat.NoW123" ] || fail "$CASE: the fresh temporary file was removed"

# The run folder removed and made again while the game waits on its page.
CASE="folder made again"
dir="$WORK/again"
run_folder "$dir"
win_script 1 AGAIN held
started AGAIN "$dir"
reached AGAIN
rm -r "$dir"
run_folder "$dir"
release AGAIN
finished AGAIN
[ "$(entry "$dir" 1 AGAIN)" = 1 ] || fail "$CASE: the new folder's table does not hold the entry"

# A table over 1 MiB: read, and written back at its 4208 bytes.
CASE="a long table"
dir="$WORK/long"
run_folder "$dir"
truncate -s $((1024 * 1024 + 1)) "$dir/groar.dat"
win_script 1 LANG
started LANG "$dir"
finished LANG
[ "$(stat -c %s "$dir/groar.dat")" = 4208 ] || fail "$CASE: the table is $(stat -c %s "$dir/groar.dat") bytes long"
[ "$(entry "$dir" 1 LANG)" = 1 ] || fail "$CASE: the entry is not in the table"

# A read-only folder with a writable table, as a player (root writes anywhere).
CASE="a read-only folder"
chmod 755 "$WORK"
dir="$WORK/read-only"
run_folder "$dir"
win_script 1 FEST
chmod 644 "$WORK/win-FEST.txt"
chown -h nobody:nogroup "$dir" "$dir/groar.dat"
chmod 555 "$dir"
setpriv --reuid=nobody --regid=nogroup --clear-groups "$REPLAY" --dir "$dir" "$WORK/win-FEST.txt" \
    > "$WORK/FEST.out" 2> "$WORK/FEST.err"
status=$?
chmod 755 "$dir"
[ "$status" = 0 ] || fail "$CASE: status $status: $(cat "$WORK/FEST.err")"
[ "$(entry "$dir" 1 FEST)" = 1 ] || fail "$CASE: the entry is not in the table"
[ "$(cat "$WORK/FEST.err")" = "orbitex: groar.dat: its folder takes no new file, so it is rewritten in place; such a write is not crash-proof" ] ||
    fail "$CASE: stderr is not the one line about the write in place: $(cat "$WORK/FEST.err")"
[ "$(ls "$dir")" = "$(printf 'groar.dat\nres')" ] || fail "$CASE: files left: $(ls "$dir")"

# ENTER fails (groar.dat is a folder for the moment), then EXIT and JA end the
# game: with the table back, the entry is written then and the replay ends
# with status 0; with the folder still there, stderr names what is lost and
# the status is 1.
while read -r CASE name back; do
    dir="$WORK/quit-$name"
    run_folder "$dir"
    win_script 1 "$name" held
    # After ENTER, held until the test has put the table back (or not);
    # then EXIT, and JA.
    { hold_lines
      printf '%s\n' "move 561 43" "down left" "tick 1" "up left" "tick 1" "expect dialog_open 1" \
        "move 321 348" "down left" "tick 1" "up left" "tick 1" "expect quit_requested 1"; } >> "$WORK/win-$name.txt"
    started "$name" "$dir"
    reached "$name"
    mv "$dir/groar.dat" "$dir/groar.keep"
    mkdir "$dir/groar.dat"
    onward "$name"
    grep -q "^orbitex: groar.dat: cannot write the lowscore table: .*; the entry is kept" "$WORK/$name.err" ||
        fail "$CASE: ENTER did not fail: $(cat "$WORK/$name.err")"
    if [ "$back" = yes ]; then
        rmdir "$dir/groar.dat"
        mv "$dir/groar.keep" "$dir/groar.dat"
        release "$name"
        finished "$name"
        [ "$(entry "$dir" 1 "$name")" = 1 ] || fail "$CASE: the entry is not in the table after JA"
        [ "$(wc -l < "$WORK/$name.err")" = 1 ] || fail "$CASE: more than the failed ENTER on stderr: $(cat "$WORK/$name.err")"
    else
        release "$name"
        ended "$name"
        [ "$STATUS" = 1 ] || fail "$CASE: status $STATUS, not 1"
        tail -n 1 "$WORK/$name.err" |
            grep -qx "orbitex: groar.dat: cannot write the lowscore table: .*; lost: $name with 1 attempt in row 1" ||
            fail "$CASE: the last line does not name the entry lost: $(cat "$WORK/$name.err")"
        cmp -s "$dir/groar.keep" "$RUN_DIR/groar.dat" || fail "$CASE: the table changed"
    fi
done <<'CASES'
table-back-at-JA SPAET yes
table-gone-at-JA WEG no
CASES
finish
