#!/usr/bin/env bash
# The package command: installs what is missing, the build dependencies that debian/control names
# among it, and builds the Debian source and binary packages of the project with
# dpkg-buildpackage, unsigned, from a copy of its tree in build/package/raydemo-VERSION. They land
# in build/package: raydemo_VERSION.dsc and raydemo_VERSION.tar.xz, the source;
# raydemo_VERSION_ARCH.deb, and raydemo-dbgsym_VERSION_ARCH.deb with its debugging symbols;
# raydemo_VERSION_ARCH.changes and .buildinfo, which list them all. debian/ says how: dh with its
# CMake build, which also runs the frame tests, unless DEB_BUILD_OPTIONS holds nocheck.
# usage: build-package.sh [OUTPUT_FOLDER], build/package unless given
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh package
version=$(dpkg-parsechangelog -SVersion)
out=$(realpath -m "${1:-build/package}")
tree=$out/raydemo-$version

# The source package holds the tree as it is, without what builds leave in it: the files that git
# tracks, and those it would add, or without a git checkout, everything but build/.
rm -rf "$out"
mkdir -p "$tree"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # A tracked file deleted from the tree is left out, as the next commit would leave it.
    git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' path; do
            if [ -e "$path" ] || [ -L "$path" ]; then printf '%s\0' "$path"; fi
        done | tar --null -cf - -T - | tar -xf - -C "$tree"
else
    tar --exclude=./build -cf - . | tar -xf - -C "$tree"
fi
(cd "$tree" && dpkg-buildpackage -us -uc -j"$(nproc)")
arch=$(dpkg --print-architecture)
deb=$out/raydemo_${version}_$arch.deb
echo "$(realpath --relative-to=. "$out"): raydemo_$version.dsc, raydemo_${version}_$arch.deb" \
    "($(dpkg-deb -f "$deb" Installed-Size) KiB installed; depends on $(dpkg-deb -f "$deb" Depends))," \
    "raydemo_${version}_$arch.changes"
