#!/usr/bin/env bash
# The package command: installs what is missing, builds the demo with Debian's build flags, and
# packs build/raydemo_VERSION_ARCH.deb for this machine's architecture, and for arm64 too where the
# cross-build for it is at hand (tools/check-aarch64.sh has run). Debian's own tools compute what
# is not written in packaging/: the dependencies (dpkg-shlibdeps), the installed size
# (dpkg-gencontrol) and the package itself (dpkg-deb).
#
# The package holds /usr/games/raydemo, the demo for a person to watch and hear, and
# /usr/games/raydemo-unpaced, the demo itself; a desktop entry, icons made from frame 90 by the
# capture tool, a manual page in section 6 and AppStream metadata; and the copyright file.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh package
top=$PWD
# Every hardening Debian has, bindnow among them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
version=$(sed -n 's/^project(raydemo VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
# The date of the last commit, so that a package made again from the same tree is the same.
date_epoch=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
export SOURCE_DATE_EPOCH=$date_epoch
day=$(date -u -d "@$date_epoch" +%Y-%m-%d)
metainfo_id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' packaging/raydemo.metainfo.xml)

# The icons, from frame 90 of the demo: a square of it about the white sphere, scaled.
native_build=build/package/build
icons=build/package/icons
build_flags() { # architecture: Debian's build flags for it, hardening included, into `flags`
    local arch=$1
    local cppflags
    cppflags=$(dpkg-architecture -a"$arch" -c dpkg-buildflags --get CPPFLAGS)
    flags=(-DCMAKE_C_FLAGS="$(dpkg-architecture -a"$arch" -c dpkg-buildflags --get CFLAGS) $cppflags"
        -DCMAKE_CXX_FLAGS="$(dpkg-architecture -a"$arch" -c dpkg-buildflags --get CXXFLAGS) $cppflags"
        -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-architecture -a"$arch" -c dpkg-buildflags --get LDFLAGS)")
}

# Stages, controls and packs the package for one architecture from the demo built for it.
pack() { # architecture, the folder its programs were built in
    local arch=$1 built=$2
    local work=build/package/$arch
    local root=$work/root
    rm -rf "$work"
    mkdir -p "$work/debian" "$root/DEBIAN"
    cp packaging/control "$work/debian/control"
    {
        echo "raydemo ($version) unstable; urgency=medium"
        echo
        echo "  * Release $version."
        echo
        echo " -- $(sed -n 's/^Maintainer: //p' packaging/control)  $(date -u -R -d "@$date_epoch")"
    } >"$work/debian/changelog"

    for program in raydemo raydemo-unpaced; do
        install -D -m 755 "$built/$program" "$root/usr/games/$program"
        "$(strip_for "$arch")" --remove-section=.comment --remove-section=.note --strip-unneeded \
            "$root/usr/games/$program"
    done
    install -D -m 644 packaging/raydemo.desktop "$root/usr/share/applications/raydemo.desktop"
    install -d "$root/usr/share/metainfo"
    sed "s/@VERSION@/$version/; s/@DATE@/$day/" packaging/raydemo.metainfo.xml \
        >"$root/usr/share/metainfo/$metainfo_id.metainfo.xml"
    for icon in "$icons"/*.png; do
        size=$(basename "$icon" .png)
        install -D -m 644 "$icon" "$root/usr/share/icons/hicolor/${size}x${size}/apps/raydemo.png"
    done
    install -d "$root/usr/share/man/man6"
    sed "s/@VERSION@/$version/; s/@DATE@/$day/" packaging/raydemo.6 |
        gzip -9n >"$root/usr/share/man/man6/raydemo.6.gz"
    ln -s raydemo.6.gz "$root/usr/share/man/man6/raydemo-unpaced.6.gz"
    install -D -m 644 packaging/copyright "$root/usr/share/doc/raydemo/copyright"
    gzip -9n <"$work/debian/changelog" >"$root/usr/share/doc/raydemo/changelog.gz"
    chmod 644 "$root/usr/share/doc/raydemo/changelog.gz" "$root/usr/share/metainfo"/*.xml \
        "$root/usr/share/man/man6/raydemo.6.gz"

    (cd "$work" && dpkg-architecture -a"$arch" -c dpkg-shlibdeps -Tdebian/substvars \
        root/usr/games/raydemo root/usr/games/raydemo-unpaced &&
        dpkg-gencontrol -v"$version" -DArchitecture="$arch" -Proot -Tdebian/substvars)
    (cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum >DEBIAN/md5sums)
    find "$root" -exec touch -h -d "@$date_epoch" {} +
    dpkg-deb --root-owner-group --build "$root" "build/raydemo_${version}_$arch.deb" >/dev/null
    echo "build/raydemo_${version}_$arch.deb: $(dpkg-deb -f "build/raydemo_${version}_$arch.deb" \
        Installed-Size) KiB installed; depends on $(dpkg-deb -f "build/raydemo_${version}_$arch.deb" Depends)"
}

strip_for() { # architecture
    case $1 in
    "$(dpkg --print-architecture)") echo strip ;;
    arm64) echo aarch64-linux-gnu-strip ;;
    esac
}

native=$(dpkg --print-architecture)
build_flags "$native"
cmake --preset package "${flags[@]}" >/dev/null
cmake --build "$native_build" -j "$(nproc)" --target demo raydemo capture
rm -rf "$icons"
mkdir -p "$icons"
"$native_build/tools/capture" --png "$icons" 90
/usr/bin/python3 - "$icons/frame-90.png" "$icons" <<'PYTHON'
import sys
from PIL import Image

frame, folder = sys.argv[1:3]
picture = Image.open(frame)
# The white sphere with two red ones, above the scroller's text.
square = picture.crop((50, 0, 240, 190))
for size in (16, 24, 32, 48, 64, 128, 256):
    square.resize((size, size), Image.LANCZOS).save(f"{folder}/{size}.png", optimize=True)
PYTHON
rm "$icons/frame-90.png"
pack "$native" "$native_build"

if [ "$native" = amd64 ] && [ -d build/aarch64-root ] && command -v aarch64-linux-gnu-g++ >/dev/null; then
    build_flags arm64
    cmake --preset package-arm64 "${flags[@]}" >/dev/null
    cmake --build build/package/build-arm64 -j "$(nproc)" --target demo raydemo
    pack arm64 build/package/build-arm64
else
    echo "no package for arm64: its cross-build is not at hand (tools/check-aarch64.sh sets it up)"
fi
