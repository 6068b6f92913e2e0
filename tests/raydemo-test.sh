#!/usr/bin/env bash
# raydemo as a person runs it, on the SDL 1.2 that the environment loads:
#   - its options as people type them, each wrong one named in one line with status 2, and its
#     help and version, lost, said in one line with status 1;
#   - the demo's tune with no file, its own bytes again and again; --silent, silence; a tune that
#     is missing said in one line;
#   - a WAV file played again and again: the bytes the mixing callback hands SDL are SDL 1.2's
#     conversion of the file, whole and then again from its start, with no gap, on this library;
#     on the classic library the disk driver's file holds the same bytes, and on sdl12-compat,
#     which resamples the stream for SDL 2's device, the sound there is as loud as the file's;
#   - a file that cannot be loaded said once, and the picture going on; no sound said once;
#   - files that come slowly or never, which hold up neither the frames nor SIGTERM or SIGHUP;
#   - every event waiting taken before the next frame;
#   - at scales 1, 2 and 3, every block of a flipped screen one pixel of the demo's frame;
#   - without a display, drawn in a terminal and ended by SIGTERM with status 0, a terminal too
#     large refused, or with no terminal either, one line and status 1;
#   - paced, on the dummy driver and under Xvfb: far fewer flips than an unpaced program, and far
#     less CPU than one that spins;
#   - under Xvfb: its window titled raydemo, of the class raydemo, with the icon that task bars
#     read, 960 x 720 on 1280 x 1024 and 640 x 480 on 800 x 600, fullscreen with F11 and back
#     with Alt+Enter, and Escape ending it with status 0; a window larger than the screen, and a
#     screen smaller than the picture, said as such.
# usage: raydemo-test.sh RAYDEMO FLIP_SHIM MIX_SHIM CAPTURE CONVERT_WAV VERSION
set -u
raydemo=$1 flip_shim=$2 mix_shim=$3 capture=$4 convert_wav=$5 version=$6
work=$(mktemp -d)
pids=()
trap 'for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null; done; rm -rf "$work"' EXIT
# shellcheck source=tests/checks.sh
source "$(dirname "$0")/checks.sh"
export ASAN_OPTIONS=verify_asan_link_order=0
compat=no
grep -q sdl12-compat <<<"${LD_LIBRARY_PATH:-}" && compat=yes

# --- Options: the arguments, the status, and the start of what it says, on standard output for
# 0 and on standard error otherwise.
options() {
    local ok=0
    while IFS='|' read -r arguments want_status want_line; do
        # shellcheck disable=SC2086 # the arguments, split
        timeout 30 "$raydemo" $arguments >"$work/out" 2>"$work/err" </dev/null
        local status=$? said
        [ "$want_status" -eq 0 ] && said=$(head -n 1 "$work/out") || said=$(cat "$work/err")
        if [ "$status" -ne "$want_status" ] || [[ $said != "$want_line"* ]] ||
            { [ "$want_status" -ne 0 ] && [ "$(wc -l <"$work/err")" -ne 1 ]; }; then
            echo "raydemo $arguments: status $status, said '$said'; want $want_status, '$want_line'"
            ok=1
        fi
    done <<CASES
--help|0|usage: raydemo [--fullscreen] [--scale N] [--silent | [--] FILE.wav]
-h|0|usage: raydemo [--fullscreen] [--scale N] [--silent | [--] FILE.wav]
--version|0|raydemo $version
--frobnicate|2|raydemo: unknown option --frobnicate
-silent|2|raydemo: unknown option -silent
-x song.wav|2|raydemo: unknown option -x
--scale|2|raydemo: --scale needs a number from 1 to 8
--scale 0|2|raydemo: --scale 0: a scale is a whole number from 1 to 8
--scale 9|2|raydemo: --scale 9: a scale is a whole number from 1 to 8
--scale two|2|raydemo: --scale two: a scale is a whole number from 1 to 8
--scale -1|2|raydemo: --scale -1: a scale is a whole number from 1 to 8
one.wav two.wav|2|raydemo: one sound file at a time: one.wav and two.wav
--silent one.wav|2|raydemo: --silent plays no sound: leave out one.wav or --silent
CASES
    grep -q "^Escape, or closing the window, ends it; F11 or Alt+Enter" < <("$raydemo" --help) ||
        { echo "--help says nothing of the controls"; ok=1; }
    grep -q "^SIGINT, SIGTERM and SIGHUP end it" < <("$raydemo" --help) ||
        { echo "--help says nothing of the signals"; ok=1; }
    return $ok
}
check "options: help, version, and each wrong one named" options

# --- What it prints on standard output, lost: one line saying so, and status 1.
lost_output() {
    local ok=0
    while IFS='|' read -r redirection want_line; do
        bash -c "exec '$raydemo' $redirection_arguments $redirection" 2>"$work/err" </dev/null
        local status=$?
        if [ "$status" -ne 1 ] || [ "$(wc -l <"$work/err")" -ne 1 ] ||
            ! grep -q "^$want_line" "$work/err"; then
            echo "raydemo $redirection_arguments $redirection: status $status, said '$(cat "$work/err")'"
            ok=1
        fi
    done
    return $ok
}
help_lost() {
    redirection_arguments=--help lost_output <<'CASES'
>&-|raydemo: cannot write the help to standard output: Bad file descriptor
>/dev/full|raydemo: cannot write the help to standard output: No space left on device
CASES
}
version_lost() {
    redirection_arguments=--version lost_output <<'CASES'
>&-|raydemo: cannot write the version to standard output: Bad file descriptor
>/dev/full|raydemo: cannot write the version to standard output: No space left on device
CASES
}
check "--help that cannot be written: one line and status 1" help_lost
check "--version that cannot be written: one line and status 1" version_lost

# --- Frames on SDL's dummy drivers, through the flip shim, compared with the capture tool's.
"$capture" --digest 1-12 | awk '{print $2, $3}' >"$work/expected"
run_dummy() { # log, arguments...; the audio driver is SDL_AUDIODRIVER's, or dummy
    local log=$1
    shift
    rm -f "$log"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} FLIP_LOG=$log \
        FLIP_EVENTS=11:quit FLIP_LIMIT=40 LD_PRELOAD=$flip_shim timeout 120 "$raydemo" "$@" \
        >"$work/out" 2>"$work/err" </dev/null
}
scaled() { # scale
    run_dummy "$work/flips" --scale "$1"
    local status=$?
    [ "$status" -eq 0 ] || { echo "status $status: $(head -c 300 "$work/err")"; return 1; }
    diff "$work/flips" "$work/expected" >/dev/null ||
        { echo "flips: $(head -n 3 "$work/flips")"; return 1; }
}
for scale in 1 2 3; do
    check "at scale $scale, every block shows a pixel of the demo's frames 1 to 12" scaled "$scale"
done
said_once_and_frames_go_on() { # what it must say, a pattern of grep's; raydemo's arguments...
    local said=$1
    shift
    run_dummy "$work/flips" "$@"
    local status=$?
    [ "$status" -eq 0 ] && diff "$work/flips" "$work/expected" >/dev/null &&
        [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "$said" "$work/err" ||
        { echo "status $status, standard error: $(cat "$work/err")"; return 1; }
}
missing_wav() { said_once_and_frames_go_on "^Couldn't load $work/absent.wav: " "$work/absent.wav"; }
check "a WAV file that cannot be loaded is said once, and the frames go on" missing_wav
drains_every_event() {
    local many
    many=$(printf 'mousemotion,%.0s' {1..60})
    rm -f "$work/flips"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy FLIP_LOG=$work/flips FLIP_LIMIT=40 \
        FLIP_EVENTS="2:${many}keydown-a,keydown-escape" LD_PRELOAD=$flip_shim timeout 120 \
        "$raydemo" --silent >/dev/null 2>"$work/err" </dev/null
    local status=$? flips
    flips=$(wc -l 2>/dev/null <"$work/flips" || echo 0)
    [ "$status" -eq 0 ] && [ "$flips" -eq 3 ] ||
        { echo "status $status, $flips flips, want 3: $(head -c 300 "$work/err")"; return 1; }
}
check "every event waiting is taken before the next frame: Escape after 60 others ends it at flip 3" \
    drains_every_event
odd_name() { (cd "$work" && said_once_and_frames_go_on "^Couldn't load --odd-name.wav: " -- --odd-name.wav); }
check "after --, a name that starts with - is a file" odd_name
fullscreen_scale() {
    run_dummy "$work/flips" --fullscreen --scale 2
    local status=$?
    [ "$status" -eq 0 ] && [ "$(wc -l <"$work/err")" -eq 1 ] &&
        grep -q "^raydemo: fullscreen shows the largest scale that fits the screen; --scale 2 is the window's" "$work/err" ||
        { echo "status $status, standard error: $(cat "$work/err")"; return 1; }
}
check "--fullscreen with --scale says that fullscreen takes the largest scale" fullscreen_scale
no_sound() { # SDL's audio driver, the folder of the disk driver's file
    SDL_AUDIODRIVER=$1 SDL_DISKAUDIOFILE=$2/played said_once_and_frames_go_on "^raydemo: no sound: " --silent
}
while read -r driver folder; do
    check "with no sound from SDL's $driver driver, into $folder, it says so once, and the frames go on" \
        no_sound "$driver" "$folder"
done <<CASES
nonexistent $work
disk $work/absent
CASES

# --- Files that come slowly, or never, while the frames go on: a FIFO that nobody writes, one
# that stops after the header, and a WAV of 1 GB. Each signal that asks it to end ends it with
# status 0, as at any time.
frames_go_on_and_signal_ends() { # signal, raydemo's arguments...
    local signal=$1
    shift
    rm -f "$work/flips"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy FLIP_LOG=$work/flips LD_PRELOAD=$flip_shim \
        timeout 120 "$raydemo" --scale 1 "$@" >/dev/null 2>"$work/err" </dev/null &
    local pid=$!
    pids+=("$pid")
    drawn() { [ "$(wc -l 2>/dev/null <"$work/flips" || echo 0)" -ge 30 ]; }
    poll 300 drawn || { echo "not 30 frames in 30 seconds: $(head -c 300 "$work/err")"; return 1; }
    kill "-$signal" "$pid"
    has_ended() { ! kill -0 "$pid" 2>/dev/null; }
    poll 100 has_ended || { echo "SIG$signal: still running 10 seconds later"; return 1; }
    wait "$pid"
    local status=$?
    [ "$status" -eq 0 ] || { echo "SIG$signal: status $status: $(head -c 300 "$work/err")"; return 1; }
}
slow_file() { # what, signal
    local sound=$work/slow.wav writer=
    rm -f "$sound"
    case $1 in
    fifo) mkfifo "$sound" ;;
    stalled)
        mkfifo "$sound"
        # 44 bytes of header, for 10 s of sound that never comes.
        { head -c 44 "$work/header.wav"; sleep 100; } >"$sound" &
        writer=$! ;;
    huge) head -c 44 "$work/header.wav" >"$sound" && truncate -s 1000000044 "$sound" ;;
    esac
    frames_go_on_and_signal_ends "$2" "$sound"
    local status=$?
    [ -z "$writer" ] || { pkill -P "$writer"; kill "$writer"; wait "$writer"; } 2>/dev/null
    rm -f "$sound"
    return $status
}
sox -n -r 22050 -c 2 -b 16 "$work/header.wav" synth 10 sine 440
printf '\x00\xca\x9a\x3b' | dd of="$work/header.wav" bs=1 seek=40 conv=notrunc status=none # 1 GB of data
while read -r what signal; do
    check "a $what sound file holds up neither the frames nor SIG$signal, which ends it with status 0" \
        slow_file "$what" "$signal"
done <<'CASES'
fifo TERM
stalled TERM
huge TERM
fifo HUP
CASES
check "SIGHUP ends it with status 0" frames_go_on_and_signal_ends HUP --silent

# --- Sound, played on the disk driver, and what the mixing callback handed SDL: two files made by
# sox, in real time, 512 frames every 23 milliseconds; and with no file, the demo's tune, as fast as
# the driver takes it.
played_as() { # the conversion it must play, the driver's delay in ms, raydemo's arguments...
    local converted=$1 delay=$2
    shift 2
    local length
    length=$(stat -c %s "$converted")
    rm -f "$work/mixed" "$work/played"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/played \
        SDL_DISKAUDIODELAY=$delay MIX_LOG=$work/mixed LD_PRELOAD=$mix_shim \
        timeout 120 "$raydemo" --scale 1 "$@" >/dev/null 2>"$work/err" </dev/null &
    local pid=$!
    pids+=("$pid")
    has_played() { [ "$(stat -c %s "$work/mixed" 2>/dev/null || echo 0)" -gt $((2 * length + 4096)) ]; }
    poll 600 has_played || { echo "not two rounds of the sound in 60 seconds"; return 1; }
    kill -TERM "$pid"
    wait "$pid"
    local status=$?
    [ "$status" -eq 0 ] || { echo "status $status: $(head -c 300 "$work/err")"; return 1; }
    ! grep -q "^raydemo:\|^Couldn't" "$work/err" || { echo "it said: $(head -c 300 "$work/err")"; return 1; }
    local loudness=
    [ "$compat" = yes ] && loudness=--as-loud
    /usr/bin/python3 "$(dirname "$0")/looped-sound.py" "$converted" "$work/played" \
        --mixed "$work/mixed" $loudness # shellcheck disable=SC2086
}
sound() { # sox's options for the file
    sox -n "$@" "$work/sound.wav" synth 0.4 sine 300:900 vol 0.5 || return 1
    "$convert_wav" "$work/sound.wav" "$work/converted" || return 1
    played_as "$work/converted" 23 "$work/sound.wav"
}
check "a 16-bit stereo 44,100 Hz WAV plays as SDL converts it, again and again" \
    sound -r 44100 -c 2 -b 16
check "an 8-bit mono 11,025 Hz WAV plays as SDL converts it, again and again" \
    sound -r 11025 -c 1 -b 8 -e unsigned-integer
tune="$(dirname "$raydemo")/tune.wav"
the_tune() {
    "$convert_wav" "$tune" "$work/converted" || return 1
    # Rendered in the device's format, the tune is what its WAV file holds after the header.
    cmp -s <(tail -c +45 "$tune") "$work/converted" ||
        { echo "SDL converts the tune into other bytes than its own"; return 1; }
    played_as "$work/converted" 0
}
check "with no file, the demo's tune plays, its own bytes, whole and again from its start" the_tune
silent() {
    rm -f "$work/played"
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/played \
        SDL_DISKAUDIODELAY=0 timeout 120 "$raydemo" --silent >/dev/null 2>"$work/err" </dev/null &
    local pid=$!
    pids+=("$pid")
    has_played() { [ "$(stat -c %s "$work/played" 2>/dev/null || echo 0)" -gt 1000000 ]; }
    poll 600 has_played || { echo "the device played nothing in 60 seconds"; return 1; }
    kill -TERM "$pid"
    wait "$pid"
    local status=$?
    [ "$status" -eq 0 ] || { echo "status $status: $(head -c 300 "$work/err")"; return 1; }
    cmp -n "$(stat -c %s "$work/played")" "$work/played" /dev/zero ||
        { echo "it played more than silence"; return 1; }
}
check "--silent plays only silence" silent
tune_missing() {
    mkdir -p "$work/alone"
    cp "$raydemo" "$work/alone/raydemo"
    local raydemo=$work/alone/raydemo
    said_once_and_frames_go_on "^raydemo: no tune: neither $work/alone/tune.wav nor .* is there"
}
check "a tune that is missing is said in one line, and the frames go on" tune_missing

# --- Without a display: in a terminal, drawn by libcaca on the classic library, SIGTERM ends it
# with status 0, once it has drawn, which what the terminal has been sent shows; with no terminal
# either, one line and status 1, unless a video driver is chosen.
in_a_terminal() {
    cat >"$work/terminal" <<SCRIPT
env -u DISPLAY -u WAYLAND_DISPLAY -u LD_LIBRARY_PATH -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \\
    $raydemo 2>/dev/null &
pid=\$!
for _ in \$(seq 300); do [ "\$(wc -c <$work/terminal.out)" -gt 20000 ] && break; sleep 0.1; done
kill -TERM \$pid
wait \$pid
echo \$? >$work/terminal.status
SCRIPT
    timeout 60 script -qec "bash $work/terminal" /dev/null </dev/null >"$work/terminal.out"
    [ "$(cat "$work/terminal.status" 2>/dev/null)" = 0 ] ||
        { echo "status '$(cat "$work/terminal.status" 2>/dev/null)'"; return 1; }
}
check "in a terminal, SIGTERM ends it with status 0" in_a_terminal
in_a_huge_terminal() {
    cat >"$work/terminal" <<SCRIPT
stty rows 10000 cols 10000
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy timeout 30 \\
    $raydemo 2>$work/terminal.err
echo \$? >$work/terminal.status
SCRIPT
    timeout 60 script -qec "bash $work/terminal" /dev/null </dev/null >/dev/null
    [ "$(cat "$work/terminal.status" 2>/dev/null)" = 1 ] &&
        [ "$(wc -l <"$work/terminal.err")" -eq 1 ] &&
        grep -q "^raydemo: the terminal is 10000 x 10000 characters, more than" "$work/terminal.err" ||
        { echo "status '$(cat "$work/terminal.status" 2>/dev/null)': $(head -c 300 "$work/terminal.err")"; return 1; }
}
check "a terminal too large to draw in is said in one line, with status 1" in_a_huge_terminal
nowhere() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 "$raydemo" </dev/null \
        >"$work/out" 2>"$work/err"
    local status=$?
    [ "$status" -eq 1 ] && [ "$(wc -l <"$work/err")" -eq 1 ] &&
        grep -q '^raydemo: no display to show the demo on and no terminal' "$work/err" ||
        { echo "status $status: $(cat "$work/err")"; return 1; }
}
check "with neither a display nor a terminal, one line and status 1" nowhere

# --- Paced: a frame at each of the display's refreshes or of its own clock's 60 a second, and
# asleep between them. A busy machine lowers both counts and never raises them, so the bounds are
# far above a paced program's and far below one that draws as fast as it can (thousands of flips
# a second) or spins while it waits (a core and more). Sanitized builds take many times the CPU
# for each frame, and their CPU is not held to the bound.
paced() { # where: dummy, or xvfb
    local display= driver=dummy server=
    if [ "$1" = xvfb ]; then
        start_xvfb 1280x1024 "$work/display" || return 1
        pids+=("$server")
        driver=x11
    fi
    rm -f "$work/flips"
    env ${display:+DISPLAY=$display} SDL_VIDEODRIVER=$driver \
        SDL_AUDIODRIVER=dummy FLIP_LOG=$work/flips LD_PRELOAD=$flip_shim timeout 120 \
        "$raydemo" --silent --scale 1 >/dev/null 2>"$work/err" </dev/null &
    local pid=$!
    pids+=("$pid")
    drawn() { [ "$(wc -l 2>/dev/null <"$work/flips" || echo 0)" -ge 10 ]; }
    poll 300 drawn || { echo "not 10 frames in 30 seconds: $(head -c 300 "$work/err")"; return 1; }
    local program
    program=$(pgrep -P "$pid") # under timeout
    # Seconds, CPU seconds and flips so far.
    now() { echo "$(date +%s.%N) $(awk '{print ($14 + $15) / 100}' "/proc/$program/stat") $(wc -l <"$work/flips")"; }
    local before after
    before=$(now)
    sleep 3
    after=$(now)
    kill -TERM "$pid"
    wait "$pid"
    [ -z "$display" ] || kill "$server"
    read -r rate cpu < <(awk -v b="$before" -v a="$after" 'BEGIN {
        split(b, x); split(a, y); s = y[1] - x[1]; print (y[3] - x[3]) / s, (y[2] - x[2]) / s }')
    echo "$rate flips a second, $cpu of a core"
    awk -v r="$rate" 'BEGIN { exit !(r < 150) }' || { echo "not paced"; return 1; }
    [ -n "${RAYDEMO_SANITIZE:-}" ] || awk -v c="$cpu" 'BEGIN { exit !(c < 0.8) }' ||
        { echo "it spins while it waits"; return 1; }
}
check "paced on SDL's dummy driver: fewer than 150 flips a second, less than 0.8 of a core" paced dummy
check "paced under Xvfb: fewer than 150 flips a second, less than 0.8 of a core" paced xvfb

# --- Its window under Xvfb.
window_test() { # screen, the window wanted, what it must say or -, raydemo's arguments...
    local screen=$1 want=$2 line=$3
    shift 3
    local server display
    start_xvfb "$screen" "$work/display" || return 1
    pids+=("$server")
    export DISPLAY=$display
    SDL_AUDIODRIVER=dummy "$raydemo" "$@" >/dev/null 2>"$work/err" </dev/null &
    local pid=$! window=
    pids+=("$pid")
    find_window() { window=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -n 1); [ -n "$window" ]; }
    size() { xwininfo -id "$window" 2>/dev/null | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'; }
    is_size() { find_window && [ "$(size)" = "$1" ]; }
    poll 300 is_size "$want" || { echo "no $want window in 30 seconds: $(size)"; return 1; }
    local title class icon
    title=$(xprop -id "$window" WM_NAME | sed -n 's/.*= "\(.*\)"/\1/p')
    class=$(xprop -id "$window" WM_CLASS)
    [ "$title" = raydemo ] || { echo "title '$title'"; return 1; }
    grep -q '"raydemo"' <<<"$class" || { echo "class $class"; return 1; }
    # The icon that task bars read: 32 x 32, then a pixel a value, of a picture and not a blank.
    # It is set once the window is there.
    has_icon() {
        icon=$(xprop -id "$window" -f _NET_WM_ICON 32c '=$0+' _NET_WM_ICON | sed 's/^[^=]*=//' |
            tr -d ' ' | tr ',' '\n')
        [ "$(head -n 2 <<<"$icon" | tr '\n' ' ')" = "32 32 " ] && [ "$(wc -l <<<"$icon")" -eq 1026 ] &&
            [ "$(tail -n +3 <<<"$icon" | sort -u | wc -l)" -gt 100 ]
    }
    poll 100 has_icon || { echo "no 32 x 32 _NET_WM_ICON: $(head -c 100 <<<"$icon")"; return 1; }
    xdotool key --window "$window" F11 2>/dev/null
    poll 100 is_size "$screen" || { echo "F11: not fullscreen: $(size)"; return 1; }
    xdotool key --window "$window" alt+Return 2>/dev/null
    poll 100 is_size "$want" || { echo "Alt+Enter: not back: $(size)"; return 1; }
    xdotool windowfocus --sync "$window" key Escape 2>/dev/null
    has_ended() { ! kill -0 "$pid" 2>/dev/null; }
    poll 100 has_ended || { echo "still running after Escape"; return 1; }
    wait "$pid"
    local status=$?
    kill "$server"
    [ "$status" -eq 0 ] || { echo "status $status: $(head -c 300 "$work/err")"; return 1; }
    if [ "$line" = - ]; then
        [ ! -s "$work/err" ] || { echo "it said: $(head -c 300 "$work/err")"; return 1; }
    else
        [ "$(cat "$work/err")" = "$line" ] || { echo "it said: $(head -c 300 "$work/err")"; return 1; }
    fi
}
while IFS='|' read -r screen want line arguments; do
    # shellcheck disable=SC2086 # the arguments, split
    check "under Xvfb on $screen${arguments:+ with $arguments}: titled, classed and with the icon, $want, F11 fullscreen, Alt+Enter back, Escape ends it" \
        window_test "$screen" "$want" "$line" $arguments
done <<'CASES'
1280x1024|960x720|-|
800x600|640x480|-|
800x600|960x720|raydemo: the 960x720 window of --scale 3 is larger than the 800x600 screen|--scale 3
CASES

# A screen smaller than the picture: the window opens, larger than it, and says so; fullscreen
# cannot be had, which is said as such, not blamed on the X server.
small_screen() { # raydemo's arguments, its status, what it must say
    local arguments=$1 want_status=$2 want=$3
    local server display
    rm -f "$work/err"
    start_xvfb 200x150 "$work/display" || return 1
    pids+=("$server")
    # shellcheck disable=SC2086 # the arguments, split
    DISPLAY=$display SDL_AUDIODRIVER=dummy timeout 120 "$raydemo" --silent \
        $arguments >/dev/null 2>"$work/err" </dev/null &
    local pid=$!
    pids+=("$pid")
    said_or_ended() { [ -s "$work/err" ] || ! kill -0 "$pid" 2>/dev/null; }
    poll 300 said_or_ended
    kill -TERM "$pid" 2>/dev/null
    wait "$pid"
    local status=$?
    kill "$server"
    [ "$status" -eq "$want_status" ] && [ "$(cat "$work/err")" = "$want" ] ||
        { echo "status $status: $(head -c 300 "$work/err")"; return 1; }
}
while IFS='|' read -r arguments want_status want; do
    check "on a 200 x 150 screen, raydemo $arguments: status $want_status, '$want'" \
        small_screen "$arguments" "$want_status" "$want"
done <<'CASES'
|0|raydemo: the 320x240 window is larger than the 200x150 screen
--fullscreen|1|raydemo: cannot go fullscreen: the screen is 200x150, smaller than the 320x240 picture
CASES

echo "raydemo: $failures failed"
[ "$failures" -eq 0 ]
