#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# orbitex-selfplay on the boards with a known best strategy: against every
# code of mode 1 and mode 6 at every limit and of the classic 4 x 6 board the
# coach wins every game within the board, answers every rating with a count
# of at least 1, and plays the optimum (a gap of 0).
set -u
selfplay=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
for args in "--mode 1 --timing" "--mode 6 --timing" "--board 4,6"; do
    out=$("$selfplay" $args) || fail "orbitex-selfplay $args: exit status $?: $out"
    lines=$(grep -c ' coach ' <<< "$out")
    [ "$lines" -ge 1 ] || fail "orbitex-selfplay $args printed no games: $out"
    optimal=$(grep ' coach ' <<< "$out" | grep -c ' yes .* +0\.00% ')
    [ "$optimal" = "$lines" ] || fail "orbitex-selfplay $args: not the optimum on every line: $out"
    grep -q 'COUNTS-OF-0' <<< "$out" && fail "orbitex-selfplay $args: a count of 0: $out"
done
# An attempt the game refuses (here a first attempt two cells short) ends the
# run with a message and the position, instead of asking again forever.
err=$(timeout 60 "$selfplay" --mode 3 --limit 1 --codes 5 --first 2345 2>&1 > /dev/null)
status=$?
[ "$status" = 1 ] || fail "a refused attempt: exit status $status, not 1: $err"
grep -q 'not one the game takes' <<< "$err" || fail "a refused attempt: no message: $err"
echo "selfplay test passed"
