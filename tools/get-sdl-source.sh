#!/usr/bin/env bash
# Unpacks Debian's own source package of SDL 1.2, of the version that Debian builds for this
# machine, into FOLDER/sdl, with FOLDER/uris listing the files it came from, FOLDER/version its
# version and FOLDER/sums the SHA-256 of each file as unpacked: for the builds that compile SDL themselves, for Windows (tools/build-windows.sh) and
# for the web (tools/build-web.sh). The files come, once, through an apt configuration of this
# script's own, in build/sdl-source: the machine's own sources and lists are left as they are.
# It needs dpkg-dev, for dpkg-source. Two runs at once, for the two builds, take turns at the
# cache.
# usage: get-sdl-source.sh FOLDER
set -euo pipefail
folder=$(realpath -m "$1")
cd "$(dirname "$0")/.."
cache=$PWD/build/sdl-source
mkdir -p build
exec 9>"$cache.lock"
flock 9

version=$(apt-cache policy libsdl1.2debian | awk '/Candidate:/ {print $2}')
read -r mirror suite < <(apt-cache policy libsdl1.2debian |
    awk '/^ +[0-9]+ https?:\/\// {split($3, s, "/"); print $2, s[1]; exit}')
if [ -z "$version" ] || [ -z "$mirror" ]; then
    echo "get-sdl-source: apt knows of no libsdl1.2debian to take the source of SDL 1.2 from" >&2
    exit 1
fi
if [ ! -f "$cache/$version/uris" ]; then
    rm -rf "$cache"
    mkdir -p "$cache/lists/partial" "$cache/cache/archives/partial" "$cache/$version"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $suite main" \
        >"$cache/sources.list"
    apt=(apt-get -q -o Dir::Etc::SourceList="$cache/sources.list"
        -o Dir::Etc::SourceParts="$cache/no-parts" -o Dir::State::Lists="$cache/lists"
        -o Dir::Cache="$cache/cache" -o APT::Sandbox::User=root)
    echo "getting the source of SDL $version from $mirror"
    "${apt[@]}" update
    (cd "$cache/$version" &&
        "${apt[@]}" --print-uris source "libsdl1.2=$version" | grep -o "^'[^']*'" | tr -d "'" \
            >uris.part &&
        "${apt[@]}" source --download-only "libsdl1.2=$version" && mv uris.part uris)
fi
rm -rf "$folder"
mkdir -p "$folder"
dpkg-source -x "$cache/$version"/*.dsc "$folder/sdl" >/dev/null
cp "$cache/$version/uris" "$folder/uris"
echo "$version" >"$folder/version"
(cd "$folder" && find sdl -type f -print0 | sort -z | xargs -0 sha256sum >sums)
