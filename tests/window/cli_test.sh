#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# orbitex's command line: --help (or -h) and --version (with the copyright
# and the licence) answer and exit 0 without opening a window; --help names
# every flag the parser knows; values come after '=' or in the next argument,
# and `--` ends the options; anything else gets one line saying what is wrong
# and where to read more on stderr, and status 2. Started in a folder without the
# game's pictures, with none installed, it says where it looked and how to
# start it, before it tries to open a window. All of it in the language the
# environment or --lang chooses: English here, unless a case says otherwise.
set -u
BUILD=${1:?build dir}
SOURCE=${2:?source dir}
ORBITEX="$BUILD/orbitex"
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
export -n DISPLAY  # nothing here may need a display
unset LANGUAGE LC_MESSAGES LANG
export LC_ALL=C
unset DISPLAY

out=$("$ORBITEX" --help 2>/dev/null); status=$?
[ "$status" = 0 ] && grep -q "^usage: orbitex" <<< "$out" || fail "--help: status $status, stdout '$out'"
short=$("$ORBITEX" -h 2>/dev/null); status=$?
[ "$status" = 0 ] && [ "$short" = "$out" ] || fail "-h: status $status, not the same text as --help"
# Every flag the parser compares an argument with, as a word of the help
# (KeysTest's list is tied to the usage the same way, with the arguments each takes).
flags=$(grep -o '{"[a-z]*", [a-z_]*argument' "$SOURCE/src/platform/GameArguments.cpp" | sed 's/{"\([a-z]*\)".*/--\1/')
flags="$flags -$(sed -n 's/.*kShortOptions = "-:\([a-z]*\)";.*/\1/p' "$SOURCE/src/platform/GameArguments.cpp")"
[ "$(wc -w <<< "$flags")" -ge 8 ] || fail "found only these flags in the parser: $flags"
for flag in $flags; do
    grep -Eq -- "(^|[ [|])$flag([] ,|]|$)" <<< "$out" || fail "--help does not name $flag"
done

out=$("$ORBITEX" --version 2>/dev/null); status=$?
year=$(dpkg-parsechangelog -l "$SOURCE/debian/changelog" -S Date | awk '{print $4}')
[ "$status" = 0 ] && grep -Eq "^orbitex [0-9]+\.[0-9]+\.[0-9]+$" <<< "$(head -n1 <<< "$out")" &&
    grep -qx "Copyright (C) $year Orbitex developers" <<< "$out" &&
    grep -qx "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>." <<< "$out" &&
    grep -qx "There is NO WARRANTY, to the extent permitted by law." <<< "$out" ||
    fail "--version: status $status, stdout '$out'"

while read -r args; do
    # shellcheck disable=SC2086
    err=$("$ORBITEX" $args 2>&1 >/dev/null); status=$?
    [ "$status" = 2 ] || fail "orbitex $args: status $status, not 2"
    [ "$(wc -l <<< "$err")" = 2 ] && grep -q "^orbitex: ." <<< "$(head -n1 <<< "$err")" &&
        [ "$(tail -n1 <<< "$err")" = "Try 'orbitex --help' for more information." ] ||
        fail "orbitex $args: not one line and the hint on stderr: '$err'"
done <<'CASES'
--fullscreen
--windowed extra
-w
--clock
--clock 86400000
--clock -1
--clock 12ms
--clock 0x10
--clock=
--help --bogus
--lang
--lang xx
--lang=xx
--lang ../de
--windowed --lang
--windowed=1
--re gpu
-- --windowed
CASES
# The same options as GNU programs take them: with '=', abbreviated, and `--` at the end.
for args in "--renderer=gpu --lang=en --help" "--rend gpu --la en --help" "--clock=5 --help --" "--help -- "; do
    # shellcheck disable=SC2086
    out=$("$ORBITEX" $args 2>&1); status=$?
    [ "$status" = 0 ] && grep -q "^usage: orbitex" <<< "$out" || fail "orbitex $args: status $status: $out"
done
err=$("$ORBITEX" --lang xx 2>&1 >/dev/null)
grep -q "^orbitex: --lang: no catalogue for the language 'xx'; de and en are always there$" <<< "$err" ||
    fail "--lang xx says: $err"

# German: from a German locale, whether generated here or not, and from --lang
# over an English one; the terminal gets UTF-8.
for env in "LC_ALL=de_DE.UTF-8" "LC_ALL=de_AT" "LC_ALL=C LANG=de_DE.UTF-8 --lang de" "LC_ALL=en_GB.UTF-8 LANGUAGE=de"; do
    args=()
    case $env in *--lang*) args=(--lang de); env=${env% --lang de} ;; esac
    # shellcheck disable=SC2086
    out=$(env $env "$ORBITEX" "${args[@]}" --help 2>&1); status=$?
    [ "$status" = 0 ] && grep -q "^Aufruf: orbitex" <<< "$out" && grep -q "Schließen des Fensters" <<< "$out" ||
        fail "$env ${args[*]} --help: status $status: $out"
    # shellcheck disable=SC2086
    err=$(env $env "$ORBITEX" "${args[@]}" --clock 12ms 2>&1 >/dev/null)
    grep -q "^orbitex: --clock nimmt Millisekunden nach Mitternacht, 0 bis 86399999, nicht '12ms'$" <<< "$err" &&
        grep -qx "Mehr dazu mit 'orbitex --help'." <<< "$err" || fail "$env ${args[*]} --clock 12ms says: $err"
done

# No pictures here and none installed: where it looked, how to start it, and
# status 1, before any window. DISPLAY names a server that does not exist, so
# a start that tried to open the window would say that instead.
WORK=$(mktemp -d "${TMPDIR:-/tmp}/orbitex-cli.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
mkdir "$WORK/empty" "$WORK/table"
: > "$WORK/table/groar.dat"
RUN=$(cd "$BUILD/run" && pwd -P)
PROGRAM=$(cd "$BUILD" && pwd -P)/orbitex
for folder in empty table; do
    here=$(cd "$WORK/$folder" && pwd -P)
    (cd "$here" && DISPLAY=:999 timeout 60 "$ORBITEX" --windowed > "$WORK/out" 2> "$WORK/err"); status=$?
    [ "$status" = 1 ] || fail "no data in $folder: status $status, not 1"
    [ -s "$WORK/out" ] && fail "no data in $folder: wrote to stdout: $(cat "$WORK/out")"
    case $folder in
        empty) holds="holds neither." ;;
        table) holds="holds groar.dat but no res/." ;;
    esac
    expected="orbitex: cannot start: it finds no game data.
  It looks in the folder it is started in for res/ and groar.dat: $here $holds
  It looks for an installed game's data in /DATA: not there.
Start it in its build's run folder:
  cd $RUN && $PROGRAM"
    # The data folder beside the program follows the install layout the build was configured with.
    said=$(sed -E "s|(installed game's data in )/[^:]*(: not there\.)|\1/DATA\2|" "$WORK/err")
    [ "$said" = "$expected" ] || fail "no data in $folder: stderr says
$(cat "$WORK/err")
instead of
$expected"
    echo "--- without data in $folder, as the player sees it:"; cat "$WORK/err"
done
[ "$(ls -A "$WORK/empty")" = "" ] || fail "files made in the empty folder: $(ls -A "$WORK/empty")"
# The help, started there, says the same.
out=$(cd "$WORK/empty" && "$ORBITEX" --help 2>/dev/null)
grep -qx "Started here, it would not start: it finds no game data." <<< "$out" ||
    fail "--help started without data does not say so: $(tail -n 6 <<< "$out")"

[ "$failures" = 0 ] || exit 1
echo "command line test passed"
