#!/usr/bin/env bash
# The test command: installs what is missing, then builds and runs every test, in parts:
#   1. the release build that the demo command builds, on the classic SDL 1.2;
#   2. the same build's whole suite again on sdl12-compat, the SDL 1.2 built on SDL 2;
#   3. everything built with AddressSanitizer and UndefinedBehaviorSanitizer, and the audio slot's
#      tests so built again on sdl12-compat;
#   4. the tests that run threads (the fast frame's and the audio loader's) with ThreadSanitizer;
#   5. a Clang build, for Clang's warnings, with its unit and frame tests;
#   6. the web build, its frames under node and its page in headless Chromium;
#   7. the Windows build, cross-built with mingw-w64, and its tests under wine;
#   8. the Debian packages, made with dpkg-buildpackage: checked, installed, started, read, tested
#      by autopkgtest and removed; then made again elsewhere and later, and compared; and built
#      as Debian's builders build them, by sbuild in clean chroots, for amd64 and cross-built for
#      arm64 and armhf, and checked by piuparts.
# Every build treats warnings as errors, and is configured by a preset (CMakePresets.json). Every
# part has a time limit that ends it with a message, and every test one of its own; a failing part
# does not stop the others, and the last line says whether all passed.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
failed=()

part() { # name, minutes, command...
    local name=$1 minutes=$2
    shift 2
    echo "== $name"
    timeout --kill-after=30 "$((minutes * 60))" "$@"
    local status=$?
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
        echo "== $name: stopped, unfinished after its $minutes minutes"
        failed+=("$name (unfinished after $minutes minutes)")
    elif [ "$status" -ne 0 ]; then
        failed+=("$name")
    fi
}

build() { # preset, its build folder
    echo "cmake --preset $1 >/dev/null && cmake --build $2 -j $jobs"
}

# A test that hangs is stopped, and said to have, after 10 minutes.
ctest=(ctest --output-on-failure -j "$jobs" --timeout 600 --test-dir)

part "installing what is missing" 30 bash tools/install-deps.sh test
if [ "${#failed[@]}" -gt 0 ]; then
    echo "== FAILED: the packages the tests need are not all installed"
    exit 1
fi
compat=$(bash tools/sdl-library-dir.sh libsdl1.2-compat)
classic=$(bash tools/sdl-library-dir.sh libsdl1.2debian)
if [ -z "$compat" ] || [ -z "$classic" ]; then
    echo "== FAILED: dpkg lists no SDL 1.2 library (libsdl1.2debian, libsdl1.2-compat)"
    exit 1
fi

part "release build" 20 sh -c "$(build tests build/release)"
part "tests on the classic SDL 1.2 ($classic)" 20 \
    env SDL12_EXPECTED_DIR="$classic" "${ctest[@]}" build/release
part "tests on sdl12-compat ($compat)" 20 \
    env SDL12_EXPECTED_DIR="$compat" LD_LIBRARY_PATH="$compat${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
    "${ctest[@]}" build/release
part "address and undefined-behaviour sanitizer build" 30 sh -c "$(build asan build/asan)"
part "tests with address and undefined-behaviour sanitizers" 30 \
    "${ctest[@]}" build/asan
part "the audio slot's tests with those sanitizers on sdl12-compat, whose loader is SDL 2's" 15 \
    env LD_LIBRARY_PATH="$compat${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
    "${ctest[@]}" build/asan -R '^(AUDIO\.|wav_fuzz$)'
part "thread sanitizer build" 30 sh -c "$(build tsan build/tsan)"
part "tests that run threads, with thread sanitizer" 30 \
    "${ctest[@]}" build/tsan -L thread
part "clang build" 20 sh -c "$(build clang build/clang)"
part "unit and frame tests of the clang build" 15 \
    "${ctest[@]}" build/clang -R "^[A-Z]"
part "web build" 15 bash tools/build-web.sh
part "web: the frames under node and the page in headless Chromium" 15 \
    bash tests/web-test.sh build/release build/web
part "Windows build" 30 bash tools/build-windows.sh
part "Windows: the tests, the frames, the sound, the demo and the zip under wine" 30 \
    bash tests/windows-test.sh build/release build/windows
part "Debian package, with dpkg-buildpackage" 20 bash tools/build-package.sh
part "Debian package: lintian, installed, started, its manual page, autopkgtest, removed" 20 \
    bash tests/package-test.sh \
    "build/package/raydemo_$(dpkg-parsechangelog -SVersion)_$(dpkg --print-architecture).changes"
part "Debian package: made again elsewhere and later, the same" 20 \
    bash tests/reproducible-test.sh build/package
part "Debian package: built by sbuild in clean chroots, cross-built, and piuparts" 45 \
    bash tools/check-package-builds.sh

if [ "${#failed[@]}" -eq 0 ]; then
    echo "== all tests passed"
else
    printf '== FAILED: %s\n' "${failed[@]}"
    exit 1
fi
