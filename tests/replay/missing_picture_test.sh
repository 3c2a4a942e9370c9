#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A picture that is missing or not a readable BMP stops the start-up with a
# message naming the file and the reason, and status 1: no crash, no silent end.
set -u
source "$(dirname "$0")/lib.sh" "$@"

for c in $BROKEN_CASES; do
    IFS='|' read -r dir file reason <<< "$(broken_run "$c")"
    printf 'tick 30\ndump -\n' | replay "$c" --dir "$dir"
    [ "$STATUS" = 1 ] || fail "$c: status $STATUS, not 1"
    grep -q "cannot start: $file: .*$reason" "$WORK/$c.err" || fail "$c: message does not name $file and '$reason': $(cat "$WORK/$c.err")"
    [ -s "$WORK/$c.out" ] && fail "$c: went on after the failed start-up"
done
finish
