#!/usr/bin/env bash
# The web command: installs what is missing (Debian's emscripten and dpkg-dev), unpacks Debian's
# source of SDL 1.2, whose audio code the page compiles in (tools/get-sdl-source.sh), builds the
# demo for the browser into build/web/site, a static site that starts at index.html, with SDL's
# licence and where its source came from, and the node program that the tests hold to the native
# build's frames (build/web/web-digests.js).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh web
# Debian's emscripten finds its JavaScript modules there.
export NODE_PATH=/usr/share/nodejs
# Once: a tree changed since is built as it is.
[ -f build/web-sdl-source/sdl/src/audio/SDL_wave.c ] || bash tools/get-sdl-source.sh build/web-sdl-source
cmake --preset web >/dev/null
cmake --build build/web -j "$(nproc)"
cat >build/web/site/SDL-SOURCE.txt <<SOURCE
index.wasm holds these files of SDL 1.2, under the GNU Lesser General Public License 2.1
(SDL-COPYING.txt): src/audio/SDL_wave.c, src/audio/SDL_audiocvt.c, src/audio/SDL_mixer.c,
src/file/SDL_rwops.c and src/SDL_error.c, from Debian's source package libsdl1.2, version
$(cat build/web-sdl-source/version):

$(sed 's/^/    /' build/web-sdl-source/uris)

compiled by raydemo's tools/build-web.sh with Debian's emscripten $(emcc --version | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p'),
as the project's docs/web.md says, where it also says how to build it with another SDL.
SOURCE
echo "the web build is in build/web/site; to look at it: bash tools/serve-web.sh"
