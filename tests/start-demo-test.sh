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
# Without a display: the terminal, unless the user has chosen otherwise; without a terminal
# either, one line saying so and status 1. A stand-in for the demo says what it was given; a
# terminal comes from script(1).
echo "== no display"
stand_in=$(mktemp)
trap 'rm -f "$stand_in"' EXIT
printf '#!/bin/sh\necho "$SDL_VIDEODRIVER"\n' >"$stand_in"
chmod +x "$stand_in"
# terminal, what the user has set, the driver the demo gets, or "status 1"
while read -r terminal setting want; do
    command="env -u DISPLAY -u WAYLAND_DISPLAY ${setting/none/} bash $start $stand_in"
    if [ "$terminal" = yes ]; then
        got=$(timeout 30 script -qec "$command" /dev/null </dev/null | tr -d '\r')
    else
        got=$(timeout 30 $command 2>"$stand_in.err") || got="status $? $(wc -l <"$stand_in.err")"
    fi
    if [ "$got" != "$want" ]; then
        echo "FAIL: without a display, with a terminal: $terminal, and $setting, got '$got'," \
            "not '$want'"
        failures=$((failures + 1))
    fi
done <<'CASES'
yes none caca
yes SDL_VIDEODRIVER=dummy dummy
no SDL_VIDEODRIVER=dummy dummy
no none status 1 1
CASES
rm -f "$stand_in.err"
[ "$failures" -eq 0 ]
