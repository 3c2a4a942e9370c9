#!/usr/bin/env bash
# orbitex's command line: --help and --version answer and exit 0 without
# opening a window; anything else gets the usage on stderr and status 2.
set -u
BUILD=${1:?build dir}
ORBITEX="$BUILD/orbitex"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
export -n DISPLAY  # nothing here may need a display
unset DISPLAY

out=$("$ORBITEX" --help 2>/dev/null); status=$?
[ "$status" = 0 ] && grep -q "^usage: orbitex" <<< "$out" || fail "--help: status $status, stdout '$out'"
out=$("$ORBITEX" --version 2>/dev/null); status=$?
[ "$status" = 0 ] && grep -Eq "^orbitex [0-9]+\.[0-9]+\.[0-9]+$" <<< "$out" || fail "--version: status $status, stdout '$out'"

while read -r args; do
    # shellcheck disable=SC2086
    err=$("$ORBITEX" $args 2>&1 >/dev/null); status=$?
    [ "$status" = 2 ] || fail "orbitex $args: status $status, not 2"
    grep -q "usage: orbitex" <<< "$err" || fail "orbitex $args: no usage on stderr"
done <<'CASES'
--fullscreen
--windowed extra
-w
--clock
--clock 86400000
--clock -1
--clock 12ms
--clock 0x10
--help --bogus
CASES

[ "$failures" = 0 ] || exit 1
echo "command line test passed"
