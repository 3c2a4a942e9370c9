#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The regression demos: every tests/replay/demos/*.txt is replayed in a fresh
# copy of the run folder (a demo may write the lowscore file) and must hold all
# of its expect lines. A failing demo names its line and what the state held.
set -u
source "$(dirname "$0")/lib.sh" "$@"

count=0
for demo in "$SOURCE"/tests/replay/demos/*.txt; do
    name=$(basename "$demo" .txt)
    dir="$WORK/run-$name"
    mkdir -p "$dir"
    cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$RUN_DIR/locale" "$dir/"
    "$REPLAY" --dir "$dir" "$demo" > "$WORK/$name.out" 2> "$WORK/$name.err"
    status=$?
    [ "$status" = 0 ] || fail "demo $name: status $status: $(cat "$WORK/$name.err")"
    grep -q '^expect ' "$demo" || fail "demo $name checks nothing: it has no expect line"
    count=$((count + 1))
done
[ "$count" -gt 0 ] || fail "no demos found"
echo "$count demos"
finish
