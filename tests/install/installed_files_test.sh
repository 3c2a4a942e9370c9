#!/usr/bin/env bash
# `cmake --install` into a fresh prefix: the program, its data folder with the
# pictures and the starting lowscore table, the desktop entry, the icons, the
# AppStream metainfo and the manual page, each checked by the tool the
# desktops and Debian check them with; and the installed program's --help,
# moved to another prefix, telling where each start keeps its lowscores.
set -u
BUILD=${1:?build dir}
SOURCE=${2:?source dir}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/orbitex-installed.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$BUILD" --prefix "$WORK/prefix" > "$WORK/install.log" 2>&1 ||
    { cat "$WORK/install.log"; echo "FAIL: cmake --install" >&2; exit 1; }
P="$WORK/prefix"
BINDIR=$(sed -n 's/^ORBITEX_INSTALL_BINDIR:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
DATADIR=$(sed -n 's/^ORBITEX_INSTALL_DATADIR:[A-Z]*=//p' "$BUILD/CMakeCache.txt")
[ -n "$BINDIR" ] && [ -n "$DATADIR" ] || { echo "FAIL: no install folders in the cache" >&2; exit 1; }

# What is installed, and nothing of the build's own folders.
[ -x "$P/$BINDIR/orbitex" ] || fail "no program at $BINDIR/orbitex"
cmp -s "$P/$DATADIR/groar.dat" <("$BUILD/tools/assets/orbitex-assets" --out "$WORK/fresh" --lowscores-only &&
    cat "$WORK/fresh/groar.dat") || fail "the installed groar.dat is not the starting table"
[ "$(stat -c %s "$P/$DATADIR/groar.dat")" = 4208 ] || fail "the installed groar.dat is not 4208 bytes"
( cd "$BUILD/run" && find res -name '*.bmp' | sort ) > "$WORK/built"
( cd "$P/$DATADIR" && find res -type f | sort ) > "$WORK/installed"
cmp -s "$WORK/built" "$WORK/installed" || fail "the installed pictures are not the built ones: $(diff "$WORK/built" "$WORK/installed")"
grep -qx res/orbitex.bmp "$WORK/installed" || fail "no window icon in the data folder"
while read -r file; do
    cmp -s "$BUILD/run/$file" "$P/$DATADIR/$file" || fail "$file differs from the built one"
done < "$WORK/built"
for f in share/applications/orbitex.desktop share/metainfo/orbitex.metainfo.xml share/man/man6/orbitex.6.gz \
         share/doc/orbitex/copyright share/doc/orbitex/changelog.gz; do
    [ -f "$P/$f" ] || fail "$f is not installed"
done
find "$P" -name 'orbitex-replay' -o -name '*_test*' -o -name 'CMake*' | grep . && fail "build files installed"

# The tools desktops and Debian check these files with.
desktop-file-validate "$P/share/applications/orbitex.desktop" > "$WORK/desktop.txt" 2>&1 ||
    fail "desktop-file-validate: $(cat "$WORK/desktop.txt")"
appstream-util validate-relax --nonet "$P/share/metainfo/orbitex.metainfo.xml" > "$WORK/appstream.txt" 2>&1 ||
    fail "appstream-util validate-relax: $(cat "$WORK/appstream.txt")"
# appstreamcli too; its one complaint is the component id, which is the
# desktop file's name rather than a reversed domain (the game has no domain).
appstreamcli validate --no-net --no-color "$P/share/metainfo/orbitex.metainfo.xml" > "$WORK/appstreamcli.txt" 2>&1
grep -E '^[EW]:' "$WORK/appstreamcli.txt" | grep -v 'cid-desktopapp-is-not-rdns' | grep . &&
    fail "appstreamcli validate: $(cat "$WORK/appstreamcli.txt")"
LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$P/share/man/man6/orbitex.6.gz" > /dev/null 2> "$WORK/man.txt" ||
    fail "man -l failed: $(cat "$WORK/man.txt")"
[ -s "$WORK/man.txt" ] && fail "man -l warns: $(cat "$WORK/man.txt")"
MANWIDTH=200 man -l "$P/share/man/man6/orbitex.6.gz" > "$WORK/man.rendered" 2>/dev/null
for phrase in '$XDG_DATA_HOME/orbitex/groar.dat' '~/.local/share/orbitex/groar.dat' 'mouse alone' \
              'EXIT, then JA' 'texts are German' "PREFIX/$DATADIR/"; do
    grep -qF -- "$phrase" "$WORK/man.rendered" || fail "the manual page does not say '$phrase'"
done

# Icons: every size drawn at its size, with coverage: clear corners, an opaque
# middle; the window's icon is the 48 pixel one.
sizes=$(sed -n 's/.*kIconSizes\[\] = {\([0-9, ]*\)}.*/\1/p' "$SOURCE/src/sheets/Icons.h" | tr -d ,)
[ -n "$sizes" ] || fail "no icon sizes in src/sheets/Icons.h"
for n in $sizes; do
    icon="$P/share/icons/hicolor/${n}x$n/apps/orbitex.png"
    [ -f "$icon" ] || { fail "no ${n}x$n icon"; continue; }
    got=$(identify -format '%m %w %h %[channels]' "$icon" 2>&1)
    [ "$got" = "PNG $n $n srgba" ] || fail "${n}x$n icon: $got"
    got=$(convert "$icon" -format '%[fx:p{0,0}.a] %[fx:p{w-1,h-1}.a] %[fx:p{w/2,h/2}.a]' info: 2>&1)
    [ "$got" = "0 0 1" ] || fail "${n}x$n icon: alpha at corners and middle $got"
done
differing=$(compare -metric AE "$P/$DATADIR/res/orbitex.bmp" "$P/share/icons/hicolor/48x48/apps/orbitex.png" null: 2>&1)
[ "$differing" = 0 ] || fail "the window icon is not the 48 pixel icon ($differing pixels differ)"

# Moved to another prefix, the program still finds its data folder: --help
# names the lowscore file each start would use, made by nothing.
mv "$P" "$WORK/moved"
PROGRAM="$WORK/moved/$BINDIR/orbitex"
mkdir -p "$WORK/home" "$WORK/elsewhere"
while IFS='|' read -r xdg expected; do
    env=(-u XDG_DATA_HOME HOME="$WORK/home")
    [ "$xdg" = unset ] || env+=(XDG_DATA_HOME="${xdg//@/$WORK}")
    out=$(cd "$WORK/elsewhere" && env "${env[@]}" "$PROGRAM" --help) || fail "--help with XDG_DATA_HOME=$xdg failed"
    grep -qxF "Started here, it keeps the lowscores in ${expected//@/$WORK}" <<< "$out" ||
        fail "XDG_DATA_HOME=$xdg: --help says: $(tail -n 1 <<< "$out")"
done <<'CASES'
@/data|@/data/orbitex/groar.dat
@/data/|@/data/orbitex/groar.dat
unset|@/home/.local/share/orbitex/groar.dat
|@/home/.local/share/orbitex/groar.dat
relative/data|@/home/.local/share/orbitex/groar.dat
CASES
out=$("$PROGRAM" --help)
for phrase in 'mouse alone' 'EXIT, then JA' 'closing the window' 'German' '$XDG_DATA_HOME/orbitex/groar.dat'; do
    grep -qF -- "$phrase" <<< "$out" || fail "--help does not say '$phrase'"
done
# In a run folder the run folder's table is the one.
run=$(cd "$BUILD/run" && pwd -P)
out=$(cd "$run" && HOME="$WORK/home" "$PROGRAM" --help)
grep -qxF "Started here, it keeps the lowscores in $run/groar.dat" <<< "$out" ||
    fail "in a run folder --help says: $(tail -n 1 <<< "$out")"
made=$(find "$WORK/home" "$WORK/elsewhere" -mindepth 1)
[ -n "$made" ] && fail "--help made files: $made"
[ -e "$WORK/data" ] && fail "--help made $WORK/data"

[ "$failures" = 0 ] || exit 1
echo "installed files test passed"
