#!/usr/bin/env bash
# Serves the web build (tools/build-web.sh) to this machine only, on 127.0.0.1, and prints the
# address to open. Any static file server will do as well: the page needs no special headers, and
# the two this one sends only let it time its frames finely.
# usage: serve-web.sh [PORT] (default 8000; 0 takes a free one). A port that is taken ends it with
# status 1 and a line saying so.
set -euo pipefail
cd "$(dirname "$0")/.."
site=build/web/site
if [ ! -f "$site/index.html" ]; then
    echo "serve-web: no $site/index.html; build it first: bash tools/build-web.sh" >&2
    exit 1
fi
exec python3 -u - "${1:-8000}" "$site" <<'PYTHON'
import errno, functools, http.server, sys

site = sys.argv[2]
try:
    port = int(sys.argv[1])
    if not 0 <= port <= 65535:
        raise ValueError
except ValueError:
    print(f"serve-web: {sys.argv[1]!r} is no port: give a number from 1 to 65535, or 0 for a "
          "free one", file=sys.stderr)
    sys.exit(2)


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
try:
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
except OSError as error:
    if error.errno == errno.EADDRINUSE:
        print(f"serve-web: port {port} is taken, by another server; choose another: "
              "bash tools/serve-web.sh PORT, or 0 for a free one", file=sys.stderr)
    else:
        print(f"serve-web: cannot serve on 127.0.0.1 port {port}: {error.strerror}; choose "
              "another: bash tools/serve-web.sh PORT, or 0 for a free one", file=sys.stderr)
    sys.exit(1)
with server:
    print(f"serving the demo at http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C stops)")
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
PYTHON
