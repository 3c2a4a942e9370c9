#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages as a packager does, `dpkg-buildpackage -us -uc -b`
# in a clean tree (running the tests that need neither a display nor an
# install), for the package tests that follow: the packages are kept in
# BUILD/debian-packages/first.
set -u
source "$(dirname "$0")/package_lib.sh" "$@"

rm -rf "$PACKAGES"
mkdir -p "$FIRST"
start=$SECONDS
build_packages "$FIRST" || exit 1
for f in "${PACKAGE_FILES[@]}"; do
    [ -f "$FIRST/$f" ] || { echo "FAIL: the build made no $f: $(ls "$FIRST")" >&2; exit 1; }
done
grep -q 'tests passed' "$FIRST/build.log" || { echo "FAIL: the package build ran no tests" >&2; exit 1; }
echo "built in $((SECONDS - start)) s: $(cd "$FIRST" && ls ./*.deb | tr '\n' ' ')"
