#!/usr/bin/env bash
# End-to-end checks on the real demo binary, headless: frames and the quit rules.
# usage: e2e-test.sh DEMO FLIP_SHIM CAPTURE
set -u
demo=$1 shim=$2 capture=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Runs the demo with the given event script; sets $status and $log.
run_demo() {
    log=$work/flips.log
    rm -f "$log"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=${audio:-dummy} ASAN_OPTIONS=verify_asan_link_order=0 \
        FLIP_LOG=$log FLIP_EVENTS=$1 FLIP_LIMIT=40 LD_PRELOAD=$shim \
        timeout 120 "$demo" >"$work/out" 2>"$work/err"
    status=$?
}

expect_run() {  # name, expected flips
    local name=$1 want=$2
    [ "$status" -eq 0 ] || fail "$name: exit status $status ($(head -c 300 "$work/err"))"
    local got
    got=$(wc -l <"$log" 2>/dev/null || echo 0)
    [ "$got" -eq "$want" ] || fail "$name: $got frames flipped, want $want"
    [ ! -s "$work/err" ] || fail "$name: unexpected output on stderr: $(head -c 300 "$work/err")"
}

# The frames the demo flips are the frames the capture tool renders, from frame 1 on.
"$capture" --digest 1 2 3 4 5 6 | awk '{print $2, $3}' >"$work/expected"

run_demo "2:quit"
expect_run "quit event" 3
diff <(awk '{print $1, $2}' "$log") <(head -n 3 "$work/expected") >/dev/null ||
    fail "flipped frames differ from the capture tool's frames 1 to 3"

run_demo "3:keydown-escape"
expect_run "escape key-down" 4

run_demo "1:keyup-escape,keydown-a,keyup-a,mousemotion,mousedown,mouseup;4:keyup-escape;5:quit"
expect_run "other events are ignored" 6
diff <(awk '{print $1, $2}' "$log") "$work/expected" >/dev/null ||
    fail "ignored events changed the frames"

many=$(printf 'mousemotion,%.0s' {1..60})
run_demo "2:${many}keydown-a,keydown-escape"
expect_run "all pending events drained before the next frame" 3

# Ctrl-C or a plain kill: SDL makes a quit request of them, and the demo ends as on Escape.
for signal in INT TERM; do
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=verify_asan_link_order=0 \
        timeout --preserve-status -s "$signal" 3 "$demo" >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" -eq 0 ] || fail "SIG$signal: exit status $status ($(head -c 300 "$work/err"))"
done

# An audio driver that cannot start: the picture runs without sound, and ends as usual. An SDL
# that fails to start video and audio together says why there is no sound, in one line.
no_sound_line() {
    [ ! -s "$work/err" ] ||
        { [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q '^raydemo-unpaced: no sound: ' "$work/err"; } ||
        fail "$1: standard error was: $(head -c 300 "$work/err")"
}
audio=nonsense run_demo "3:keydown-escape"
[ "$status" -eq 0 ] || fail "without sound, Escape: exit status $status ($(head -c 300 "$work/err"))"
[ "$(wc -l <"$log" 2>/dev/null || echo 0)" -eq 4 ] || fail "without sound, Escape: not 4 frames"
no_sound_line "without sound, Escape"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=nonsense ASAN_OPTIONS=verify_asan_link_order=0 \
    timeout --preserve-status -s TERM 3 "$demo" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || fail "without sound, SIGTERM: exit status $status ($(head -c 300 "$work/err"))"
no_sound_line "without sound, SIGTERM"

# With no usable video driver the demo says why, on one line, and exits with status 1.
env -u DISPLAY SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy timeout 60 "$demo" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 1 ] || fail "no display: exit status $status, want 1"
[ "$(wc -l <"$work/err")" -eq 1 ] && grep -q '^raydemo-unpaced: cannot .*: ' "$work/err" ||
    fail "no display: stderr was: $(cat "$work/err")"

echo "e2e: $failures failed"
[ "$failures" -eq 0 ]
