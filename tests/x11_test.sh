#!/usr/bin/env bash
# The demo in a real X11 window under Xvfb: the window is 320 x 240 and Escape ends the program
# with status 0.
# usage: x11_test.sh DEMO   (run inside xvfb-run)
set -u
demo=$1
# The server may still be coming up under load.
for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy "$demo" &
pid=$!
trap 'kill $pid 2>/dev/null' EXIT

window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" | head -n 1)
if [ -z "$window" ]; then
    echo "FAIL: no window appeared"
    exit 1
fi
geometry=$(xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}')
if [ "$geometry" != "320x240" ]; then
    echo "FAIL: window is $geometry, want 320x240"
    exit 1
fi
xdotool windowfocus --sync "$window" key Escape
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: the demo is still running after Escape"
    exit 1
fi
wait "$pid"
status=$?
trap - EXIT
echo "x11: window $geometry, exit status $status"
[ "$status" -eq 0 ]
