#!/usr/bin/env bash
# The web build against the native one: the node program's frame digests against the capture
# tool's, then the page in headless Chromium (web-page-test.py); and that page test with a browser
# or a driver that cannot start, which must end soon, say why, and leave no server or browser
# behind. Every part has a time limit that ends it with a message.
# usage: web-test.sh NATIVE_BUILD WEB_BUILD
set -uo pipefail
native=$1 web=$2
cd "$(dirname "$0")/.."
failures=0
frames=1-720
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

limit() { # seconds, what, command...: runs the command, and says so if it ran out of time
    local seconds=$1 what=$2
    shift 2
    timeout --kill-after=10 "$seconds" "$@"
    local status=$?
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
        echo "FAIL: $what: unfinished after $seconds seconds"
    fi
    return "$status"
}

NODE_PATH=/usr/share/nodejs limit 300 "node's digests" \
    node "$web/web-digests.js" "$frames" >"$work/web"
limit 300 "the capture tool's digests" "$native/capture" --digest "$frames" >"$work/native"
if cmp -s "$work/web" "$work/native"; then
    echo "ok: node draws frames $frames with the native build's digests"
else
    echo "FAIL: node's frames $frames differ from the native build's:"
    diff "$work/web" "$work/native" | head -10
    failures=$((failures + 1))
fi

# serve-web.sh on a port that another server holds: status 1 and one line, no traceback.
holder_port=$work/holder-port
/usr/bin/python3 -c '
import socket, sys, time
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen()
with open(sys.argv[1] + ".part", "w") as out:
    out.write(str(listener.getsockname()[1]))
import os
os.rename(sys.argv[1] + ".part", sys.argv[1])
time.sleep(120)
' "$holder_port" &
holder=$!
for _ in $(seq 100); do [ -s "$holder_port" ] && break; sleep 0.1; done
limit 60 "serve-web.sh on a taken port" bash tools/serve-web.sh "$(cat "$holder_port")" \
    >"$work/serve.out" 2>"$work/serve.err"
status=$?
kill "$holder" 2>/dev/null
wait "$holder" 2>/dev/null
if [ "$status" -eq 1 ] && [ "$(wc -l <"$work/serve.err")" -eq 1 ] &&
    grep -q "port $(cat "$holder_port") is taken" "$work/serve.err"; then
    echo "ok: serve-web.sh on a taken port ends with status 1 and one line: $(cat "$work/serve.err")"
else
    echo "FAIL: serve-web.sh on a taken port: status $status, and:"
    head -5 "$work/serve.err"
    failures=$((failures + 1))
fi

# A browser, or its driver, that cannot start: a stand-in that ends at once.
printf '#!/bin/sh\nexit 1\n' >"$work/fails"
chmod +x "$work/fails"
# The page test's own processes, however it started them, carry a mark in their environment: so
# the count is of its processes alone, whatever else runs on the machine.
mark=RAYDEMO_PAGE_TEST_RUN=$$-$RANDOM
left() { grep -l -s -z -x -F "$mark" /proc/[0-9]*/environ | wc -l; }
before=$(left)
for stand_in in CHROMIUM CHROMEDRIVER; do
    started=$SECONDS
    limit 180 "the page test with $stand_in failing" env "$mark" "$stand_in=$work/fails" \
        /usr/bin/python3 tests/web-page-test.py "$native/capture" "$native/tests/convert-wav" tools/serve-web.sh \
        "$work/page.png" >"$work/failing.out" 2>&1
    status=$?
    said=$(grep '^FAIL: ' "$work/failing.out" | head -n 1)
    if [ "$status" -eq 1 ] && [ -n "$said" ] && [ "$(left)" -eq "$before" ]; then
        echo "ok: with a $stand_in that cannot start, the page test ended in" \
            "$((SECONDS - started)) s, said why, and left no server or browser: $said"
    else
        echo "FAIL: with a $stand_in that cannot start, the page test ended with status $status," \
            "and left $(left) servers and browsers where there were $before:"
        tail -n 5 "$work/failing.out"
        failures=$((failures + 1))
    fi
done

# The page's frame is timed beside the native build's with the same kernels on one thread, in the
# same run: a report, not a test. The cores of a machine need not run a frame alike (those of a
# virtual machine may differ by a third), so the browser and the benchmark share one core; and the
# host's load may change while the page runs, so the native frame is timed just before the page
# and just after it, and the mean of the two is the one compared.
core=$(/usr/bin/python3 -c 'import os; print(max(os.sched_getaffinity(0)))')
native_sse2_ms() {
    limit 300 "the benchmark" taskset -c "$core" "$native/benchmark" --frames 360 |
        sed -n 's/^  sse2, 1 thread  *\([0-9.]*\) ms.*/\1/p'
}
before_ms=$(native_sse2_ms)
limit 600 "the page in headless Chromium" taskset -c "$core" /usr/bin/python3 \
    tests/web-page-test.py "$native/capture" "$native/tests/convert-wav" tools/serve-web.sh "$web/page.png" |
    tee "$work/page.out" || failures=$((failures + 1))
after_ms=$(native_sse2_ms)

web_ms=$(sed -n 's/^web: the page drew a frame in \([0-9.]*\) ms.*/\1/p' "$work/page.out")
if [ -n "$web_ms" ] && [ -n "$before_ms" ] && [ -n "$after_ms" ]; then
    native_ms=$(awk -v b="$before_ms" -v a="$after_ms" 'BEGIN {printf "%.3f", (b + a) / 2}')
    ratio=$(awk -v w="$web_ms" -v n="$native_ms" 'BEGIN {printf "%.2f", w / n}')
    echo "web: a frame in $web_ms ms in the browser, $native_ms ms natively with the same kernels" \
        "on one thread ($before_ms before the page, $after_ms after), both on core $core: $ratio x"
fi
[ "$failures" -eq 0 ]
