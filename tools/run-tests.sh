#!/usr/bin/env bash
# The test command: installs what is missing, then builds and runs every test, in parts:
#   1. the release build that the demo command builds, on the classic SDL 1.2;
#   2. the same build's whole suite again on sdl12-compat, the SDL 1.2 built on SDL 2;
#   3. everything built with AddressSanitizer and UndefinedBehaviorSanitizer;
#   4. the tests that run threads (the frame path's and the audio loader's) with ThreadSanitizer;
#   5. a Clang build, for Clang's warnings, with its unit and frame tests.
# Every build treats warnings as errors. A failing part does not stop the others; the last line
# says whether all passed.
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

build() { # directory, cmake options...
    local dir=$1
    shift
    cmake -S . -B "$dir" -DBUILD_TESTING=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@" >/dev/null &&
        cmake --build "$dir" -j "$jobs"
}

part() { # name, command...
    local name=$1
    shift
    echo "== $name"
    "$@" || failed+=("$name")
}

part "release build" build build/release -DCMAKE_BUILD_TYPE=Release
part "tests on the classic SDL 1.2 ($classic)" \
    env SDL12_EXPECTED_DIR="$classic" ctest --test-dir build/release --output-on-failure -j "$jobs"
part "tests on sdl12-compat ($compat)" \
    env SDL12_EXPECTED_DIR="$compat" LD_LIBRARY_PATH="$compat${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}" \
    ctest --test-dir build/release --output-on-failure -j "$jobs"
part "address and undefined-behaviour sanitizer build" \
    build build/asan -DCMAKE_BUILD_TYPE=Debug -DDEMO_SANITIZE=address,undefined
part "tests with address and undefined-behaviour sanitizers" \
    ctest --test-dir build/asan --output-on-failure -j "$jobs"
part "thread sanitizer build" \
    build build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEMO_SANITIZE=thread
part "tests that run threads, with thread sanitizer" \
    ctest --test-dir build/tsan --output-on-failure -L thread
part "clang build" build build/clang -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++
part "unit and frame tests of the clang build" \
    ctest --test-dir build/clang --output-on-failure -j "$jobs" -R "^[A-Z]"

if [ "${#failed[@]}" -eq 0 ]; then
    echo "== all tests passed"
else
    printf '== FAILED: %s\n' "${failed[@]}"
    exit 1
fi
