#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages the fixture built: orbitex (the program, desktop entry,
# icons, manual page, metainfo) and orbitex-data (architecture all: the
# pictures this build draws and the starting table), their fields, a program
# hardened by dpkg-buildflags with no build folder left in it, lintian
# --pedantic -I silent on the packages and on the source package, and the
# unpacked program finding its data wherever it lies.
set -u
source "$(dirname "$0")/package_lib.sh" "$@"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/orbitex-package.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

ARCH=$(dpkg --print-architecture)
GAME="$FIRST/orbitex_${VERSION}_$ARCH.deb"
DATA="$FIRST/orbitex-data_${VERSION}_all.deb"
for deb in "$GAME" "$DATA"; do
    [ -f "$deb" ] || { echo "FAIL: no $deb: did the package_build test run?" >&2; exit 1; }
done
[ "$VERSION" = "$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$BUILD/CMakeCache.txt")" ] ||
    fail "the changelog's version $VERSION is not the build's"

# Fields: one table of package, field, value.
while IFS='|' read -r deb field expected; do
    got=$(dpkg-deb -f "$FIRST/$deb" "$field")
    [ "$got" = "$expected" ] || fail "$deb: $field is '$got', not '$expected'"
done <<FIELDS
orbitex_${VERSION}_$ARCH.deb|Package|orbitex
orbitex_${VERSION}_$ARCH.deb|Architecture|$ARCH
orbitex_${VERSION}_$ARCH.deb|Section|games
orbitex_${VERSION}_$ARCH.deb|Maintainer|Orbitex developers <orbitex@orbitex.invalid>
orbitex_${VERSION}_$ARCH.deb|Version|$VERSION
orbitex-data_${VERSION}_all.deb|Package|orbitex-data
orbitex-data_${VERSION}_all.deb|Architecture|all
orbitex-data_${VERSION}_all.deb|Multi-Arch|foreign
orbitex-data_${VERSION}_all.deb|Section|games
FIELDS
depends=$(dpkg-deb -f "$GAME" Depends)
echo "Depends: $depends"
names=$(tr ',' '\n' <<< "$depends" | sed 's/^ *//; s/ .*//')
for lib in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-mixer-2.0-0; do
    grep -qxF "$lib" <<< "$names" || fail "Depends lacks $lib: $depends"
done
grep -qF "orbitex-data (= $VERSION)" <<< "$depends" || fail "Depends lacks orbitex-data of the same version: $depends"
grep -q 'mouse or the keyboard' <<< "$(dpkg-deb -f "$GAME" Description)" || fail "no description"

# What each package holds, and that they share no file.
BINDIR=$(sed -n 's/^ORBITEX_INSTALL_BINDIR:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
DATADIR=$(sed -n 's/^ORBITEX_INSTALL_DATADIR:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
ID=invalid.orbitex.orbitex
dpkg-deb -c "$GAME" | awk '{print $NF}' | sed 's|^\./|/|' > "$WORK/game.list"
dpkg-deb -c "$DATA" | awk '{print $NF}' | sed 's|^\./|/|' > "$WORK/data.list"
for f in "/usr/$BINDIR/orbitex" "/usr/$BINDIR/orbitex-replay" "/usr/share/applications/$ID.desktop" \
         "/usr/share/metainfo/$ID.metainfo.xml" /usr/share/man/man6/orbitex.6.gz /usr/share/man/man6/orbitex-replay.6.gz \
         /usr/share/man/de/man6/orbitex.6.gz \
         /usr/share/locale/de/LC_MESSAGES/orbitex.mo /usr/share/locale/en/LC_MESSAGES/orbitex.mo \
         /usr/share/doc/orbitex/copyright /usr/share/doc/orbitex/changelog.gz; do
    grep -qxF "$f" "$WORK/game.list" || fail "orbitex lacks $f"
done
sizes=$(sed -n 's/.*kIconSizes\[\] = {\([0-9, ]*\)}.*/\1/p' "$SOURCE/src/sheets/Icons.h" | tr -d ,)
for n in $sizes; do
    grep -qxF "/usr/share/icons/hicolor/${n}x$n/apps/$ID.png" "$WORK/game.list" || fail "orbitex lacks the ${n}x$n icon"
done
grep -F "/usr/$DATADIR" "$WORK/game.list" && fail "orbitex holds data files"
grep -v -e '/$' -e "^/usr/$DATADIR/" -e '^/usr/share/doc/orbitex-data/' "$WORK/data.list" |
    grep . && fail "orbitex-data holds files outside the data folder"
comm -12 <(grep -v '/$' "$WORK/game.list" | sort) <(grep -v '/$' "$WORK/data.list" | sort) | grep . &&
    fail "files in both packages"
dpkg-deb -x "$GAME" "$WORK/root"
dpkg-deb -x "$DATA" "$WORK/root"
( cd "$BUILD/run" && find res -name '*.bmp' | sort ) > "$WORK/built"
( cd "$WORK/root/usr/$DATADIR" && find res -type f | sort ) > "$WORK/packaged"
cmp -s "$WORK/built" "$WORK/packaged" || fail "the packaged pictures are not the built ones: $(diff "$WORK/built" "$WORK/packaged")"
while read -r file; do
    cmp -s "$BUILD/run/$file" "$WORK/root/usr/$DATADIR/$file" || fail "the packaged $file is not the one this build draws"
done < "$WORK/built"
cmp -s "$WORK/root/usr/$DATADIR/groar.dat" <("$BUILD/tools/assets/orbitex-assets" --out "$WORK/fresh" --lowscores-only &&
    cat "$WORK/fresh/groar.dat") || fail "the packaged groar.dat is not the starting table"
zcat "$WORK/root/usr/share/doc/orbitex/changelog.gz" | cmp -s - "$SOURCE/debian/changelog" ||
    fail "the packaged changelog is not debian/changelog"

# Hardened by dpkg-buildflags: a position-independent program, its relocations
# read-only and bound at start, the stack protector and the checked functions
# of _FORTIFY_SOURCE.
PROGRAM="$WORK/root/usr/$BINDIR/orbitex"
readelf -hW "$PROGRAM" | grep -q 'Type: *DYN' || fail "the program is not position-independent"
readelf -dW "$PROGRAM" | grep -q 'FLAGS_1.*NOW.*PIE\|FLAGS_1.*PIE.*NOW' || fail "no PIE and NOW flags: $(readelf -dW "$PROGRAM" | grep FLAGS)"
readelf -dW "$PROGRAM" | grep -q '(FLAGS).*BIND_NOW' || fail "not bound at start (bindnow)"
readelf -lW "$PROGRAM" | grep -q GNU_RELRO || fail "no read-only relocations (relro)"
symbols=$(nm -D "$PROGRAM")
grep -q ' U __stack_chk_fail' <<< "$symbols" || fail "no stack protector"
grep -q ' U __[a-z]*_chk@' <<< "$symbols" || fail "no checked functions: not built with _FORTIFY_SOURCE"

# Where a package was built leaves no trace in any packaged file, the
# debugging symbols included.
built_in="$FIRST/orbitex-$VERSION"
grep -rlF "$built_in" "$WORK/root" && fail "packaged files name the folder they were built in ($built_in)"
# The debugging symbols keep their strings compressed; readelf unpacks them.
dpkg-deb -x "$FIRST/orbitex-dbgsym_${VERSION}_$ARCH.deb" "$WORK/dbgsym"
debug_files=$(find "$WORK/dbgsym" -name '*.debug')
[ -n "$debug_files" ] || fail "no debugging symbols in orbitex-dbgsym"
# With two programs, dwz moves what they share into a common file: the source
# file names of both are looked for in all of them together.
: > "$WORK/all-debug-strings.txt"
for f in $debug_files; do
    readelf -z -p .debug_str -p .debug_line_str "$f" > "$WORK/debug-strings.txt" 2> /dev/null
    cat "$WORK/debug-strings.txt" >> "$WORK/all-debug-strings.txt"
    grep -F "$built_in" "$WORK/debug-strings.txt" && fail "$(basename "$f") names the folder it was built in"
done
for source_file in src/main.cpp tools/replay/Replay.cpp; do
    grep -qF "$source_file" "$WORK/all-debug-strings.txt" || fail "no $source_file in the debugging symbols: no source file names to check"
done

# lintian, pedantic and with its notes: silent on the packages and on the
# source package. Status 1 means errors; anything else but 0, lintian failed.
lint() {
    local what=$1 status
    lintian --pedantic -I --display-info --tag-display-limit 0 "$what" > "$WORK/lintian.txt" 2>&1
    status=$?
    echo "lintian --pedantic -I $(basename "$what"): $(grep -cE '^[EWIPX]:' "$WORK/lintian.txt") tags"
    grep -E '^[EWIPX]:' "$WORK/lintian.txt" && fail "lintian tags on $(basename "$what")"
    case $status in
        0 | 1) ;;
        *) fail "lintian failed with status $status: $(cat "$WORK/lintian.txt")" ;;
    esac
}
lint "$FIRST/orbitex_${VERSION}_$ARCH.changes"
mkdir -p "$WORK/source"
export_tree "$WORK/source/orbitex-$VERSION" || exit 1
( cd "$WORK/source" && dpkg-source -b "orbitex-$VERSION" ) > "$WORK/source.log" 2>&1 ||
    fail "dpkg-source -b: $(cat "$WORK/source.log")"
lint "$WORK/source/orbitex_$VERSION.dsc"

# Unpacked anywhere, the program finds the data folder beside it.
mkdir -p "$WORK/home" "$WORK/elsewhere"
out=$(cd "$WORK/elsewhere" && env -u XDG_DATA_HOME HOME="$WORK/home" "$PROGRAM" --help) ||
    fail "the packaged program's --help failed"
grep -qxF "Started here, it keeps the lowscores in $WORK/home/.local/share/orbitex/groar.dat" <<< "$out" ||
    fail "the packaged program does not take itself for installed: $(tail -n 1 <<< "$out")"

[ "$failures" = 0 ] || exit 1
echo "package test passed"
