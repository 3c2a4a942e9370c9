#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Reproducible packages: a second `dpkg-buildpackage -us -uc -b` from the same
# tree, later, in another folder at another depth, with another time zone,
# locale and umask, and without running the tests (which must not change what
# is packaged), gives the very same bytes as the fixture's build in every
# package. On a difference it names the files that differ.
set -u
source "$(dirname "$0")/package_lib.sh" "$@"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/orbitex-reproducible.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for f in "${PACKAGE_FILES[@]}"; do
    [ -f "$FIRST/$f" ] || { echo "FAIL: no $FIRST/$f: did the package_build test run?" >&2; exit 1; }
done
SECOND="$WORK/somewhere/else/entirely"
mkdir -p "$SECOND"
echo "first build: $(date -u -r "$FIRST/${PACKAGE_FILES[0]}" '+%F %T') in $FIRST"
echo "second build: $(date -u '+%F %T') in $SECOND"
# A German locale, as reproducibility checkers vary it; not generated on most
# machines, which the build must take as calmly.
( umask 0002 && build_packages "$SECOND" TZ=Pacific/Kiritimati LC_ALL=de_DE.UTF-8 LANG=de_DE.UTF-8 LANGUAGE=de \
    DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" DEB_BUILD_PROFILES=nocheck ) || exit 1

# The same set of packages, each the same bytes.
( cd "$FIRST" && ls ./*.deb ) > "$WORK/first.list"
( cd "$SECOND" && ls ./*.deb ) > "$WORK/second.list"
cmp -s "$WORK/first.list" "$WORK/second.list" ||
    fail "the builds made different packages: $(diff "$WORK/first.list" "$WORK/second.list")"
for f in "${PACKAGE_FILES[@]}"; do
    if cmp -s "$FIRST/$f" "$SECOND/$f"; then
        echo "same bytes: $f $(sha256sum < "$FIRST/$f" | cut -c1-16)"
        continue
    fi
    fail "$f differs between the builds"
    # What differs: the listing (names, modes, owners, sizes, times), then the
    # files themselves.
    diff <(dpkg-deb -c "$FIRST/$f") <(dpkg-deb -c "$SECOND/$f") >&2
    diff <(dpkg-deb -I "$FIRST/$f") <(dpkg-deb -I "$SECOND/$f") >&2
    rm -rf "$WORK/a" "$WORK/b"
    dpkg-deb -R "$FIRST/$f" "$WORK/a" && dpkg-deb -R "$SECOND/$f" "$WORK/b" && diff -rq "$WORK/a" "$WORK/b" >&2
done

[ "$failures" = 0 ] || exit 1
echo "reproducible test passed"
