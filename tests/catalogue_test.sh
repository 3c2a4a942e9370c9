#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every text the sources mark for translation is in po/orbitex.pot, and every
# po/LANG.po translates every one of them, none fuzzy: the texts are
# extracted afresh from the sources and compared. The check itself is shown
# to catch a catalogue that lacks a text.
#   catalogue_test.sh SOURCE XGETTEXT "XGETTEXT ARGS;..."
set -u
SOURCE=$1
XGETTEXT=$2
ARGS=$3
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

cmake -DXGETTEXT="$XGETTEXT" -DSOURCE="$SOURCE" "-DARGS=$ARGS" -DPOT="$WORK/fresh.pot" \
      -P "$SOURCE/po/ExtractTexts.cmake" || { echo "FAIL: extraction" >&2; exit 1; }
count=$(grep -c '^msgid ' "$WORK/fresh.pot")
[ "$count" -gt 100 ] || fail "only $count texts extracted"

msgcmp --use-untranslated "$SOURCE/po/orbitex.pot" "$WORK/fresh.pot" 2> "$WORK/pot.err" ||
    fail "po/orbitex.pot lacks texts the sources show (run the update-po target): $(head -5 "$WORK/pot.err")"
msgcmp --use-untranslated "$WORK/fresh.pot" "$SOURCE/po/orbitex.pot" 2> "$WORK/pot.err" ||
    fail "po/orbitex.pot holds texts the sources no longer show (run the update-po target): $(head -5 "$WORK/pot.err")"

langs=0
for po in "$SOURCE"/po/*.po; do
    langs=$((langs + 1))
    msgcmp "$po" "$WORK/fresh.pot" 2> "$WORK/po.err" ||
        fail "$(basename "$po") does not translate every text: $(head -5 "$WORK/po.err")"
    stats=$(msgfmt --check --statistics -o /dev/null "$po" 2>&1) || fail "$(basename "$po"): msgfmt --check: $stats"
    case "$stats" in *fuzzy*|*untranslated*) fail "$(basename "$po"): $stats" ;; esac
done
[ "$langs" -ge 2 ] || fail "only $langs catalogues in po/"

# The check catches a catalogue without one of the texts.
awk 'BEGIN { skip = 0 } /^msgid "HILFE"$/ { skip = 2 } skip > 0 { skip--; next } { print }' \
    "$SOURCE/po/en.po" > "$WORK/short.po"
if cmp -s "$SOURCE/po/en.po" "$WORK/short.po"; then
    fail "the self-check found no HILFE entry in en.po to leave out"
elif msgcmp "$WORK/short.po" "$WORK/fresh.pot" 2> /dev/null; then
    fail "a catalogue without HILFE passed"
fi

[ "$failed" = 0 ] && echo "$count texts, $langs catalogues complete"
exit "$failed"
