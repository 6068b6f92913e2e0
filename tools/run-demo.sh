#!/usr/bin/env bash
# The demo command: installs what is missing, builds the demo and starts raydemo, the demo for a
# person to watch and hear, with the arguments given (raydemo --help lists them). On a display it
# runs on sdl12-compat, the SDL 1.2 built on SDL 2, which waits for the display's refresh at each
# flip; a library you have chosen with LD_LIBRARY_PATH stays yours.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh demo
cmake --preset release >/dev/null
cmake --build build/release -j "$(nproc)"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${LD_LIBRARY_PATH:-}" ] &&
    compat=$(bash tools/sdl-library-dir.sh libsdl1.2-compat); then
    export LD_LIBRARY_PATH=$compat
fi
exec build/release/raydemo "$@"
