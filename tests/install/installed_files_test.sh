#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# `cmake --install` into a fresh prefix: the program, its data folder with the
# pictures and the starting lowscore table, the catalogues, the desktop entry,
# the icons, the AppStream metainfo and the manual pages, each checked by the tool the
# desktops and Debian check them with; the installed program's --help,
# moved to another prefix, telling where each start keeps its lowscores; and
# the uninstall target removing it all again.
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
# The replay tool beside it, which plays a recorded game again (bug reports).
[ -x "$P/$BINDIR/orbitex-replay" ] || fail "no replay tool at $BINDIR/orbitex-replay"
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
# The AppStream id names the desktop entry, the metainfo and the icons.
ID=invalid.orbitex.orbitex
for f in share/applications/$ID.desktop share/metainfo/$ID.metainfo.xml share/man/man6/orbitex.6.gz share/man/man6/orbitex-replay.6.gz \
         share/man/de/man6/orbitex.6.gz share/locale/de/LC_MESSAGES/orbitex.mo share/locale/en/LC_MESSAGES/orbitex.mo; do
    [ -f "$P/$f" ] || fail "$f is not installed"
done
cmp -s "$P/share/doc/orbitex/COPYING" /usr/share/common-licenses/GPL-3 || fail "the licence is not installed as the GPL 3"
find "$P" -name 'orbitex-selfplay' -o -name 'orbitex-assets' -o -name '*_test*' -o -name 'CMake*' | grep . && fail "build files installed"

# The tools desktops and Debian check these files with.
desktop-file-validate "$P/share/applications/$ID.desktop" > "$WORK/desktop.txt" 2>&1
[ $? = 0 ] && [ ! -s "$WORK/desktop.txt" ] || fail "desktop-file-validate: $(cat "$WORK/desktop.txt")"
grep -qx "Icon=$ID" "$P/share/applications/$ID.desktop" || fail "the desktop entry's icon is not $ID"
# English by default, German from po/de.po.
for line in 'GenericName=Code-Breaking Game' 'GenericName[de]=Codeknacker-Spiel' 'Keywords[de]=Code;Logik;Rätsel;Farben;Kugeln;'; do
    grep -qxF "$line" "$P/share/applications/$ID.desktop" || fail "the desktop entry lacks '$line'"
done
appstream-util validate-relax --nonet "$P/share/metainfo/$ID.metainfo.xml" > "$WORK/appstream.txt" 2>&1 ||
    fail "appstream-util validate-relax: $(cat "$WORK/appstream.txt")"
# appstreamcli, pedantic: nothing but three notes, each meant.
#  cid-maybe-not-rdns: "invalid" is no top-level domain it knows; it is the
#    reserved one, as the game has no domain (see packaging/orbitex.metainfo.xml).
#  unknown-tag developer: AppStream 1.0's element, beside the developer_name
#    this version reads.
appstreamcli validate --pedantic --no-net --no-color "$P/share/metainfo/$ID.metainfo.xml" > "$WORK/appstreamcli.txt" 2>&1 ||
    fail "appstreamcli validate: $(cat "$WORK/appstreamcli.txt")"
grep -E '^[EWIP]:' "$WORK/appstreamcli.txt" |
    grep -vE "^I: $ID:[0-9]+: (cid-maybe-not-rdns $ID|unknown-tag developer)\$" | grep . &&
    fail "appstreamcli validate --pedantic: $(cat "$WORK/appstreamcli.txt")"
for element in "<project_license>GPL-3.0-or-later</project_license>" '<content_rating type="oars-1.1"/>' \
               '<lang percentage="100">de</lang>' '<lang percentage="100">en</lang>' \
               '<summary>Break a secret code of coloured balls with the mouse or the keyboard</summary>' \
               '<summary xml:lang="de">Einen geheimen Code aus farbigen Kugeln knacken, mit Maus oder Tastatur</summary>' \
               '<binary>orbitex</binary>' '<control>pointing</control>' '<control>keyboard</control>' \
               "<launchable type=\"desktop-id\">$ID.desktop</launchable>" "<id>$ID</id>"; do
    grep -qF -- "$element" "$P/share/metainfo/$ID.metainfo.xml" || fail "the metainfo lacks $element"
done
LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$P/share/man/man6/orbitex.6.gz" > /dev/null 2> "$WORK/man.txt" ||
    fail "man -l failed: $(cat "$WORK/man.txt")"
[ -s "$WORK/man.txt" ] && fail "man -l warns: $(cat "$WORK/man.txt")"
MANWIDTH=200 man -l "$P/share/man/man6/orbitex.6.gz" > "$WORK/man.rendered" 2>/dev/null
for phrase in '$XDG_DATA_HOME/orbitex/groar.dat' '~/.local/share/orbitex/groar.dat' 'mouse or the keyboard' 'Ctrl+N' \
              'EXIT, then YES (JA)' 'English or German' "PREFIX/$DATADIR/" 'GNU General Public License, version 3 or' \
              '--lang LANGUAGE' 'play with --record FILE until it shows' 'SEE ALSO' 'orbitex-replay(6)' \
              '--lang=de'; do
    grep -qF -- "$phrase" "$WORK/man.rendered" || fail "the manual page does not say '$phrase'"
done
# The replay tool's page, as clean, and the tool itself answering.
LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$P/share/man/man6/orbitex-replay.6.gz" > /dev/null 2> "$WORK/man.txt" ||
    fail "man -l of the replay tool's page failed: $(cat "$WORK/man.txt")"
[ -s "$WORK/man.txt" ] && fail "man -l of the replay tool's page warns: $(cat "$WORK/man.txt")"
MANWIDTH=200 man -l "$P/share/man/man6/orbitex-replay.6.gz" 2> /dev/null | grep -qF 'SEE ALSO' ||
    fail "the replay tool's page has no SEE ALSO"
"$P/$BINDIR/orbitex-replay" --help | grep -q '^usage: orbitex-replay' || fail "the installed replay tool does not answer --help"
# The German page, where `man -L de` finds it, as clean.
LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$P/share/man/de/man6/orbitex.6.gz" > /dev/null 2> "$WORK/man.txt" ||
    fail "man -l of the German page failed: $(cat "$WORK/man.txt")"
[ -s "$WORK/man.txt" ] && fail "man -l of the German page warns: $(cat "$WORK/man.txt")"
# In a locale every machine has: man complains of one that is not generated.
[ "$(LC_ALL=C.UTF-8 MANPATH="$P/share/man" man -L de -w orbitex 2>&1)" = "$P/share/man/de/man6/orbitex.6.gz" ] ||
    fail "man -L de orbitex finds $(LC_ALL=C.UTF-8 MANPATH="$P/share/man" man -L de -w orbitex 2>&1)"
MANWIDTH=200 man -l "$P/share/man/de/man6/orbitex.6.gz" > "$WORK/man.rendered" 2>/dev/null
for phrase in 'mit Maus oder Tastatur' 'Strg+N' 'EXIT, dann JA' 'Deutsch oder Englisch' '--lang SPRACHE' 'FEHLER' \
              'SIEHE AUCH' 'orbitex-replay(6)'; do
    grep -qF -- "$phrase" "$WORK/man.rendered" || fail "the German manual page does not say '$phrase'"
done

# Icons: every size drawn at its size, with coverage: clear corners, an opaque
# middle; the window's icon is the 48 pixel one.
sizes=$(sed -n 's/.*kIconSizes\[\] = {\([0-9, ]*\)}.*/\1/p' "$SOURCE/src/sheets/Icons.h" | tr -d ,)
[ -n "$sizes" ] || fail "no icon sizes in src/sheets/Icons.h"
for n in $sizes; do
    icon="$P/share/icons/hicolor/${n}x$n/apps/$ID.png"
    [ -f "$icon" ] || { fail "no ${n}x$n icon"; continue; }
    got=$(identify -format '%m %w %h %[channels]' "$icon" 2>&1)
    [ "$got" = "PNG $n $n srgba" ] || fail "${n}x$n icon: $got"
    got=$(convert "$icon" -format '%[fx:p{0,0}.a] %[fx:p{w-1,h-1}.a] %[fx:p{w/2,h/2}.a]' info: 2>&1)
    [ "$got" = "0 0 1" ] || fail "${n}x$n icon: alpha at corners and middle $got"
done
differing=$(compare -metric AE "$P/$DATADIR/res/orbitex.bmp" "$P/share/icons/hicolor/48x48/apps/$ID.png" null: 2>&1)
[ "$differing" = 0 ] || fail "the window icon is not the 48 pixel icon ($differing pixels differ)"

# Moved to another prefix, the program still finds its data folder: --help
# names the lowscore file each start would use, made by nothing.
mv "$P" "$WORK/moved"
PROGRAM="$WORK/moved/$BINDIR/orbitex"
mkdir -p "$WORK/home" "$WORK/elsewhere"
while IFS='|' read -r xdg expected; do
    env=(-u XDG_DATA_HOME -u LANGUAGE LC_ALL=C HOME="$WORK/home")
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
out=$(LC_ALL=C "$PROGRAM" --help)
for phrase in 'the mouse or the keyboard' 'Ctrl+N' 'EXIT, then YES' 'closing the window' 'German' '$XDG_DATA_HOME/orbitex/groar.dat'; do
    grep -qF -- "$phrase" <<< "$out" || fail "--help does not say '$phrase'"
done
# The installed catalogues, found from the moved program: a German locale
# (generated here or not) gets the German help.
out=$(env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 "$PROGRAM" --help 2>&1)
for phrase in 'Aufruf: orbitex' 'mit Maus oder Tastatur' 'Strg+N' 'EXIT, dann JA'; do
    grep -qF -- "$phrase" <<< "$out" || fail "--help under a German locale does not say '$phrase': $out"
done
grep -q 'catalogue' <<< "$out" && fail "--help under a German locale complains: $out"
# In a run folder the run folder's table is the one.
run=$(cd "$BUILD/run" && pwd -P)
out=$(cd "$run" && LC_ALL=C HOME="$WORK/home" "$PROGRAM" --help)
grep -qxF "Started here, it keeps the lowscores in $run/groar.dat" <<< "$out" ||
    fail "in a run folder --help says: $(tail -n 1 <<< "$out")"
made=$(find "$WORK/home" "$WORK/elsewhere" -mindepth 1)
[ -n "$made" ] && fail "--help made files: $made"
[ -e "$WORK/data" ] && fail "--help made $WORK/data"

# Put back where it was installed, the uninstall target takes every file away
# again, and the game's own folders.
mv "$WORK/moved" "$P"
cmake --build "$BUILD" --target uninstall > "$WORK/uninstall.log" 2>&1 || fail "the uninstall target failed: $(tail -n 5 "$WORK/uninstall.log")"
left=$(find "$P" ! -type d)
[ -z "$left" ] || fail "files left after the uninstall target: $left"
[ -e "$P/$DATADIR" ] && fail "the data folder $P/$DATADIR is left after the uninstall target"
[ -e "$P/share/doc/orbitex" ] && fail "$P/share/doc/orbitex is left after the uninstall target"

[ "$failures" = 0 ] || exit 1
echo "installed files test passed"
