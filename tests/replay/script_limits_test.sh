#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# orbitex-replay reads only a regular file as its script, within a size cap,
# and lines within a length cap: /dev/zero, a pipe, a file over the cap and a
# line of 2 MB each end with one clear line and status 2, under a memory limit
# and a time limit that a reader without bounds runs into (the time and peak
# memory each took are printed). A bad line's control bytes, escape sequences and bytes that are not
# UTF-8 reach the terminal escaped, never raw.
set -u
source "$(dirname "$0")/lib.sh" "$@"

# The memory limit: 200 MB of address space, or, for the sanitizer builds,
# which reserve terabytes of it for their shadow memory, 200 MB resident.
# The limit is set by prlimit rather than by a shell's ulimit: a shell started
# in a locale this machine has not generated would say so on the stderr read here.
if ldd "$REPLAY" | grep -q libasan; then
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}hard_rss_limit_mb=200"
    LIMIT=()
elif ldd "$REPLAY" | grep -q libtsan; then
    export TSAN_OPTIONS="${TSAN_OPTIONS:+$TSAN_OPTIONS:}hard_rss_limit_mb=200"
    LIMIT=()
else
    LIMIT=(prlimit --as=$((200000 * 1024)))
fi

# limited NAME SCRIPT: the tool on SCRIPT within the memory limit and 5
# seconds at most (a reader without bounds runs into either); sets STATUS and
# leaves $WORK/NAME.err and the peak memory in kB, PEAK_KB.
limited() {
    local name=$1 script=$2
    /usr/bin/time -f '%M' -o "$WORK/$name.time" \
        timeout -k 1 5 "${LIMIT[@]}" "$REPLAY" --dir "$RUN_DIR" "$script" \
        > "$WORK/$name.out" 2> "$WORK/$name.err"
    STATUS=$?
    PEAK_KB=$(tail -n 1 "$WORK/$name.time")
}

mkfifo "$WORK/pipe"
# A writer that never stops, were the pipe ever opened and read.
yes 'tick 1' > "$WORK/pipe" 2> /dev/null &
writer=$!
head -c $((2 * 1024 * 1024)) /dev/zero | tr '\0' 'x' > "$WORK/long-line.txt"
printf 'tick 1\n' > "$WORK/too-large.txt"
truncate -s $((64 * 1024 * 1024 + 1)) "$WORK/too-large.txt"

while IFS='|' read -r name script message; do
    start=$(date +%s%N)
    limited "$name" "$script"
    took=$(( ($(date +%s%N) - start) / 1000000 ))
    [ "$STATUS" = 2 ] || fail "$name: status $STATUS, not 2: $(head -c 300 "$WORK/$name.err")"
    [ "$(cat "$WORK/$name.err")" = "orbitex-replay: $message" ] ||
        fail "$name: the message is not '$message': $(head -c 300 "$WORK/$name.err")"
    echo "$name: status $STATUS after $took ms, peak $PEAK_KB kB"
done <<CASES
zero|/dev/zero|cannot read /dev/zero: not a regular file
pipe|$WORK/pipe|cannot read $WORK/pipe: not a regular file
too_large|$WORK/too-large.txt|cannot read $WORK/too-large.txt: too large: 67108865 bytes, the game reads at most 67108864
long_line|$WORK/long-line.txt|$WORK/long-line.txt: line 1: longer than 4096 bytes
CASES
kill "$writer" 2>/dev/null
wait "$writer" 2>/dev/null

# A bad line with an escape sequence that would clear the screen and set the
# terminal's title, a bell, DEL, a lone byte of Latin-1 and a cut UTF-8
# sequence; "ü" is well-formed UTF-8 and stays.
printf 'tick 1\n\033[2J\033]0;owned\007x\177\xe4\xc3 ü\n' > "$WORK/escapes.txt"
"$REPLAY" --dir "$RUN_DIR" "$WORK/escapes.txt" > "$WORK/escapes.out" 2> "$WORK/escapes.err"
STATUS=$?
[ "$STATUS" = 2 ] || fail "escapes: status $STATUS, not 2"
expected="orbitex-replay: $WORK/escapes.txt: line 2: unknown command '\\x1B[2J\\x1B]0;owned\\x07x\\x7F\\xE4\\xC3'"
[ "$(cat "$WORK/escapes.err")" = "$expected" ] || fail "escapes: the message is not '$expected': $(od -c "$WORK/escapes.err")"
LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' "$WORK/escapes.err" && fail "escapes: a control byte reached stderr"
# An expect line that does not hold is printed escaped too, UTF-8 kept.
printf 'tick 1\nexpect page \033[31m ü\n' > "$WORK/expect.txt"
"$REPLAY" --dir "$RUN_DIR" "$WORK/expect.txt" > /dev/null 2> "$WORK/expect.err"
STATUS=$?
[ "$STATUS" = 1 ] && grep -qF 'expected "page \x1B[31m ü"' "$WORK/expect.err" ||
    fail "expect: status $STATUS: $(od -c "$WORK/expect.err" | head)"
# A line exactly at the cap is still read (and refused only for what it says).
{ printf 'expect page '; head -c $((4096 - 12)) /dev/zero | tr '\0' '1'; printf '\n'; } > "$WORK/at-cap.txt"
"$REPLAY" --dir "$RUN_DIR" "$WORK/at-cap.txt" > /dev/null 2> "$WORK/at-cap.err"
STATUS=$?
[ "$STATUS" = 1 ] && grep -q '^orbitex-replay: line 1: expected "page 111' "$WORK/at-cap.err" ||
    fail "a line of 4096 bytes: status $STATUS: $(head -c 200 "$WORK/at-cap.err")"
finish
