#!/usr/bin/env bash
# `cpack -G DEB`: a package of section games by the project's own maintainer
# name, whose dependencies dpkg-shlibdeps found, holding the installed files
# below /usr; lintian reports no error (its warnings and notes are printed for
# the log); and the unpacked package, wherever it lies, finds its own data.
set -u
BUILD=${1:?build dir}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/orbitex-package.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# Its own output folder, so the build folder is left as it was.
( cd "$WORK" && cpack --config "$BUILD/CPackConfig.cmake" -G DEB -B "$WORK/out" ) > "$WORK/cpack.log" 2>&1 ||
    { cat "$WORK/cpack.log"; echo "FAIL: cpack -G DEB" >&2; exit 1; }
debs=("$WORK"/out/*.deb)
[ "${#debs[@]}" = 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: not one package: ${debs[*]}" >&2; exit 1; }
deb=${debs[0]}
echo "package: $(basename "$deb")"

BINDIR=$(sed -n 's/^ORBITEX_INSTALL_BINDIR:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
DATADIR=$(sed -n 's/^ORBITEX_INSTALL_DATADIR:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = orbitex ] || fail "Package: $(field Package)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Maintainer)" = "Orbitex developers <orbitex@orbitex.invalid>" ] || fail "Maintainer: $(field Maintainer)"
[ "$(field Version)" = "$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$BUILD/CMakeCache.txt")" ] ||
    fail "Version: $(field Version)"
depends=$(field Depends)
echo "Depends: $depends"
names=$(tr ',' '\n' <<< "$depends" | sed 's/^ *//; s/ .*//')
for lib in libc6 libstdc++6 libsdl2-2.0-0 libsdl2-mixer-2.0-0; do
    grep -qxF "$lib" <<< "$names" || fail "Depends lacks $lib: $depends"
done
grep -q 'mouse alone' <<< "$(field Description)" || fail "no description"

dpkg-deb -c "$deb" | awk '{print $NF}' > "$WORK/contents"
for f in "./usr/$BINDIR/orbitex" "./usr/$DATADIR/groar.dat" "./usr/$DATADIR/res/orbitex.bmp" \
         ./usr/share/applications/orbitex.desktop ./usr/share/metainfo/orbitex.metainfo.xml \
         ./usr/share/man/man6/orbitex.6.gz ./usr/share/icons/hicolor/48x48/apps/orbitex.png \
         ./usr/share/doc/orbitex/copyright ./usr/share/doc/orbitex/changelog.gz; do
    grep -qxF "$f" "$WORK/contents" || fail "the package lacks $f"
done
grep -v '^\./usr/' "$WORK/contents" | grep -vx '\./' | grep . && fail "files outside /usr"

# Status 1: errors; anything else but 0: lintian itself failed.
lintian --tag-display-limit 0 --display-info "$deb" > "$WORK/lintian.txt" 2>&1
status=$?
echo "lintian: $(grep -c '^E:' "$WORK/lintian.txt") errors, $(grep -c '^W:' "$WORK/lintian.txt") warnings," \
     "$(grep -c '^I:' "$WORK/lintian.txt") notes"
grep -E '^[EWI]:' "$WORK/lintian.txt"
case $status in
    0) grep -q '^E:' "$WORK/lintian.txt" && fail "lintian reports errors" ;;
    1) fail "lintian reports errors" ;;
    *) fail "lintian failed with status $status: $(cat "$WORK/lintian.txt")" ;;
esac

# Unpacked anywhere, the program finds the data folder beside it.
dpkg-deb -x "$deb" "$WORK/root"
mkdir -p "$WORK/home"
out=$(cd "$WORK" && env -u XDG_DATA_HOME HOME="$WORK/home" "$WORK/root/usr/$BINDIR/orbitex" --help) ||
    fail "the packaged program's --help failed"
grep -qxF "Started here, it keeps the lowscores in $WORK/home/.local/share/orbitex/groar.dat" <<< "$out" ||
    fail "the packaged program does not take itself for installed: $(tail -n 1 <<< "$out")"

[ "$failures" = 0 ] || exit 1
echo "package test passed"
