#!/usr/bin/env bash
# The demo when its display goes away, or was never there, on the SDL 1.2 that the environment
# loads: the X server killed under the raw program and under raydemo ends each soon after, with
# status 1 and a line saying that the display was lost; and raydemo on a display where no server
# answers ends at once, with status 1 and one line naming it. Each case runs a few times: a
# program that hangs as the server goes did so in one run of three.
# usage: display-test.sh DEMO RAYDEMO
set -u
demo=$1 raydemo=$2
work=$(mktemp -d)
server='' program=''
# Stops the program and the server, where they still run.
stop_both() {
    for pid in $program $server; do
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    program='' server=''
}
trap 'stop_both; rm -rf "$work"' EXIT
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/checks.sh"

has_window() { DISPLAY=$display xdotool search --onlyvisible --pid "$program" >/dev/null 2>&1; }
has_ended() { ! kill -0 "$program" 2>/dev/null; }
is_up() { [ -s "$work/display" ]; }

# Starts the program on a new Xvfb, waits for its window, kills the server and says how it ended.
lost_display() { # the name it says its lines with, command...
    local name=$1
    shift
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset 3>"$work/display" >/dev/null 2>&1 &
    server=$!
    if ! poll 300 is_up; then
        echo "Xvfb did not start in 30 seconds"
        stop_both
        return 1
    fi
    display=:$(cat "$work/display")
    DISPLAY=$display SDL_AUDIODRIVER=dummy "$@" >/dev/null 2>"$work/err" &
    program=$!
    if ! poll 300 has_window; then
        echo "no window in 30 seconds: $(head -c 300 "$work/err")"
        stop_both
        return 1
    fi
    # Its last write to the server may meet the closed socket before Xlib sees the connection
    # broken: SIGPIPE, at its default, would end it then without a word, in a run of dozens.
    local ignored
    ignored=$(sed -n 's/^SigIgn:\t//p' "/proc/$program/status")
    if (((0x$ignored >> 12 & 1) == 0)); then
        echo "SIGPIPE is not ignored: a write to the gone server would end it silently"
        stop_both
        return 1
    fi
    kill "$server"
    wait "$server" 2>/dev/null
    server=
    if ! poll 200 has_ended; then
        echo "still running 20 seconds after its display went"
        stop_both
        return 1
    fi
    wait "$program"
    local status=$?
    program=
    rm -f "$work/display"
    [ "$status" -ne 0 ] || { echo "status 0"; return 1; }
    tail -n 1 "$work/err" | grep -q "^$name: lost the display $display: " ||
        { echo "status $status, standard error: $(cat "$work/err")"; return 1; }
}

for run in 1 2 3; do
    check "run $run: the raw program ends when its X server is killed" lost_display "$(basename "$demo")" "$demo"
    check "run $run: raydemo ends when its X server is killed" lost_display raydemo "$raydemo"
done

# A display number that no server has, nor has had a lock or socket for.
free=99
while [ -e "/tmp/.X$free-lock" ] || [ -e "/tmp/.X11-unix/X$free" ]; do free=$((free + 1)); done
no_server() {
    env -u WAYLAND_DISPLAY DISPLAY=":$free" SDL_AUDIODRIVER=dummy timeout 60 \
        "$raydemo" </dev/null >/dev/null 2>"$work/err"
    local status=$?
    [ "$status" -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] &&
        grep -q "cannot open the display :$free " "$work/err" ||
        { echo "status $status, standard error: $(cat "$work/err")"; return 1; }
}
check "raydemo on a display with no server says so and ends with status 1" no_server

echo "display: $failures failed"
[ "$failures" -eq 0 ]
