#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Debian's own test of the installed packages, debian/tests, run by
# autopkgtest against the packages the package_build fixture made, on this
# machine (its null runner: the packages are installed here, as the apt
# install test installs them, and purged again whatever happens). Each test
# must pass; a skipped one fails here. A machine that has Orbitex installed
# already is not touched, and the test fails.
set -u
source "$(dirname "$0")/package_lib.sh" "$@"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/orbitex-autopkgtest.XXXXXX")
ARCH=$(dpkg --print-architecture)
DEBS=("$FIRST/orbitex_${VERSION}_$ARCH.deb" "$FIRST/orbitex-data_${VERSION}_all.deb")
fail() { echo "FAIL: $*" >&2; exit 1; }
for deb in "${DEBS[@]}"; do
    [ -f "$deb" ] || fail "no $deb: did the package_build test run?"
done
command -v autopkgtest > /dev/null || fail "no autopkgtest (scripts/setup --test installs it)"
as_root=()
if [ "$(id -u)" != 0 ]; then
    sudo -n true 2> /dev/null || fail "installing packages needs root or sudo without a password"
    as_root=(sudo -n)
fi
installed() { dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2> /dev/null | grep -q '^.[^n]'; }
for p in orbitex orbitex-data; do
    installed "$p" && fail "$p is installed on this machine already; the test would replace it (apt-get purge orbitex orbitex-data, then run again)"
done
purge() {
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -y -o DPkg::Lock::Timeout=600 purge orbitex orbitex-data \
        > "$WORK/purge.log" 2>&1
}
trap 'purge; rm -rf "$WORK"' EXIT

# The source tree the tests come from, clean, as the packages were built from.
export_tree "$WORK/orbitex-$VERSION" || exit 1
"${as_root[@]}" autopkgtest --output-dir "$WORK/out" "${DEBS[@]}" "$WORK/orbitex-$VERSION/" -- null \
    > "$WORK/autopkgtest.log" 2>&1
status=$?
cat "$WORK/out/summary" 2> /dev/null
tests=$(sed -n 's/^Tests: *//p' "$SOURCE/debian/tests/control" | tr ' ' '\n' | grep .)
for t in $tests; do
    [ -f "$WORK/out/$t-stdout" ] && sed "s/^/  $t: /" "$WORK/out/$t-stdout" | tail -n 3
    grep -Eq "^$t +PASS" "$WORK/out/summary" 2> /dev/null ||
        { tail -n 40 "$WORK/autopkgtest.log" >&2; fail "autopkgtest: $t did not pass (status $status)"; }
done
[ "$status" = 0 ] || { tail -n 40 "$WORK/autopkgtest.log" >&2; fail "autopkgtest ended with status $status"; }
for p in orbitex orbitex-data; do
    installed "$p" || fail "$p was not installed from the packages built"
done
[ "$(dpkg-query -W -f='${Version}' orbitex)" = "$VERSION" ] || fail "the installed orbitex is not version $VERSION"
echo "autopkgtest passed: $(echo $tests)"
