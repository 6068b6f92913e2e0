#!/usr/bin/env bash
# The Windows build (tools/build-windows.sh) under wine, against the native build:
#   - its tests, run by ctest under wine (tools/wine.sh): the definition, every variant's frames on
#     one to three threads, the lanes and the shortcuts, the cores; and its binaries' instructions;
#   - its frames: every variant's digests, and the capture tool's, over a whole cycle and one frame
#     more, and the capture tool's raw frames, byte for byte the native build's; and the tune, as
#     make-tune renders it there;
#   - its sound: what PlaySoundA plays through SDL's disk driver, and what it says of files it
#     cannot load, the native build's;
#   - raydemo.exe's answers from a Command Prompt, in its console, and led into a file;
#   - raydemo.exe's sound: a WAV file played again and again, SDL 1.2's conversion of it;
#   - the demo under Xvfb: a 320 x 240 window, and Escape ends it with status 0; raydemo.exe's
#     window, titled raydemo, 960 x 720; and the icon and version it carries;
#   - the zip, with the tune beside raydemo.exe, unpacked into a new folder and run in a new wine
#     prefix with nothing else there.
# Every part has a time limit, and every wine server this starts is stopped when it ends.
# usage: windows-test.sh NATIVE_BUILD WINDOWS_BUILD
set -uo pipefail
native=$1 windows=$2
cd "$(dirname "$0")/.."
top=$PWD
work=$(mktemp -d)
export WINEPREFIX=$top/$windows/wine WINEDEBUG=-all
fresh_prefix=$work/fresh-prefix
wineserver=/usr/lib/wine/wineserver
stop_wine() { # and wait until the servers of both prefixes have gone
    for prefix in "$WINEPREFIX" "$fresh_prefix"; do
        [ -d "$prefix" ] || continue
        WINEPREFIX=$prefix $wineserver -k 2>/dev/null
        WINEPREFIX=$prefix timeout 30 $wineserver -w
    done
}
trap 'stop_wine; rm -rf "$work"' EXIT
# shellcheck source=tests/checks.sh
source tests/checks.sh

same() { # what, file, file: the same lines, whatever their ends
    if cmp -s <(tr -d '\r' <"$2") <(tr -d '\r' <"$3"); then
        echo "ok: $1"
    else
        echo "FAIL: $1:"
        diff <(tr -d '\r' <"$2") <(tr -d '\r' <"$3") | head -10
        failures=$((failures + 1))
    fi
}


# A prefix is made on first use, some 30 seconds; made here once, before the tests share it.
rm -rf "$WINEPREFIX"
check "a wine prefix made" timeout 300 tools/wine.sh wineboot --init
timeout 60 $wineserver -w

check "the tests under wine, and the binaries' instructions" \
    timeout 1200 ctest --test-dir "$windows" --output-on-failure -j "$(nproc)" --timeout 600

frames=1-361
timeout 600 "$native/tests/variant-digests" 361 >"$work/variants.native"
timeout 900 tools/wine.sh "$windows/tests/variant-digests.exe" 361 >"$work/variants.windows"
same "every variant draws frames $frames under wine as natively" \
    "$work/variants.native" "$work/variants.windows"
timeout 600 "$native/capture" --digest "$frames" >"$work/capture.native"
timeout 600 tools/wine.sh "$windows/capture.exe" --digest "$frames" >"$work/capture.windows"
same "the capture tool's digests of frames $frames under wine are the native ones" \
    "$work/capture.native" "$work/capture.windows"
timeout 300 "$native/make-tune" --digest music/tune.score >"$work/tune.native"
timeout 300 tools/wine.sh "$windows/make-tune.exe" --digest music/tune.score >"$work/tune.windows"
same "the tune, rendered under wine, is the native one: $(cat "$work/tune.native")" \
    "$work/tune.native" "$work/tune.windows"
no_video() {
    timeout 60 tools/wine.sh "$windows/capture.exe" --video "$work/video.mkv" 2>"$work/said"
    local status=$?
    [ "$status" -eq 2 ] && [ "$(tr -d '\r' <"$work/said" | wc -l)" -eq 1 ] &&
        grep -q "^capture: --video: this build has no video" "$work/said" &&
        [ ! -e "$work/video.mkv" ] ||
        { echo "status $status: $(cat "$work/said")"; return 1; }
}
check "the capture tool says in one line that this build makes no video" no_video
timeout 300 "$native/capture" --raw 1-3 >"$work/raw.native"
timeout 300 tools/wine.sh "$windows/capture.exe" --raw 1-3 >"$work/raw.windows"
check "the capture tool's raw frames under wine are the native ones, byte for byte" \
    cmp "$work/raw.native" "$work/raw.windows"

# raydemo.exe, a GUI program, from a Command Prompt: its lines reach the console of the cmd that
# started it, run here in a terminal of its own, whose console wine draws with escape codes; and
# with its output led into a file, they go there. Wine hands a GUI program its parent's console,
# where Windows hands it none, so this shows that the lines reach a console, not that the program
# attaches to one; nor can a start from Explorer, with no console, be seen here.
from_a_console() { # raydemo's arguments, its status, what the console must show
    local arguments=$1 want_status=$2 want=$3
    timeout 120 script -qec "$top/tools/wine.sh cmd /c '$(winepath_of "$windows/raydemo.exe")' $arguments" \
        /dev/null </dev/null >"$work/console" 2>&1
    local status=$?
    # Wine's console moves the cursor over each space.
    sed 's/\x1b\[1C/ /g; s/\x1b\[[0-9;?]*[a-zA-Z]//g' "$work/console" | tr -d '\r' >"$work/console.text"
    [ "$status" -eq "$want_status" ] && grep -q -F "$want" "$work/console.text" ||
        { echo "status $status: $(head -c 300 "$work/console.text")"; return 1; }
}
winepath_of() { echo "Z:$(realpath "$1" | tr / '\\')"; }
while IFS='|' read -r arguments want_status want; do
    check "raydemo.exe $arguments, from a Command Prompt, answers in its console" \
        from_a_console "$arguments" "$want_status" "$want"
done <<'CASES'
--help|0|usage: raydemo [--fullscreen]
--version|0|raydemo 1.
-x|2|raydemo: unknown option -x
CASES
led_away() {
    timeout 60 tools/wine.sh "$windows/raydemo.exe" --help >"$work/help.txt" 2>&1 &&
        grep -q "^usage: raydemo" "$work/help.txt" &&
        ! timeout 60 tools/wine.sh "$windows/raydemo.exe" --version >/dev/full 2>"$work/said" &&
        grep -q "^raydemo: cannot write the version to standard output: No space left" "$work/said" ||
        { echo "$(head -c 300 "$work/help.txt") $(cat "$work/said")"; return 1; }
}
check "raydemo.exe --help led into a file writes there, and --version into a full disk says so" led_away

mkdir -p "$work/sound.native" "$work/sound.windows"
(cd "$work/sound.native" && timeout 300 "$top/$native/tests/sound-bytes" . >played 2>said)
(cd "$work/sound.windows" && timeout 300 "$top/tools/wine.sh" "$top/$windows/tests/sound-bytes.exe" . \
    >played 2>said)
same "PlaySoundA plays the same bytes under wine as natively" \
    "$work/sound.native/played" "$work/sound.windows/played"
grep '^Couldn' "$work/sound.native/said" >"$work/sound.native/lines"
grep '^Couldn' "$work/sound.windows/said" >"$work/sound.windows/lines"
check "PlaySoundA says why it cannot load a file: $(head -n 1 "$work/sound.native/lines")" \
    test "$(wc -l <"$work/sound.native/lines")" -eq 2
same "and says it in the same lines under wine" \
    "$work/sound.native/lines" "$work/sound.windows/lines"

# raydemo.exe playing a WAV file again and again on the disk driver, in real time: what it plays
# is SDL 1.2's conversion, made natively by the classic library, whole and then from its start.
looped_sound() { # sox's options for the file
    local dir=$work/looped
    rm -rf "$dir" && mkdir -p "$dir"
    sox -n "$@" "$dir/sound.wav" synth 0.4 sine 300:900 vol 0.5 &&
        "$native/tests/convert-wav" "$dir/sound.wav" "$dir/converted" || return 1
    (cd "$dir" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=played \
        SDL_DISKAUDIODELAY=23 timeout 8 "$top/tools/wine.sh" "$top/$windows/raydemo.exe" \
        --scale 1 sound.wav >/dev/null 2>&1)
    /usr/bin/python3 tests/looped-sound.py "$dir/converted" "$dir/played"
}
check "raydemo.exe plays a 16-bit stereo 44,100 Hz WAV as SDL converts it, again and again" \
    looped_sound -r 44100 -c 2 -b 16
check "raydemo.exe plays an 8-bit mono 11,025 Hz WAV as SDL converts it, again and again" \
    looped_sound -r 11025 -c 1 -b 8 -e unsigned-integer
stop_wine

# SDL's windib driver draws the window through wine's X11 driver, which a wine server started
# without a display, for the tests above, would not have.
stop_wine
check "the demo opens its window under wine, and Escape ends it with status 0" \
    env X11_TEST_VIDEODRIVER=windib timeout 300 \
    xvfb-run -a -s "-screen 0 640x480x24 -noreset" tests/x11-test.sh 320x240 \
    tools/wine.sh "$windows/raydemo-unpaced.exe"
check "raydemo opens its window under wine, titled raydemo, 960 x 720, and Escape ends it" \
    env X11_TEST_VIDEODRIVER=windib X11_TEST_TITLE=raydemo timeout 300 \
    xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" tests/x11-test.sh 960x720 \
    tools/wine.sh "$windows/raydemo.exe"
# The icon's images as raydemo.exe's resources hold them, as the icon file holds them after its
# directory; and the version's description, in UTF-16.
carries_icon_and_version() {
    /usr/bin/python3 - packaging/raydemo.ico "$windows/raydemo.exe" <<'PYTHON'
import struct, sys
icon, exe = (open(path, "rb").read() for path in sys.argv[1:3])
count = struct.unpack_from("<H", icon, 4)[0]
images = [struct.unpack_from("<II", icon, 6 + 16 * k + 8) for k in range(count)]
missing = [k for k, (size, at) in enumerate(images) if icon[at:at + size] not in exe]
described = "raydemo: spheres ray-cast on the processor".encode("utf-16-le") in exe
print(f"{count - len(missing)} of {count} icon images, version {'given' if described else 'missing'}")
sys.exit(1 if missing or not described else 0)
PYTHON
}
check "raydemo.exe carries the icon and its version" carries_icon_and_version

zip=$(ls "$windows"/raydemo-*-windows-x86_64.zip 2>/dev/null | head -n 1)
mkdir -p "$work/unpacked"
if [ -z "$zip" ] || ! (cd "$work/unpacked" && cmake -E tar xf "$top/$zip"); then
    echo "FAIL: no zip to unpack in $windows"
    failures=$((failures + 1))
else
    demo=$(ls "$work"/unpacked/*/raydemo.exe)
    check "the zip has the tune beside raydemo.exe" \
        cmp "$native/tune.wav" "$(dirname "$demo")/tune.wav"
    check "a new wine prefix made" \
        env WINEPREFIX="$fresh_prefix" timeout 300 /usr/lib/wine/wine64 wineboot --init
    WINEPREFIX=$fresh_prefix timeout 60 $wineserver -w
    check "raydemo unpacked from $(basename "$zip") runs in that prefix, with nothing else" \
        env X11_TEST_VIDEODRIVER=windib WINEPREFIX="$fresh_prefix" timeout 300 \
        xvfb-run -a -s "-screen 0 640x480x24 -noreset" tests/x11-test.sh 640x480 \
        /usr/lib/wine/wine64 "$demo"
fi

echo "windows: $failures failed"
[ "$failures" -eq 0 ]
