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

# In a terminal, drawn by libcaca on the classic library, the demo ends on SIGTERM as everywhere
# else, with status 0: once it has drawn, which what the terminal has been sent shows.
echo "== in a terminal, SIGTERM"
terminal_run=$(mktemp)
trap 'rm -f "$stand_in" "$terminal_run" "$terminal_run.status" "$terminal_run.out"' EXIT
cat >"$terminal_run" <<SCRIPT
env -u DISPLAY -u WAYLAND_DISPLAY -u LD_LIBRARY_PATH -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \\
    bash $start $demo 2>/dev/null &
pid=\$!
for _ in \$(seq 300); do [ "\$(wc -c <$terminal_run.out)" -gt 20000 ] && break; sleep 0.1; done
kill -TERM \$pid
wait \$pid
echo \$? >$terminal_run.status
SCRIPT
timeout 60 script -qec "bash $terminal_run" /dev/null </dev/null >"$terminal_run.out"
if [ "$(cat "$terminal_run.status" 2>/dev/null)" != 0 ]; then
    echo "FAIL: in a terminal, SIGTERM: status '$(cat "$terminal_run.status" 2>/dev/null)', not 0"
    failures=$((failures + 1))
fi
[ "$failures" -eq 0 ]
