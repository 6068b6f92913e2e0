#!/usr/bin/env bash
# Installs the Debian packages that are missing: "demo" for building and watching the demo, "web"
# for building it for the browser, "test" for the whole test suite, which needs both and more.
# usage: install-deps.sh demo|web|test
set -euo pipefail

# To build: a compiler, CMake, SDL 1.2 and libpng (for the capture tool). To watch: sdl12-compat,
# the SDL 1.2 on SDL 2 that paces and scales the window, and xdpyinfo for the screen's size.
demo=(cmake make g++ libsdl1.2-dev libpng-dev libsdl1.2-compat x11-utils)
# Emscripten, which brings its node and its Python.
web=(cmake make emscripten)
case "${1:-demo}" in
demo) packages=("${demo[@]}") ;;
web) packages=("${web[@]}") ;;
test)
    # Clang for its warnings; a virtual X server and a way to press keys in it; valgrind; sox for
    # ADPCM files; Chromium, its driver and Selenium for the web page.
    packages=("${demo[@]}" "${web[@]}" clang libgtest-dev xvfb xauth xdotool valgrind sox chromium
        chromium-driver python3-selenium)
    ;;
*)
    echo "usage: install-deps.sh demo|web|test" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
if [ "${#missing[@]}" -gt 0 ]; then
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
