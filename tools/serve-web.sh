#!/usr/bin/env bash
# Serves the web build (tools/build-web.sh) to this machine only, on 127.0.0.1, and prints the
# address to open. Any static file server will do as well: the page needs no special headers, and
# the two this one sends only let it time its frames finely.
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


class Handler(http.server.SimpleHTTPRequestHandler):
    # A page isolated from other origins may read the clock to the microsecond, where others get
    # a tenth of a millisecond: the page's own time per frame needs the finer one.
    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()


# Browsers compile WebAssembly as it arrives only when it comes as what it is.
Handler.extensions_map[".wasm"] = "application/wasm"
handler = functools.partial(Handler, directory=site)
with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
    print(f"serving the demo at http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C stops)")
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
PYTHON
