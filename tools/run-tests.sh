#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: once on the release build that the
# demo command builds, once with AddressSanitizer and UndefinedBehaviorSanitizer, and the
# audio thread's test with ThreadSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh test
jobs=$(nproc)

build() {  # directory, cmake options...
    local dir=$1
    shift
    cmake -S . -B "$dir" -DBUILD_TESTING=ON "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

build build/release -DCMAKE_BUILD_TYPE=Release
build build/asan -DCMAKE_BUILD_TYPE=Debug -DDEMO_SANITIZE=address,undefined
build build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDEMO_SANITIZE=thread

echo "== release build"
ctest --test-dir build/release --output-on-failure -j "$jobs"
echo "== address and undefined-behaviour sanitizers"
ctest --test-dir build/asan --output-on-failure -j "$jobs"
echo "== thread sanitizer"
ctest --test-dir build/tsan --output-on-failure -L thread
