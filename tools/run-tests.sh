#!/usr/bin/env bash
# The test command: installs what is missing, then builds and runs every test, in parts:
#   1. the release build that the demo command builds, on the classic SDL 1.2;
#   2. the same build's whole suite again on sdl12-compat, the SDL 1.2 built on SDL 2;
#   3. everything built with AddressSanitizer and UndefinedBehaviorSanitizer;
#   4. the tests that run threads (the fast frame's and the audio loader's) with ThreadSanitizer;
#   5. a Clang build, for Clang's warnings, with its unit and frame tests;
#   6. the web build, its frames under node and its page in headless Chromium.
# Every build treats warnings as errors, and is configured by a preset (CMakePresets.json). A
# failing part does not stop the others; the last line says whether all passed.
set -uo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh test || exit 1
jobs=$(nproc)
compat=$(bash tools/sdl-library-dir.sh libsdl1.2-compat)
classic=$(bash tools/sdl-library-dir.sh libsdl1.2debian)
if [ -z "$compat" ] || [ -z "$classic" ]; then
    echo "== FAILED: dpkg lists no SDL 1.2 library (libsdl1.2debian, libsdl1.2-compat)"
    exit 1
fi
failed=()

build() { # preset, its build folder
    cmake --preset "$1" >/dev/null && cmake --build "$2" -j "$jobs"
}

part() { # name, command...
    local name=$1
    shift
    echo "== $name"
    "$@" || failed+=("$name")
}

part "release build" build tests build/release
part "tests on the classic SDL 1.2 ($classic)" \
    env SDL12_EXPECTED_DIR="$classic" ctest --test-dir build/release --output-on-failure -j "$jobs"
part "tests on sdl12-compat ($compat)" \
    env SDL12_EXPECTED_DIR="$compat" LD_LIBRARY_PATH="$compat${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
    ctest --test-dir build/release --output-on-failure -j "$jobs"
part "address and undefined-behaviour sanitizer build" build asan build/asan
part "tests with address and undefined-behaviour sanitizers" \
    ctest --test-dir build/asan --output-on-failure -j "$jobs"
part "thread sanitizer build" build tsan build/tsan
part "tests that run threads, with thread sanitizer" \
    ctest --test-dir build/tsan --output-on-failure -j "$jobs" -L thread
part "clang build" build clang build/clang
part "unit and frame tests of the clang build" \
    ctest --test-dir build/clang --output-on-failure -j "$jobs" -R "^[A-Z]"
part "web build" bash tools/build-web.sh
part "web: the frames under node and the page in headless Chromium" \
    bash tests/web-test.sh build/release build/web

if [ "${#failed[@]}" -eq 0 ]; then
    echo "== all tests passed"
else
    printf '== FAILED: %s\n' "${failed[@]}"
    exit 1
fi
