#!/usr/bin/env bash
# The web build against the native one: the node program's frame digests against the capture
# tool's, then the page in headless Chromium (web-page-test.py).
# usage: web-test.sh NATIVE_BUILD WEB_BUILD
set -uo pipefail
native=$1 web=$2
cd "$(dirname "$0")/.."
failures=0
frames=1-720
digests=$(mktemp -d)
trap 'rm -rf "$digests"' EXIT
NODE_PATH=/usr/share/nodejs node "$web/tools/web-digests.js" "$frames" >"$digests/web"
"$native/tools/capture" --digest "$frames" >"$digests/native"
if cmp -s "$digests/web" "$digests/native"; then
    echo "ok: node draws frames $frames with the native build's digests"
else
    echo "FAIL: node's frames $frames differ from the native build's:"
    diff "$digests/web" "$digests/native" | head -10
    failures=$((failures + 1))
fi
/usr/bin/python3 tests/web-page-test.py "$native/tools/capture" tools/serve-web.sh "$web/page.png" 2>&1 |
    grep -v '"GET /' || failures=$((failures + 1))
[ "$failures" -eq 0 ]
