#!/usr/bin/env bash
# The same frames and the same tune on every Debian release architecture beside amd64:
# cross-builds the frame code, the capture tool and the tune's renderer, without SDL, for i386,
# armhf, ppc64el, s390x and arm64 with Debian's cross compilers, runs each under qemu-user over a
# whole cycle of the animation plus one frame, and compares every frame's digest with the native
# build's, whose own are first held to the golden frames; and renders the tune there, whose digest
# must be the native build's. The i386 build is also run on a Pentium III, which has no SSE2, to see it refuse in one
# line. Then the demos themselves are cross-built with SDL for arm64. CI runs it after the test
# command.
#
# It changes the machine, which suits a CI machine more than a user's: it installs the cross
# compilers and qemu-user, adds the arm64 architecture to dpkg and installs the arm64 runtime of
# SDL 1.2 and libpng (libsdl1.2debian:arm64, libpng16-16:arm64, with their arm64 dependencies).
# apt keeps packages of both architectures at one version, so it may upgrade the machine's own
# copies of shared libraries such as libc6 or libpng16-16. The arm64 headers of SDL, libpng and
# zlib are unpacked into build/aarch64-root instead of being installed: libsdl1.2-dev:arm64 would
# remove libsdl1.2-dev. The preset "aarch64" (CMakePresets.json) builds with them; once this has
# run, `cmake --preset aarch64 && cmake --build build/aarch64` builds build/aarch64/raydemo and
# build/aarch64/raydemo-unpaced.
set -euo pipefail
cd "$(dirname "$0")/.."
frames=1-361
# Debian's name of each architecture, its compiler's GNU triplet and qemu's name of its processor.
architectures='i386 i686-linux-gnu i386
armhf arm-linux-gnueabihf arm
ppc64el powerpc64le-linux-gnu ppc64le
s390x s390x-linux-gnu s390x
arm64 aarch64-linux-gnu aarch64'

# Says whether what an architecture's build left in its folder is the native build's: the
# digests of frames 1-361, frame 10 as raw pixels and the tune's digest, a line each.
compare() { # architecture, its folder, the native build's folder
    local arch=$1 build=$2 native=$3 failed=0
    if [ ! -s "$build/digests.txt" ]; then
        echo "$arch: FAILED: the capture tool did not run to its end"
        failed=1
    elif cmp -s "$native/digests.txt" "$build/digests.txt"; then
        echo "$arch: frames $frames have the native build's digests"
    else
        echo "$arch: FAILED: $(diff "$native/digests.txt" "$build/digests.txt" | grep -c '^>') of" \
            "frames $frames differ from the native build's, the first:"
        diff "$native/digests.txt" "$build/digests.txt" | head -4
        failed=1
    fi
    # A raw frame is bytes in one order, whatever order the processor keeps a word's bytes in.
    if [ -s "$build/frame-10.raw" ] && cmp -s "$native/frame-10.raw" "$build/frame-10.raw"; then
        echo "$arch: frame 10 as raw pixels has the native build's bytes"
    else
        echo "$arch: FAILED: frame 10 as raw pixels differs from the native build's"
        failed=1
    fi
    if [ -s "$build/tune.txt" ] && cmp -s "$native/tune.txt" "$build/tune.txt"; then
        echo "$arch: the tune, rendered here, has the native build's digest"
    else
        echo "$arch: FAILED: the tune rendered here is $(cat "$build/tune.txt" 2>/dev/null), natively" \
            "$(cat "$native/tune.txt")"
        failed=1
    fi
    return $failed
}

# The native frames themselves are first held to the golden ones (tests/golden_frames.h), so that
# a fault in the frame code, which every build would share, shows too; then each architecture's
# are held to them. The folders are ROOT/release and ROOT/cross-ARCH.
compare_all() { # root
    local root=$1 native=$1/release failed=0
    sh tests/golden-digests.sh >"$native/golden.txt"
    if [ -s "$native/golden.txt" ] && ! grep -v -x -F -f "$native/digests.txt" "$native/golden.txt" \
        >"$native/wrong.txt"; then
        echo "native: frames $frames hold the golden frames of tests/golden_frames.h"
    else
        echo "native: FAILED: the native build draws these golden frames otherwise:" \
            "$(tr '\n' ' ' <"$native/wrong.txt")"
        failed=1
    fi
    while read -r arch _; do
        compare "$arch" "$root/cross-$arch" "$native" || failed=1
    done <<<"$architectures"
    return $failed
}

# With --compare ROOT, only what ROOT's folders hold is compared: the check's own test plants
# what each build would leave.
if [ "${1:-}" = --compare ]; then
    compare_all "$2"
    exit
fi

native=build/release
bash tools/install-deps.sh architectures

cmake --preset release >/dev/null
cmake --build "$native" -j "$(nproc)" --target capture make-tune
"$native/capture" --digest "$frames" >"$native/digests.txt"
"$native/capture" --raw 10 >"$native/frame-10.raw"
"$native/make-tune" --digest music/tune.score >"$native/tune.txt"

while read -r arch triplet processor; do
    build=build/cross-$arch
    cmake -S . -B "$build" --toolchain cmake/linux-cross.cmake -DRAYDEMO_CROSS="$triplet" \
        -DRAYDEMO_FRAMES_ONLY=ON -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
        >/dev/null
    cmake --build "$build" -j "$(nproc)" --target capture make-tune >/dev/null
    rm -f "$build/digests.txt" "$build/frame-10.raw" "$build/tune.txt"
    # On one core the capture tool draws with one thread. Debian 12's qemu-user hangs whenever the
    # program it runs starts a thread (a std::thread that does nothing hangs as well), and threads
    # change no arithmetic: the one thread runs the same vector code. A run that does not end
    # leaves no digests.
    run() { QEMU_LD_PREFIX=/usr/$triplet taskset -c 0 timeout 600 "qemu-$processor" "$@"; }
    run "$build/capture" --digest "$frames" >"$build/digests.part" &&
        mv "$build/digests.part" "$build/digests.txt" || true
    run "$build/capture" --raw 10 >"$build/frame-10.raw" || true
    run "$build/make-tune" --digest music/tune.score >"$build/tune.txt" || true
done <<<"$architectures"
failed=0
compare_all build || failed=1

# i386's build computes with SSE2, which Debian's i386 baseline lacks: without it, one line and
# status 1, before anything else runs.
status=0
QEMU_LD_PREFIX=/usr/i686-linux-gnu timeout 60 qemu-i386 -cpu pentium3 \
    build/cross-i386/capture --digest 1 >/dev/null 2>build/cross-i386/pentium3.txt || status=$?
if [ "$status" -eq 1 ] && [ "$(wc -l <build/cross-i386/pentium3.txt)" -eq 1 ] &&
    grep -q "^capture: this build needs a processor with SSE2" build/cross-i386/pentium3.txt; then
    echo "i386: on a processor without SSE2 it says so and ends with status 1"
else
    echo "i386: FAILED: on a Pentium III, status $status: $(cat build/cross-i386/pentium3.txt)"
    failed=1
fi

# The demos themselves, with SDL, for arm64.
root=$PWD/build/aarch64-root
rm -rf "$root"
mkdir -p "$root"
(cd "$root" && apt-get download -q libsdl1.2-dev:arm64 libpng-dev:arm64 zlib1g-dev:arm64 &&
    for deb in *.deb; do dpkg-deb -x "$deb" .; done && rm ./*.deb)
cmake --preset aarch64 --fresh >/dev/null
cmake --build build/aarch64 -j "$(nproc)" --target raydemo-unpaced raydemo
for program in build/aarch64/raydemo build/aarch64/raydemo-unpaced; do
    echo "$program: $(readelf -h "$program" | awk -F: '/Machine:/ {gsub(/^ +/, "", $2); print $2}')"
done
exit "$failed"
