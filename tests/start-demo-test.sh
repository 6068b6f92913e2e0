#!/usr/bin/env bash
# The demo as the demo command starts it on a display (tools/start-demo.sh): on sdl12-compat, in
# a window scaled 3 times, or as far as the screen allows, or as the user has set it.
# usage: start-demo-test.sh START_DEMO DEMO X11_TEST
set -u
start=$1 demo=$2 x11_test=$3
compat=$(bash "$(dirname "$start")/sdl-library-dir.sh" libsdl1.2-compat)
failures=0
# screen, what the user has set, the window wanted
while read -r screen setting want; do
    echo "== screen $screen, $setting"
    env SDL12_EXPECTED_DIR="$compat" ${setting/none/} \
        xvfb-run -a -s "-screen 0 ${screen}x24 -noreset" "$x11_test" "$want" "$start" "$demo" ||
        failures=$((failures + 1))
done <<'CASES'
1280x1024 none 960x720
800x600 none 640x480
1280x1024 SDL12COMPAT_WINDOW_SCALING=1 320x240
CASES
# Without a display: the terminal, unless the user has chosen otherwise. A stand-in for the demo
# says what it was given.
echo "== no display"
stand_in=$(mktemp)
trap 'rm -f "$stand_in"' EXIT
printf '#!/bin/sh\necho "$SDL_VIDEODRIVER"\n' >"$stand_in"
chmod +x "$stand_in"
for case in "caca none" "dummy SDL_VIDEODRIVER=dummy"; do
    set -- $case
    got=$(env -u DISPLAY -u WAYLAND_DISPLAY ${2/none/} bash "$start" "$stand_in")
    if [ "$got" != "$1" ]; then
        echo "FAIL: without a display and with $2 set, the demo got SDL_VIDEODRIVER=$got, not $1"
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ]
