#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Finds the coach's opening of a large board by playing games to the end:
# every first attempt of a list is played, then the coach's suggestions,
# against the same random codes (seed 11 unless given), and the attempt with
# the fewest attempts on average is printed with its average, as a line for
# src/coach/Openings.cpp ("-": the coach's own choice did best, and the board
# needs no opening).
#
# The list: in 2D every shape of a row (runs of one colour, longest first:
# 5 cells give 7 shapes, 8 cells 22); in 3D shapes of the square built
# column by column from the column shapes aaaa, aaab, aabb, aabc, abcd (cut
# to the side), each column's colours either new or the column before's (on
# the 4 x 4 square all columns of the first column's shape).
#
# Usage: tools/optimiser/find-openings.sh BUILD_DIR MODE LIMIT [CODES] [JOBS] [SEED] [LIST]
#        (CODES: codes played per attempt, default 1000; JOBS: at once, default 4;
#        SEED: of the codes, default 11; LIST: a file of the attempts to play,
#        one a line, "-" the coach's own, instead of every shape: for playing
#        the best of a first round again on more codes, or other ones)
set -euo pipefail
build=$1 mode=$2 limit=$3 codes=${4:-1000} jobs=${5:-4} seed=${6:-11} list=${7:-}
selfplay="$build/orbitex-selfplay"
case $mode in
    2) cells=5 side=0 ;; 3) cells=6 side=0 ;; 4) cells=7 side=0 ;; 5) cells=8 side=0 ;;
    7) cells=9 side=3 ;; 8) cells=16 side=4 ;;
    *) echo "find-openings: mode $mode has a known best strategy or is not a game mode" >&2; exit 2 ;;
esac
colours=$(( side == 0 ? cells + 3 : side + 6 ))

candidates() {
    python3 - "$cells" "$side" "$colours" <<'EOF'
import sys
cells, side, colours = map(int, sys.argv[1:])
digits = "0123456789abcdef"
def partitions(n, most):
    if n == 0:
        yield []
        return
    for k in range(min(n, most), 0, -1):
        for rest in partitions(n - k, k):
            yield [k] + rest
out = set()
if side == 0:
    for p in partitions(cells, cells):
        if len(p) > colours:
            continue
        out.add("".join(digits[2 + i] * k for i, k in enumerate(p)))
else:
    shapes = [s[:side] for s in ("aaaa", "aaab", "aabb", "aabc", "abcd")]
    shapes = sorted(set(shapes))
    shape_of = [None]
    def build(d, columns, last, used):
        if d == side:
            # cell (h, d) at side * h + d
            code = "".join(columns[d2][h] for h in range(side) for d2 in range(side))
            out.add(code)
            return
        # On the 4 x 4 square every column takes the first column's shape:
        # all mixes would be thousands of openings to play out.
        for s in shapes if d == 0 or side < 4 else [shape_of[0]]:
            if d == 0:
                shape_of[0] = s
            for reuse in (False, True):
                if reuse and last is None:
                    continue
                letters = {}
                nxt = used
                column = []
                for ch in s:
                    if ch not in letters:
                        if reuse and len(letters) < len(set(last)):
                            letters[ch] = sorted(set(last))[len(letters)]
                        else:
                            if nxt >= colours:
                                break
                            letters[ch] = digits[2 + nxt]
                            nxt += 1
                    column.append(letters[ch])
                if len(column) < side:
                    continue
                build(d + 1, columns + [column], column, nxt)
    build(0, [], None, 0)
for c in sorted(out):
    print(c)
EOF
}

# The coach's own first attempt ("-") is a candidate too: an opening is kept
# only where it does better.
export selfplay mode limit codes seed
if [ -n "$list" ]; then cat "$list"; else candidates; echo -; fi | xargs -P "$jobs" -I{} sh -c \
    'first=$([ {} = - ] || echo "--first {}"); "$selfplay" --mode "$mode" --limit "$limit" --codes "$codes" --seed "$seed" $first | tail -n 1 | awk -v f={} "{ print f, \$7 }"' |
    sort -k2,2n | tee /dev/stderr | head -n 1 | awk -v m="$mode" -v l="$limit" '{ printf "mode %s limit %s opening %s average %s\n", m, l, $1, $2 }'
