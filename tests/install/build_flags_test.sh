#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The optimisation each kind of build compiles with, read from the compile
# commands CMake writes (configured only, nothing built): a plain CMake build
# keeps the project's own (-O3 for the game core, the build type's -O2 for
# the rest); a Debian package build takes dpkg-buildflags' flags, with -O3
# for the core on top; and DEB_BUILD_OPTIONS=noopt gives -O0 everywhere,
# the core included, as the packager asked.
set -u
SOURCE=${2:?source dir}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/orbitex-flags.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# levels NAME: "FILE LEVEL" for every compile command, LEVEL the last -O given.
levels() {
    python3 - "$WORK/$1/compile_commands.json" <<'PY'
import json, re, sys
for entry in json.load(open(sys.argv[1])):
    levels = re.findall(r"(?:^| )-O([0-3gsz]?)(?= |$)", entry["command"])
    print(entry["file"], "-O" + (levels[-1] if levels else "0?"))
PY
}

# configure NAME CXXFLAGS [CMAKE ARGS...]: a build folder of its own, configured.
configure() {
    local name=$1 flags=$2; shift 2
    env -u CXXFLAGS -u CPPFLAGS -u LDFLAGS ${flags:+CXXFLAGS="$flags"} \
        cmake -S "$SOURCE" -B "$WORK/$name" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DORBITEX_TESTS=OFF \
        -DORBITEX_BENCH=OFF "$@" > "$WORK/$name.log" 2>&1 || { fail "$name: cmake failed: $(tail -n 5 "$WORK/$name.log")"; return 1; }
    levels "$name" > "$WORK/$name.levels"
    [ "$(wc -l < "$WORK/$name.levels")" -ge 50 ] || fail "$name: only $(wc -l < "$WORK/$name.levels") compile commands"
}

# expect NAME CORE OTHER: the game core's files compile at CORE, the rest at OTHER.
expect() {
    local name=$1 core=$2 other=$3 file level wrong
    wrong=$(while read -r file level; do
        case $file in
            "$SOURCE"/src/platform/* | "$SOURCE"/src/main.cpp) want=$other ;;
            "$SOURCE"/src/*) want=$core ;;
            *) want=$other ;;
        esac
        [ "$level" = "$want" ] || echo "  ${file#"$SOURCE"/} at $level, not $want"
    done < "$WORK/$name.levels")
    [ -z "$wrong" ] || fail "$name:
$(head -n 10 <<< "$wrong")"
    echo "$name: the core at $core, the rest at $other ($(wc -l < "$WORK/$name.levels") files)"
}

configure plain ""
expect plain -O3 -O2

# As debhelper configures a package build: build type None, dpkg-buildflags' CXXFLAGS.
package_flags=$(env -u DEB_BUILD_OPTIONS -u DEB_CXXFLAGS_APPEND -u DEB_CXXFLAGS_SET dpkg-buildflags --get CXXFLAGS)
configure package "$package_flags" -DCMAKE_BUILD_TYPE=None
expect package -O3 -O2

noopt_flags=$(env -u DEB_CXXFLAGS_APPEND -u DEB_CXXFLAGS_SET DEB_BUILD_OPTIONS=noopt dpkg-buildflags --get CXXFLAGS)
grep -q -- '-O0' <<< "$noopt_flags" || fail "dpkg-buildflags under noopt gives no -O0: $noopt_flags"
configure noopt "$noopt_flags" -DCMAKE_BUILD_TYPE=None
expect noopt -O0 -O0

[ "$failures" = 0 ] || exit 1
echo "build flags test passed"
