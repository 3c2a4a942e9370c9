#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Without a display (no DISPLAY, no WAYLAND_DISPLAY, no SDL_VIDEODRIVER; empty
# counts as unset) orbitex says so in one line on stderr and ends with status
# 1 at once, instead of running where nobody sees it; it makes no lowscore
# file on the way. `timeout` only keeps a broken build from hanging the run.
set -u
BUILD=${1:?build dir}
ORBITEX="$BUILD/orbitex"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/orbitex-nodisplay.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
mkdir -p "$WORK/home" "$WORK/elsewhere"

while IFS='|' read -r display wayland args; do
    env=(-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME="$WORK/home" XDG_DATA_HOME="$WORK/xdg")
    [ "$display" = unset ] || env+=(DISPLAY="$display")
    [ "$wayland" = unset ] || env+=(WAYLAND_DISPLAY="$wayland")
    # shellcheck disable=SC2086
    (cd "$WORK/elsewhere" && env "${env[@]}" timeout 60 "$ORBITEX" $args > "$WORK/out" 2> "$WORK/err")
    status=$?
    case=" DISPLAY=$display WAYLAND_DISPLAY=$wayland orbitex $args"
    [ "$status" = 124 ] && { fail "$case: still running after 60 s"; continue; }
    [ "$status" = 1 ] || fail "$case: status $status, not 1"
    [ "$(wc -l < "$WORK/err")" = 1 ] || fail "$case: not one line on stderr: $(cat "$WORK/err")"
    grep -qx 'orbitex: no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set' "$WORK/err" ||
        fail "$case: stderr says '$(cat "$WORK/err")'"
    [ -s "$WORK/out" ] && fail "$case: wrote to stdout: $(cat "$WORK/out")"
done <<'CASES'
unset|unset|
unset|unset|--windowed
unset|unset|--windowed --clock 45296789
||--windowed
|unset|
unset||--record record.txt
CASES

[ -e "$WORK/xdg" ] && fail "a lowscore folder was made: $(find "$WORK/xdg")"
made=$(find "$WORK/home" "$WORK/elsewhere" -mindepth 1)
[ -n "$made" ] && fail "files were made: $made"
[ "$failures" = 0 ] || exit 1
echo "no display test passed"
