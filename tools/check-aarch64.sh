#!/usr/bin/env bash
# The same frames on 64-bit ARM: cross-builds the demos and the capture tool for aarch64, runs the
# capture tool under qemu over a whole cycle of the animation plus one frame, and compares every
# frame's digest with the native build's. CI runs it after the test command.
#
# It changes the machine, which suits a CI machine more than a user's: it adds the arm64
# architecture to dpkg and installs the cross compiler, qemu-user and the arm64 runtime of SDL 1.2
# and libpng (libsdl1.2debian:arm64, libpng16-16:arm64, with their arm64 dependencies). apt keeps
# packages of both architectures at one version, so it may upgrade the machine's own copies of
# shared libraries such as libc6 or libpng16-16. The arm64 headers of SDL, libpng and zlib are
# unpacked into build/aarch64-root instead of being installed: libsdl1.2-dev:arm64 would remove
# libsdl1.2-dev. The preset "aarch64" (CMakePresets.json) builds with them; once this has run,
# `cmake --preset aarch64 && cmake --build build/aarch64` builds build/aarch64/raydemo and
# build/aarch64/raydemo-unpaced.
set -euo pipefail
cd "$(dirname "$0")/.."
native=build/release
cross=build/aarch64
root=$PWD/build/aarch64-root

bash tools/install-deps.sh aarch64

rm -rf "$root"
mkdir -p "$root"
(cd "$root" && apt-get download -q libsdl1.2-dev:arm64 libpng-dev:arm64 zlib1g-dev:arm64 &&
    for deb in *.deb; do dpkg-deb -x "$deb" .; done && rm ./*.deb)

cmake --preset release >/dev/null
cmake --build "$native" -j "$(nproc)" --target capture
cmake --preset aarch64 >/dev/null
cmake --build "$cross" -j "$(nproc)"
for program in "$cross/raydemo" "$cross/raydemo-unpaced" "$cross/tools/capture"; do
    echo "$program: $(readelf -h "$program" | awk -F: '/Machine:/ {gsub(/^ +/, "", $2); print $2}')"
done

frames=1-361
"$native/tools/capture" --digest "$frames" >"$native/digests.txt"
# On one core the capture tool draws with one thread. Debian 12's qemu-user hangs whenever the
# program it runs starts a thread (a std::thread that does nothing hangs as well), and threads
# change no arithmetic: the one thread runs the same vector code.
QEMU_LD_PREFIX=/usr/aarch64-linux-gnu taskset -c 0 qemu-aarch64 "$cross/tools/capture" \
    --digest "$frames" >"$cross/digests.txt"
if cmp -s "$native/digests.txt" "$cross/digests.txt"; then
    echo "aarch64: frames $frames have the native build's digests"
else
    echo "aarch64: FAILED: digests differ from the native build's:"
    diff "$native/digests.txt" "$cross/digests.txt" | head -20
    exit 1
fi
