#!/usr/bin/env bash
# The Windows command: installs what is missing (Debian's mingw-w64, dpkg-dev and GoogleTest's
# sources), builds SDL 1.2 for 64-bit Windows from Debian's own source package of it, cross-builds
# the demo, the capture tool, the benchmark and the tests that run under wine into build/windows,
# and packs build/windows/raydemo-VERSION-windows-x86_64.zip: everything a Windows user needs to
# run them.
#
# The source package comes as tools/get-sdl-source.sh gets it, into build/windows-sdl-source.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh windows
top=$PWD
sdl=$top/build/windows-sdl
sdl_source=$top/build/windows-sdl-source
windows=$top/build/windows

# SDL 1.2 for Windows, from Debian's source package of the version that Debian builds for this
# machine: SDL.dll, its import library and its headers, in build/windows-sdl.
if [ ! -f "$sdl/bin/SDL.dll" ]; then
    bash tools/get-sdl-source.sh "$sdl_source"
    version=$(cat "$sdl_source/version")
    echo "building SDL for Windows, which takes a few minutes"
    (cd "$sdl_source/sdl" &&
        ./configure -q --build="$(dpkg-architecture -qDEB_BUILD_GNU_TYPE)" \
            --host=x86_64-w64-mingw32 --prefix="$sdl" --disable-static \
            CC=x86_64-w64-mingw32-gcc-posix >../configure.log &&
        make -s -j "$(nproc)" >../make.log 2>&1 && make -s install >../install.log 2>&1) || {
        echo "build-windows: SDL did not build; see $sdl_source/*.log" >&2
        exit 1
    }
    cp "$sdl_source/sdl/COPYING" "$sdl/COPYING"
    cat >"$sdl/SOURCE" <<SOURCE
SDL.dll is SDL $(sed -n 's/^Version: //p' "$sdl/lib/pkgconfig/sdl.pc") for 64-bit Windows, under the GNU Lesser General Public
License 2.1 (SDL-COPYING.txt), built from Debian's source package libsdl1.2, version $version:

$(sed 's/^/    /' "$sdl_source/uris")

by raydemo's tools/build-windows.sh, with Debian's mingw-w64 (gcc $(x86_64-w64-mingw32-gcc-posix -dumpversion)):

    ./configure --host=x86_64-w64-mingw32 --disable-static
SOURCE
fi

cmake --preset windows >/dev/null
cmake --build "$windows" -j "$(nproc)"

# The zip: the demos, GUI programs, and the tune beside them; the capture tool and the benchmark,
# console programs; SDL.dll with its licence and where it came from; and what a Windows user
# needs to know.
name=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$windows/CMakeCache.txt")
name=raydemo-$name-windows-x86_64
staging=$windows/zip/$name
rm -rf "$windows/zip" "$windows/$name.zip"
mkdir -p "$staging"
cp "$windows/raydemo.exe" "$windows/raydemo-unpaced.exe" "$windows/capture.exe" \
    "$windows/benchmark.exe" "$windows/tune.wav" \
    "$sdl/bin/SDL.dll" "$staging/"
x86_64-w64-mingw32-strip "$staging"/*.exe "$staging"/*.dll
cp "$sdl/COPYING" "$staging/SDL-COPYING.txt"
cp "$sdl/SOURCE" "$staging/SDL-SOURCE.txt"
cp LICENSE "$staging/LICENSE.txt"
cp packaging/windows-readme.txt "$staging/README.txt"
# Windows' own tools read line ends as \r\n.
sed -i 's/$/\r/' "$staging"/*.txt
(cd "$windows/zip" && cmake -E tar cf "../$name.zip" --format=zip "$name")
echo "the Windows build is in $windows; for a Windows user: $windows/$name.zip"
