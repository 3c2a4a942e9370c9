#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# orbitex-replay: the script language, its errors, the dump and the shots.
set -u
source "$(dirname "$0")/lib.sh" "$@"

# --- Mistakes in a script stop the run before anything happens: status 2, the line named.
while IFS='|' read -r script line; do
    printf "$script" | replay bad --dir "$RUN_DIR"
    [ "$STATUS" = 2 ] || fail "script '$script': status $STATUS, not 2"
    grep -q "line $line" "$WORK/bad.err" || fail "script '$script': the message does not name line $line: $(cat "$WORK/bad.err")"
    [ -s "$WORK/bad.out" ] && fail "script '$script': ran although a line was bad"
done <<'CASES'
tick 11\ndump -\njump 3|3
dump -\ntick x|2
tick -1|1
tick 1.5|1
tick 99999999999|1
tick|1
tick 1 2|1
move 800 10|1
move 10 600|1
move -1 0|1
move 10|1
# comment\n\ndown middle-ish|3
down left shift|1
up|1
click now|1
shot|1
shot frame.gif|1
dump|1
TICK 1|1
clock|1
clock 86400000|1
clock noon|1
expect|1
expect mode|1
tick\v3\fnow|1
key|1
tick 1\nkey tabulator|2
key escape meta|1
key escape shift shift|1
type K1M|1
type|1
key q ctrl ctrl|1
key f1 alt alt|1
key Escape|1
lang|1
lang de en|1
lang ../de|1
lang EN|1
CASES
# Any white space is a blank: a line of form feeds and vertical tabs is empty.
printf 'tick\f2\n\v\f\n \t\r\ndump -\n' | replay blanks --dir "$RUN_DIR"
[ "$STATUS" = 0 ] && grep -qx "tick 2" "$WORK/blanks.out" || fail "blank lines of any white space: status $STATUS: $(cat "$WORK/blanks.err")"

# --- Mistakes on the command line: status 2.
echo "tick 1" > "$WORK/one.txt"
for args in "" "--clock" "--clock 86400000 $WORK/one.txt" "--clock -5 $WORK/one.txt" "--clock 1e3 $WORK/one.txt" \
            "--frobnicate $WORK/one.txt" "$WORK/one.txt $WORK/one.txt" "--dir" "$WORK/no-such-script.txt" \
            "--lang" "--lang xx $WORK/one.txt"; do
    # shellcheck disable=SC2086
    "$REPLAY" $args > /dev/null 2>&1
    status=$?
    [ "$status" = 2 ] || fail "orbitex-replay $args: status $status, not 2"
done

# --- The dump: every key, in order, after the first board is built.
replay dump --dir "$RUN_DIR" <<'SCRIPT'
tick 11   # tick 10 builds the board
move 123 456
dump -
SCRIPT
[ "$STATUS" = 0 ] || fail "dump run: status $STATUS: $(cat "$WORK/dump.err")"
keys=$(awk '{print $1}' "$WORK/dump.out" | uniq | tr '\n' ' ')
expected="tick page mode repeat_limit sound_on sound_volume quit_requested dialog_open coach_on coached coach_question mouse code_size attempt_count board_repeat_limit current_attempt game_running game_over game_won selected_colour focus scroll_speed secret_code attempt name_entry lowscore_rank lowscore object text "
[ "$keys" = "$expected" ] || fail "dump keys: '$keys'"
grep -qx "tick 11" "$WORK/dump.out" || fail "tick count"
grep -qx "mouse 123 456" "$WORK/dump.out" || fail "mouse position"
grep -qx "sound_on 1" "$WORK/dump.out" || fail "sound_on"
grep -qx "sound_volume 50000" "$WORK/dump.out" || fail "sound_volume"
code_size=$(awk '$1 == "code_size" {print $2}' "$WORK/dump.out")
attempts=$(awk '$1 == "attempt_count" {print $2}' "$WORK/dump.out")
[ "$(grep -c '^attempt ' "$WORK/dump.out")" = "$attempts" ] || fail "one attempt line per attempt"
[ "$(awk '$1 == "secret_code" {print NF - 1}' "$WORK/dump.out")" = "$code_size" ] || fail "secret_code has code_size colours"
# The lowscore table: every place of all 33 rows, names between bars.
[ "$(grep -c '^lowscore ' "$WORK/dump.out")" = 231 ] || fail "one lowscore line for each of the 231 entries"
grep -Eq '^lowscore 33 7 \|[^|]*\| -?[0-9]+$' "$WORK/dump.out" || fail "lowscore line format"
grep -qx 'name_entry ||' "$WORK/dump.out" && grep -qx 'lowscore_rank 0' "$WORK/dump.out" || fail "name_entry and lowscore_rank"
grep -Eq '^object [0-9]+ kind [0-9]+ image -?[0-9]+ piece -?[0-9]+ state -?[0-9]+ slice -?[0-9]+ x -?[0-9]+ y -?[0-9]+ depth -?[0-9]+$' "$WORK/dump.out" || fail "object line format"
grep -Eq '^text -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ \|.*\|$' "$WORK/dump.out" || fail "text line format"
# Texts arrive in code page 1252 and leave as UTF-8.
iconv -f UTF-8 -t UTF-8 "$WORK/dump.out" > /dev/null || fail "the dump is not valid UTF-8"
grep -q "DRÜCKEN" "$WORK/dump.out" || fail "the start hint with its Ü is not in the dump"

# Before tick 10 there is no board: no board keys, no objects, no text.
printf 'tick 5\ndump -\n' | replay early --dir "$RUN_DIR"
[ "$(awk '{print $1}' "$WORK/early.out" | tr '\n' ' ')" = "tick page mode repeat_limit sound_on sound_volume quit_requested dialog_open coach_on coached coach_question mouse " ] ||
    fail "dump before the board: $(tr '\n' ' ' < "$WORK/early.out")"

# --- Same script, same output, to the byte; dump to a file equals dump to stdout.
cat > "$WORK/play.txt" <<'SCRIPT'
tick 11
move 241 43      # START
down left
tick 1
up left
click
move 255 485     # the first colour
down left
tick 1
move 183 250     # over the first cell of the first attempt
tick 1
SCRIPT
for n in 1 2; do
    { cat "$WORK/play.txt"; echo "dump $WORK/play$n.dump"; echo "shot $WORK/play$n.png"; echo "dump -"; } | replay play$n --dir "$RUN_DIR"
    [ "$STATUS" = 0 ] || fail "play run $n: status $STATUS"
done
cmp -s "$WORK/play1.dump" "$WORK/play2.dump" || fail "two runs of one script dump differently"
cmp -s "$WORK/play1.png" "$WORK/play2.png" || fail "two runs of one script shoot differently"
cmp -s "$WORK/play1.dump" "$WORK/play1.out" || fail "dump to a file differs from dump to stdout"
# Waves are those of the last tick only: placing a colour sounds maser3, once.
[ "$(grep -c '^wave ' "$WORK/play1.dump")" = 1 ] && grep -qx "wave maser3.wav volume -2000 pan 0" "$WORK/play1.dump" ||
    fail "wave lines: $(grep '^wave' "$WORK/play1.dump" | tr '\n' ';')"
{ cat "$WORK/play.txt"; echo "tick 1"; echo "dump -"; } | replay later --dir "$RUN_DIR"
grep -q '^wave ' "$WORK/later.out" && fail "a wave of an earlier tick is still in the dump"

# --- The clock starts at 0 and advances 33 ms per tick: tick 10 seeds from 330 ms.
printf 'tick 11\ndump -\n' | replay free --dir "$RUN_DIR"
printf 'tick 11\ndump -\n' | replay frozen --dir "$RUN_DIR" --clock 330
cmp -s "$WORK/free.out" "$WORK/frozen.out" || fail "--clock 330 does not draw the board the running clock draws at tick 10"

# --- Shots: BMP and PNG of one frame agree; before any tick the screen is black.
printf 'tick 11\nshot %s\nshot %s\nshot %s\n' "$WORK/a.bmp" "$WORK/a.png" "$WORK/A.PNG" | replay shots --dir "$RUN_DIR"
[ "$STATUS" = 0 ] || fail "shots: status $STATUS: $(cat "$WORK/shots.err")"
[ "$(identify -format '%m %wx%h' "$WORK/a.png")" = "PNG 800x600" ] || fail "the PNG shot is not an 800x600 PNG"
[ "$(identify -format '%m %wx%h' "$WORK/a.bmp")" = "BMP3 800x600" ] || fail "the BMP shot is not an 800x600 BMP"
cmp -s "$WORK/a.png" "$WORK/A.PNG" || fail "upper-case .PNG is not written as PNG"
[ "$(compare -metric AE -fuzz 1% "$WORK/a.png" "$WORK/a.bmp" null: 2>&1)" = 0 ] || fail "BMP and PNG shots of one frame differ"
[ "$(convert "$WORK/a.png" -format '%[fx:maxima]' info:)" != 0 ] || fail "the frame after tick 10 is black"
printf 'shot %s\ntick 3\nshot %s\n' "$WORK/none.png" "$WORK/three.png" | replay black --dir "$RUN_DIR"
for f in none three; do
    [ "$(convert "$WORK/$f.png" -format '%wx%h %[fx:maxima]' info:)" = "800x600 0" ] || fail "shot $f is not a black 800x600 frame"
done

# --- clock freezes the time of day from then on, as --clock does from the start.
printf 'clock 330\ntick 11\ndump -\n' | replay clocked --dir "$RUN_DIR"
cmp -s "$WORK/clocked.out" "$WORK/frozen.out" || fail "clock 330 does not draw the board --clock 330 draws"
printf 'tick 3\nclock 86399999\ntick 8\ndump -\n' | replay late --dir "$RUN_DIR" --clock 330
cmp -s "$WORK/late.out" "$WORK/frozen.out" && fail "a clock command does not override --clock"

# --- expect: a line the dump holds passes, taken as it stands (blanks and #
# included); one it lacks stops the run with status 1, naming the line and
# what the dump holds for that key.
replay expect_ok --dir "$RUN_DIR" <<'SCRIPT'
tick 11
expect mode 1
expect text 345 170 6 0 |START DRÜCKEN|
expect mouse 400 300
SCRIPT
[ "$STATUS" = 0 ] || fail "expect lines the dump holds: status $STATUS: $(cat "$WORK/expect_ok.err")"
replay expect_bad --dir "$RUN_DIR" <<'SCRIPT'
tick 11
expect mode 1
expect current_attempt 7
tick 5
dump -
SCRIPT
[ "$STATUS" = 1 ] || fail "a wrong expect line: status $STATUS, not 1"
grep -q "line 3" "$WORK/expect_bad.err" && grep -q "current_attempt 1" "$WORK/expect_bad.err" ||
    fail "a wrong expect line: the message does not name line 3 and the value held: $(cat "$WORK/expect_bad.err")"
[ -s "$WORK/expect_bad.out" ] && fail "the run went on after a wrong expect line"

# --- A quick press between two ticks is still seen held by one tick, as in the
# real game: START pressed and released before a tick starts the game.
printf 'tick 11\nmove 240 43\ntick 1\ndown left\nup left\ntick 1\nexpect game_running 1\ntick 1\n' | replay tap --dir "$RUN_DIR"
[ "$STATUS" = 0 ] || fail "a quick tap on START did not start the game: $(cat "$WORK/tap.err")"

# --- Keys: Esc opens the exit dialog and closes it again, Ctrl+Q opens it, F1
# shows the help page (closing the dialog); a key the game does not answer, or
# one with Alt, changes nothing.
replay keys --dir "$RUN_DIR" <<'SCRIPT'
tick 11
key escape
tick 1
expect dialog_open 1
key escape
tick 1
expect dialog_open 0
key q
key f11
key return alt
key h
tick 1
expect dialog_open 0
expect page 1
key q ctrl
tick 1
expect dialog_open 1
key f1
tick 1
expect page 2
expect dialog_open 0
key escape
key escape
tick 1
expect dialog_open 0
SCRIPT
[ "$STATUS" = 0 ] || fail "keys: status $STATUS: $(cat "$WORK/keys.err")"

# --- A shot that cannot be written: status 1, the line named.
printf 'tick 1\nshot %s\n' "$WORK/no/such/dir/x.png" | replay unwritable --dir "$RUN_DIR"
[ "$STATUS" = 1 ] && grep -q "line 2" "$WORK/unwritable.err" || fail "unwritable shot: status $STATUS, $(cat "$WORK/unwritable.err")"

# --- The language: German unless asked; lang only before the first tick; a
# language without its catalogue stops the run rather than show German.
printf 'tick 12\ndump -\n' | replay german --dir "$RUN_DIR"
grep -q '^text .*|HILFE|$' "$WORK/german.out" || fail "the replay is not German by default"
printf 'lang en\ntick 12\ndump -\n' | replay english --dir "$RUN_DIR"
grep -q '^text .*|HELP|$' "$WORK/english.out" || fail "lang en does not show English: $(cat "$WORK/english.err")"
printf 'tick 12\ndump -\n' | replay english_flag --dir "$RUN_DIR" --lang en
grep -q '^text .*|HELP|$' "$WORK/english_flag.out" || fail "--lang en does not show English: $(cat "$WORK/english_flag.err")"
printf 'tick 1\nlang en\n' | replay late --dir "$RUN_DIR"
[ "$STATUS" = 2 ] && grep -q "line 2: lang must come before the first tick" "$WORK/late.err" ||
    fail "lang after a tick: status $STATUS: $(cat "$WORK/late.err")"
printf 'lang xx\ntick 1\n' | replay unknown --dir "$RUN_DIR"
[ "$STATUS" = 1 ] && grep -q "line 1: no catalogue for the language 'xx'" "$WORK/unknown.err" ||
    fail "lang xx: status $STATUS: $(cat "$WORK/unknown.err")"

finish
