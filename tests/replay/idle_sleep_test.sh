#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every demo run both ways: ticking always, and sleeping through the ticks the
# real game sleeps through once nothing can change until the next event. The
# two runs must show the same frame and the same state dump after every tick,
# and both hold the demo's expect lines. The runs that sleep must sleep: the
# demo of a 3D game spends most of its time waiting for the player.
set -u
source "$(dirname "$0")/lib.sh" "$@"

count=0
slept_all=0
for demo in "$SOURCE"/tests/replay/demos/*.txt; do
    name=$(basename "$demo" .txt)
    for way in ticking sleeping; do
        dir="$WORK/run-$name-$way"
        mkdir -p "$dir"
        cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$RUN_DIR/locale" "$dir/"
        flag=()
        [ "$way" = sleeping ] && flag=(--sleep-when-idle)
        "$REPLAY" --dir "$dir" "${flag[@]}" --trace "$WORK/$name.$way.trace" "$demo" > "$WORK/$name.$way.out" 2> "$WORK/$name.$way.err"
        status=$?
        [ "$status" = 0 ] || fail "demo $name, $way: status $status: $(cat "$WORK/$name.$way.err")"
    done
    [ -s "$WORK/$name.ticking.trace" ] || fail "demo $name traced no tick"
    if ! cmp -s "$WORK/$name.ticking.trace" "$WORK/$name.sleeping.trace"; then
        fail "demo $name: the run that sleeps differs from the one that ticks, first at: $(diff "$WORK/$name.ticking.trace" "$WORK/$name.sleeping.trace" | sed -n 2p)"
    fi
    slept=$(sed -n 's/^orbitex-replay: \([0-9]*\) of [0-9]* ticks slept through$/\1/p' "$WORK/$name.sleeping.err")
    [ -n "$slept" ] || fail "demo $name: the sleeping run did not say how many ticks it slept through"
    echo "$name: $(wc -l < "$WORK/$name.ticking.trace") ticks, ${slept:-?} slept through"
    slept_all=$((slept_all + ${slept:-0}))
    [ "$name" = navigator_win_3d ] && [ "${slept:-0}" -lt 100 ] && fail "the 3D demo slept through only ${slept:-0} ticks"
    count=$((count + 1))
done
[ "$count" -gt 0 ] || fail "no demos found"
[ "$slept_all" -gt 0 ] || fail "no demo slept through a tick"
echo "$count demos, the same frames and dumps both ways; $slept_all ticks slept through"
finish
