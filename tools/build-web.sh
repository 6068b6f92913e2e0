#!/usr/bin/env bash
# The web command: installs what is missing (Debian's emscripten and dpkg-dev), unpacks Debian's
# source of SDL 1.2, whose audio code the page compiles in (tools/get-sdl-source.sh), builds the
# demo for the browser into build/web/site, a static site that starts at index.html, with SDL's
# licence and where its source came from (SDL-COPYING.txt, SDL-SOURCE.txt), and the node program
# that the tests hold to the native build's frames (build/web/web-digests.js).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh web
# Once: a tree changed since is built as it is, and SDL-SOURCE.txt says that it is not Debian's.
[ -f build/web-sdl-source/sdl/src/audio/SDL_wave.c ] && [ -f build/web-sdl-source/sums ] ||
    bash tools/get-sdl-source.sh build/web-sdl-source
cmake --preset web >/dev/null
cmake --build build/web -j "$(nproc)"
echo "the web build is in build/web/site; to look at it: bash tools/serve-web.sh"
