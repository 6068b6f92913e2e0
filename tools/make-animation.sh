#!/usr/bin/env bash
# Makes docs/demo.webp anew, the animated capture at the top of the README, overwriting the one in
# the tree: the demo's first 360 frames, a whole turn of the scene, every other one at 30 frames a
# second, as an animated WebP made by img2webp (Debian's webp package, installed when missing).
# Encoding takes a few minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh animation
cmake --preset release >/dev/null
cmake --build build/release -j "$(nproc)" --target capture
frames=$(mktemp -d)
trap 'rm -rf "$frames"' EXIT
build/release/capture --png "$frames" 1-360
echo "encoding docs/demo.webp, which takes a few minutes"
# shellcheck disable=SC2046 # one argument a frame
img2webp -loop 0 -lossy -q 75 -m 6 -d 33 $(seq -f "$frames/frame-%g.png" 1 2 360) -o docs/demo.webp
