#!/usr/bin/env bash
# The web command: installs what is missing (Debian's emscripten), builds the demo for the
# browser into build/web/site, a static site that starts at index.html, and the node program that
# the tests hold to the native build's frames (build/web/tools/web-digests.js).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh web
# Debian's emscripten finds its JavaScript modules there.
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build build/web -j "$(nproc)"
echo "the web build is in build/web/site; to look at it: bash tools/serve-web.sh"
