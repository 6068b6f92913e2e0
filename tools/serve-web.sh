#!/usr/bin/env bash
# Serves the web build (tools/build-web.sh) to this machine only, on 127.0.0.1, and prints the
# address to open. Any static file server will do as well: the page needs no special headers.
# usage: serve-web.sh [PORT] (default 8000; 0 takes a free one)
set -euo pipefail
cd "$(dirname "$0")/.."
site=build/web/site
if [ ! -f "$site/index.html" ]; then
    echo "serve-web: no $site/index.html; build it first: bash tools/build-web.sh" >&2
    exit 1
fi
exec python3 -u - "${1:-8000}" "$site" <<'PYTHON'
import functools, http.server, sys

port, site = int(sys.argv[1]), sys.argv[2]
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=site)
# Browsers compile WebAssembly as it arrives only when it comes as what it is.
handler.func.extensions_map[".wasm"] = "application/wasm"
with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
    print(f"serving the demo at http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C stops)")
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
PYTHON
