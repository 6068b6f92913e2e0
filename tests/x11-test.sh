#!/usr/bin/env bash
# The demo in a real X11 window, run by xvfb-run: the window has the expected size and Escape
# ends the program with status 0. With SDL12_EXPECTED_DIR set, the demo must have loaded SDL 1.2
# from that folder.
# With X11_TEST_STDERR=closed the demo starts with its standard error closed and its sound on
# whatever SDL finds, so that the sound library may complain on it. SDL's video driver is x11, or
# X11_TEST_VIDEODRIVER (windib for the Windows build under wine). With X11_TEST_TITLE set, the
# window must have that title.
# usage: x11-test.sh WIDTHxHEIGHT COMMAND...
set -u
want=$1
shift
driver=${X11_TEST_VIDEODRIVER:-x11}
# The server may still be coming up under load.
for _ in $(seq 100); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.1
done
if [ "${X11_TEST_STDERR:-}" = closed ]; then
    SDL_VIDEODRIVER=$driver "$@" 2>&- &
else
    SDL_VIDEODRIVER=$driver SDL_AUDIODRIVER=dummy "$@" &
fi
pid=$!
trap 'kill -9 $pid 2>/dev/null' EXIT

# The window, searched for again until it has the size wanted or 30 seconds have passed: on a
# busy machine a window of another client that goes away while xdotool looks at it ends the search
# with an X error (BadWindow), and SDL 2 may make a window and then replace it, or size it after
# it shows.
window= geometry=
for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
    if [ -n "$window" ]; then
        geometry=$(xwininfo -id "$window" 2>/dev/null |
            awk '/Width:/ {w = $2} /Height:/ {h = $2} END {if (w) print w "x" h}')
        [ "$geometry" = "$want" ] && break
    fi
    sleep 0.1
done
if [ -z "$geometry" ]; then
    kill -0 "$pid" 2>/dev/null && echo "FAIL: no window appeared in 30 seconds" ||
        echo "FAIL: the demo ended before its window appeared"
    exit 1
fi
if [ "$geometry" != "$want" ]; then
    echo "FAIL: window is $geometry, want $want"
    exit 1
fi
if [ -n "${X11_TEST_TITLE:-}" ]; then
    title=$(xprop -id "$window" WM_NAME 2>/dev/null | sed -n 's/.*= "\(.*\)"/\1/p')
    if [ "$title" != "$X11_TEST_TITLE" ]; then
        echo "FAIL: the window is titled '$title', not '$X11_TEST_TITLE'"
        exit 1
    fi
fi
library=$(grep -o '/[^ ]*/libSDL-1\.2\.so[^ ]*' "/proc/$pid/maps" | head -n 1)
if [ -n "${SDL12_EXPECTED_DIR:-}" ] && [ "$(dirname "$library")" != "$SDL12_EXPECTED_DIR" ]; then
    echo "FAIL: SDL 1.2 loaded from $library, want $SDL12_EXPECTED_DIR"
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
echo "x11: window $geometry${library:+ on $library}, exit status $status"
[ "$status" -eq 0 ]
