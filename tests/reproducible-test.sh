#!/usr/bin/env bash
# The Debian package made again from the same tree, in another folder, three days later by the
# clock, in another time zone, locale and umask, and without its tests, is the same to the byte:
# raydemo_VERSION_ARCH.deb and its debugging symbols. Where a file differs, diffoscope says where.
# The later clock is libfaketime's, which only the build sees.
# usage: reproducible-test.sh FIRST_PACKAGE_FOLDER
set -uo pipefail
first=$(realpath "$1")
cd "$(dirname "$0")/.."
again=$(mktemp -d /tmp/raydemo-again.XXXXXX)
trap 'rm -rf "$again"' EXIT
# shellcheck source=tests/checks.sh
source tests/checks.sh

build_again() {
    (umask 002 && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 DEB_BUILD_OPTIONS=nocheck \
        timeout 1200 faketime -f "+3d" bash tools/build-package.sh "$again/elsewhere/package") \
        >"$again/build.log" 2>&1 || { tail -20 "$again/build.log"; return 1; }
}
check "the package builds again, elsewhere and later" build_again

same() { # file name
    if cmp -s "$first/$1" "$again/elsewhere/package/$1"; then return 0; fi
    echo "$1 differs:"
    timeout 300 diffoscope --text - "$first/$1" "$again/elsewhere/package/$1" | head -60
    return 1
}
version=$(dpkg-parsechangelog -SVersion)
arch=$(dpkg --print-architecture)
for deb in "raydemo_${version}_$arch.deb" "raydemo-dbgsym_${version}_$arch.deb"; do
    check "$deb is the same to the byte" same "$deb"
done

echo "reproducible: $failures failed"
[ "$failures" -eq 0 ]
