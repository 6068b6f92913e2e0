#!/usr/bin/env bash
# The Debian packages (tools/build-package.sh) as a user gets them:
#   - lintian reports no error and no warning on the .changes, which covers the source package and
#     the binary ones, and the package's version is the project's (CMakeLists.txt);
#   - the desktop entry and the AppStream metadata validate, and the icons have their sizes;
#   - installed with apt-get, the demo started by its name, and by its desktop entry's command,
#     under Xvfb, opens its 960 x 720 window on the classic SDL 1.2, and Escape ends it with
#     status 0;
#   - its manual page renders without a warning, under each of its names;
#   - its capture tool makes a video with its tune;
#   - autopkgtest passes its tests (debian/tests) against the installed package, on this machine;
#   - apt-get remove leaves no file of it behind.
# It installs the package on this machine, and removes it again whatever happens. Every apt-get,
# its own and autopkgtest's, waits for another package manager at work to finish (APT_CONFIG).
# usage: package-test.sh CHANGES
set -uo pipefail
changes=$(realpath "$1")
folder=$(dirname "$changes")
deb=${changes%.changes}.deb
cd "$(dirname "$0")/.."
work=$(mktemp -d)
export DEBIAN_FRONTEND=noninteractive
# A configuration in place of /etc/apt/apt.conf, whose folder apt still reads.
echo 'DPkg::Lock::Timeout "600";' >"$work/apt.conf"
export APT_CONFIG=$work/apt.conf
# Another run of this test on the machine installs and removes the same package: one at a time,
# by a lock of this test's own.
exec 9>>"$(test -d /run/lock && echo /run/lock || echo /tmp)/raydemo-package-test.lock"
if ! flock -w 1200 9; then
    echo "FAIL: another run of the package test held its lock for 20 minutes"
    exit 1
fi
installed=
trap '[ -n "$installed" ] && timeout 900 apt-get remove -y -q raydemo >/dev/null 2>&1; rm -rf "$work"' EXIT
# shellcheck source=tests/checks.sh
source tests/checks.sh

check "lintian finds no error and no warning in $(basename "$changes") and what it lists" \
    timeout 300 lintian --fail-on error,warning "$changes"

# The package's version, from debian/changelog, is the one the build gives its programs, its
# manual page and its metadata.
project_version=$(sed -n 's/^project(raydemo VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
check "the package's version, $(dpkg-deb -f "$deb" Version), is the project's, $project_version" \
    test "$(dpkg-deb -f "$deb" Version)" = "$project_version"

dpkg-deb -x "$deb" "$work/files"
check "the desktop entry validates" \
    desktop-file-validate "$work/files/usr/share/applications/raydemo.desktop"
check "the AppStream metadata validates" \
    timeout 120 appstreamcli validate --no-net "$work"/files/usr/share/metainfo/*.metainfo.xml
icon_sizes() {
    /usr/bin/python3 - "$work"/files/usr/share/icons/hicolor/*/apps/raydemo.png <<'PYTHON'
import os, struct, sys

wrong = []
for path in sys.argv[1:]:
    named = os.path.basename(os.path.dirname(os.path.dirname(path)))
    with open(path, "rb") as png:
        head = png.read(24)
    # A PNG file's first chunk, IHDR, begins with the width and the height.
    width, height = struct.unpack(">II", head[16:24])
    if named != f"{width}x{height}":
        wrong.append(f"{path} is {width}x{height}")
print("\n".join(wrong) or f"{len(sys.argv) - 1} icons, each of its size")
sys.exit(1 if wrong or len(sys.argv) < 2 else 0)
PYTHON
}
check "the icons have the sizes their folders name" icon_sizes

if dpkg-query -W -f '${Status}' raydemo 2>/dev/null | grep -q ' installed$'; then
    echo "FAIL: raydemo is installed already, not by this test; remove it first, for this test" \
        "installs the package and removes it"
    exit 1
fi
# From here on it may be installed, whole or in part, and is removed whatever happens.
installed=yes
if timeout 900 apt-get install -y -q "$deb" >"$work/install.log" 2>&1; then
    echo "ok: apt-get installs the package"
else
    echo "FAIL: apt-get cannot install the package:"
    tail -5 "$work/install.log"
    exit 1
fi
dpkg -L raydemo >"$work/files.list"

classic=$(bash tools/sdl-library-dir.sh libsdl1.2debian)
# Started from the menu, with no file, a launcher drops the entry's field codes (%f).
desktop_command=$(sed -n 's/^Exec=//p' /usr/share/applications/raydemo.desktop | sed 's/ *%[fFuU]//g')
while IFS='|' read -r how command; do
    # shellcheck disable=SC2086 # a command line, split as a launcher splits it
    check "started $how, raydemo opens a 960 x 720 window on the classic SDL 1.2, and Escape ends it" \
        env SDL12_EXPECTED_DIR="$classic" PATH="$PATH:/usr/games" timeout 300 \
        xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" tests/x11-test.sh 960x720 $command
done <<STARTS
by its name|raydemo
by its desktop entry's command, $desktop_command|$desktop_command
STARTS

for name in raydemo raydemo-unpaced raydemo-capture; do
    check "man $name renders without a warning" \
        sh -c "MANWIDTH=80 man --warnings $name 2>&1 >/dev/null | grep . && exit 1 || true"
done

# The installed capture tool makes videos, with the installed tune.
makes_a_video() {
    timeout 300 /usr/games/raydemo-capture --video "$work/video.mkv" --frames 60 &&
        ffprobe -v error -show_entries stream=codec_name -of csv=p=0 "$work/video.mkv" |
        tr '\n' ' ' | grep -q "^ffv1 flac"
}
check "the installed raydemo-capture makes a video of 60 frames with the tune: FFV1 and FLAC" \
    makes_a_video

# The tests of debian/tests, run by autopkgtest on this machine, from the source package's tree.
autopkgtest_passes() {
    timeout 900 autopkgtest --no-built-binaries "$deb" "$folder/raydemo-$(dpkg-deb -f "$deb" Version)" \
        -- null >"$work/autopkgtest.log" 2>&1 || { tail -30 "$work/autopkgtest.log"; return 1; }
    sed -n '/@@@@@@@@@@@@@@@@@@@@ summary/,$p' "$work/autopkgtest.log" | grep -E '^[a-z-]+ +[A-Z]+'
}
check "autopkgtest passes the package's tests" autopkgtest_passes

timeout 900 apt-get remove -y -q raydemo >/dev/null 2>&1 && installed=
left=()
while read -r path; do
    [ "$path" = /. ] && continue
    # A folder that stays must be another package's too.
    if [ -d "$path" ] && ! [ -L "$path" ]; then
        dpkg -S "$path" >/dev/null 2>&1 || left+=("$path")
    elif [ -e "$path" ] || [ -L "$path" ]; then
        left+=("$path")
    fi
done <"$work/files.list"
check "apt-get remove leaves nothing of the package behind${left:+: ${left[*]}}" \
    test "${#left[@]}" -eq 0

echo "package: $failures failed"
[ "$failures" -eq 0 ]
