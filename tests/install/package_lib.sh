# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the tests of the Debian packages: a clean tree of the source, and
# dpkg-buildpackage run on it. The packages the fixture builds lie in
# BUILD/debian-packages/first, where every package test finds them.
# Usage: source package_lib.sh BUILD_DIR SOURCE_DIR

BUILD=${1:?build dir}
SOURCE=${2:?source dir}
PACKAGES="$BUILD/debian-packages"
FIRST="$PACKAGES/first"
VERSION=$(dpkg-parsechangelog -l "$SOURCE/debian/changelog" -S Version) ||
    { echo "FAIL: no version in $SOURCE/debian/changelog" >&2; exit 1; }

# export_tree DEST: the files git knows in SOURCE (tracked, and new ones not
# ignored), as a fresh clone of this work would hold them, without build
# folders or anything an earlier package build left.
export_tree() {
    local dest=$1 listed
    git -C "$SOURCE" rev-parse --is-inside-work-tree > /dev/null 2>&1 ||
        { echo "FAIL: $SOURCE is not a git work tree, so there is no clean tree to package" >&2; return 1; }
    mkdir -p "$dest" || return 1
    listed=$(mktemp) || return 1
    ( cd "$SOURCE" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done ) > "$listed"
    tar -C "$SOURCE" --null -T "$listed" -cf - | tar -C "$dest" -xf -
    local status=$?
    rm -f "$listed"
    return "$status"
}

# build_packages FOLDER [VAR=VALUE...]: `dpkg-buildpackage -us -uc -b` in a
# clean tree at FOLDER/orbitex-VERSION, as a packager runs it (build options
# and profiles of the caller's shell do not leak in) or with the variables
# given; the packages land in FOLDER, the log in FOLDER/build.log, and the
# tree is removed after.
build_packages() {
    local folder=$1; shift
    local tree="$folder/orbitex-$VERSION"
    export_tree "$tree" || return 1
    ( cd "$tree" && env -u DEB_BUILD_PROFILES DEB_BUILD_OPTIONS="parallel=$(nproc)" "$@" \
        dpkg-buildpackage -us -uc -b ) > "$folder/build.log" 2>&1
    local status=$?
    rm -rf "$tree"
    if [ "$status" != 0 ]; then
        tail -n 40 "$folder/build.log" >&2
        echo "FAIL: dpkg-buildpackage in $tree ended with status $status (log: $folder/build.log)" >&2
        return 1
    fi
}

# The packages one build gives, by file name.
PACKAGE_FILES=("orbitex_${VERSION}_$(dpkg --print-architecture).deb" "orbitex-data_${VERSION}_all.deb"
               "orbitex-dbgsym_${VERSION}_$(dpkg --print-architecture).deb")
