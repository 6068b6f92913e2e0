#!/usr/bin/env bash
# The demo when its display goes away, or was never there, on the SDL 1.2 that the environment
# loads: the X server killed under the raw program and under raydemo ends each soon after, with
# status 1 and a line saying that the display was lost; and each on a display where no server
# answers, a Wayland display that nothing answers, or none at all, ends at once, with status 1
# and one line naming it. Each loss runs a few times: a program that hangs as the server goes did
# so in one run of three.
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

# Starts the program on a new Xvfb, waits for its window, kills the server and says how it ended.
lost_display() { # the name it says its lines with, command...
    local name=$1
    shift
    start_xvfb 1280x1024 "$work/display" || { stop_both; return 1; }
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
    [ "$status" -ne 0 ] || { echo "status 0"; return 1; }
    tail -n 1 "$work/err" | grep -q "^$name: lost the display $display: " ||
        { echo "status $status, standard error: $(cat "$work/err")"; return 1; }
}

for run in 1 2 3; do
    check "run $run: the raw program ends when its X server is killed" lost_display "$(basename "$demo")" "$demo"
    check "run $run: raydemo ends when its X server is killed" lost_display raydemo "$raydemo"
done

# The X server killed in the program's first moments, while SDL opens the display and the window:
# on the classic library, one line and status 1 whenever it goes. sdl12-compat crashes inside
# Mesa's GLX at some of these moments, which docs/running.md tells, so they are not run there.
early_loss() { # the name it says its lines with, the delay in seconds, command...
    local name=$1 delay=$2
    shift 2
    start_xvfb 1280x1024 "$work/display" || { stop_both; return 1; }
    DISPLAY=$display SDL_AUDIODRIVER=dummy "$@" >/dev/null 2>"$work/err" &
    program=$!
    sleep "$delay"
    kill "$server"
    wait "$server" 2>/dev/null
    server=
    poll 200 has_ended || { echo "still running 20 seconds after its display went"; stop_both; return 1; }
    wait "$program"
    local status=$?
    program=
    [ "$status" -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "^$name: " "$work/err" ||
        { echo "status $status, standard error: $(head -c 300 "$work/err")"; return 1; }
}
if grep -q sdl12-compat <<<"${LD_LIBRARY_PATH:-}"; then
    echo "display: the X server is not killed in the first moments on sdl12-compat (docs/running.md)"
else
    for delay in 0 0.01 0.02 0.03 0.05; do
        check "the raw program, its X server killed after $delay s: one line and status 1" \
            early_loss "$(basename "$demo")" "$delay" "$demo"
        check "raydemo, its X server killed after $delay s: one line and status 1" \
            early_loss raydemo "$delay" "$raydemo" --silent
    done
fi

# A display number that no server has, nor a lock file or a socket, in a file or abstract, at
# this moment: drawn at random far above the numbers that servers take first, as another run's
# xvfb-run -a does from 99.
free_display() {
    local n
    for n in $(shuf -i 2000-30000 -n 100); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] ||
            grep -q "/tmp/.X11-unix/X$n\$" /proc/net/unix || { echo "$n"; return 0; }
    done
    return 1
}
free=$(free_display) || { echo "FAIL: no free display number"; exit 1; }
# Where no display answers, each program says so in one line and ends with status 1: it draws
# nothing unseen, and writes nothing into its standard output, a file here.
nothing_answers() { # the program, the line's pattern, env's arguments...
    local program=$1 line=$2
    shift 2
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy "$@" timeout 60 \
        "$program" </dev/null >"$work/out" 2>"$work/err"
    local status=$?
    [ "$status" -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] && [ ! -s "$work/out" ] &&
        grep -q "$line" "$work/err" ||
        { echo "status $status, $(stat -c %s "$work/out") bytes out, standard error: $(head -c 300 "$work/err")"; return 1; }
}
mkdir -p "$work/runtime"
for program in "$demo" "$raydemo"; do
    name=$(basename "$program")
    while IFS='|' read -r what line settings; do
        # shellcheck disable=SC2086 # the settings, split
        check "$name on $what says so in one line and ends with status 1" \
            nothing_answers "$program" "^$name: $line" $settings
    done <<CASES
no display|no display to show the demo on and no terminal|
an empty DISPLAY|no display to show the demo on and no terminal|DISPLAY=
a display with no server|.*cannot open the display :$free (.*); is its X server running?|DISPLAY=:$free
a Wayland display that nothing answers|cannot reach the Wayland display wayland-nowhere|WAYLAND_DISPLAY=wayland-nowhere XDG_RUNTIME_DIR=$work/runtime
CASES
done

echo "display: $failures failed"
[ "$failures" -eq 0 ]
