# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the replay tests. Usage: source lib.sh BUILD_DIR SOURCE_DIR
BUILD=${1:?build dir}
SOURCE=${2:?source dir}
REPLAY="$BUILD/orbitex-replay"
RUN_DIR="$BUILD/run"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/orbitex-replay.XXXXXX")
FAILURES=0
shopt -s lastpipe  # `... | replay` sets STATUS in this shell
trap 'if [ "$FAILURES" = 0 ]; then rm -rf "$WORK"; else echo "work files kept in $WORK"; fi' EXIT

fail() {
    echo "FAIL: $*" >&2
    FAILURES=$((FAILURES + 1))
}

# replay NAME ARGS... < SCRIPT: runs the tool on the script from standard input;
# sets STATUS, and leaves $WORK/NAME.{txt,out,err}.
replay() {
    local name=$1; shift
    cat > "$WORK/$name.txt"
    "$REPLAY" "$@" "$WORK/$name.txt" > "$WORK/$name.out" 2> "$WORK/$name.err"
    STATUS=$?
}

finish() {
    if [ "$FAILURES" != 0 ]; then
        echo "$FAILURES failure(s)" >&2
        exit 1
    fi
    echo "passed"
}

# broken_run CASE: a copy of the run folder with one picture broken; prints the
# folder, the file and the reason the message must give, separated by '|'.
broken_run() {
    local dir="$WORK/run-$1"
    rm -rf "$dir"
    mkdir -p "$dir"
    cp -r "$RUN_DIR/res" "$RUN_DIR/groar.dat" "$dir/"
    case $1 in
        missing)   rm "$dir/res/felder/bewert.bmp"; echo "$dir|res/felder/bewert.bmp|No such file" ;;
        truncated) head -c 300 "$RUN_DIR/res/hgs/hg3.bmp" > "$dir/res/hgs/hg3.bmp"; echo "$dir|res/hgs/hg3.bmp|truncated" ;;
        garbage)   echo "not a picture" > "$dir/res/schriftz/font3.bmp"; echo "$dir|res/schriftz/font3.bmp|not a BMP" ;;
        empty)     : > "$dir/res/layouts/knoepfe2.bmp"; echo "$dir|res/layouts/knoepfe2.bmp|not a BMP" ;;
    esac
}
BROKEN_CASES="missing truncated garbage empty"
