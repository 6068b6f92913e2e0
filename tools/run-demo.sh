#!/usr/bin/env bash
# The demo command: installs what is missing, builds the demo and starts it for a person to
# watch (tools/start-demo.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh demo
cmake --preset release >/dev/null
cmake --build build/release -j "$(nproc)"
exec bash tools/start-demo.sh build/release/demo
