#!/usr/bin/env bash
# The demo command: installs what is missing, builds the demo and starts raydemo, the demo for a
# person to watch and hear, with the arguments given (raydemo --help lists them). On a display it
# runs on sdl12-compat, the SDL 1.2 built on SDL 2, which waits for the display's refresh at each
# flip; a library you have chosen with LD_LIBRARY_PATH stays yours. The build says nothing unless
# it fails, when it shows the compiler's complaints and where its whole log is.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh demo
[ -x build/release/raydemo ] || echo "run-demo: building the demo in build/release, once: a minute or two"
cmake --preset release >/dev/null
log=build/release/build.log
if ! cmake --build build/release -j "$(nproc)" >"$log" 2>&1; then
    grep -E -A3 'error|Error' "$log" | head -n 40 >&2
    echo "run-demo: the build failed; all it said is in $log" >&2
    exit 1
fi
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${LD_LIBRARY_PATH:-}" ] &&
    compat=$(bash tools/sdl-library-dir.sh libsdl1.2-compat); then
    export LD_LIBRARY_PATH=$compat
fi
exec build/release/raydemo "$@"
