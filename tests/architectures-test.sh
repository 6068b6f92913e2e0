#!/usr/bin/env bash
# The architectures check (tools/check-architectures.sh) on what each architecture's build would
# leave, planted here from the native build's own: with every file the native build's, each
# architecture is said to hold; with one digest, one raw frame or one tune changed, or one
# architecture's files missing, that architecture is said to have FAILED and the check fails;
# and a native build that draws a golden frame otherwise fails it too.
# usage: architectures-test.sh CAPTURE MAKE_TUNE
set -u
capture=$1 make_tune=$2
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/checks.sh
source tests/checks.sh
architectures="i386 armhf ppc64el s390x arm64"

mkdir -p "$work/native"
timeout 300 "$capture" --digest 1-361 >"$work/native/digests.txt"
timeout 300 "$capture" --raw 10 >"$work/native/frame-10.raw"
timeout 300 "$make_tune" --digest music/tune.score >"$work/native/tune.txt"

# Plants every build's files, spoils one, runs the check and looks at what it says.
planted() { # the folder to spoil (release, or an architecture), its file or "all", what it must say
    local spoiled=$1 file=$2 want=$3 folder
    rm -rf "$work/root"
    for folder in release $architectures; do
        local at=$work/root/cross-$folder
        [ "$folder" = release ] && at=$work/root/release
        mkdir -p "$at"
        cp "$work/native/"* "$at/"
        [ "$folder" = "$spoiled" ] || continue
        case $file in
        all) rm -f "$at/"* ;;
        digests.txt) sed -i '90s/ [0-9a-f]*$/ 0123456789abcdef/' "$at/digests.txt" ;; # a golden frame
        *) printf x >>"$at/$file" ;;
        esac
    done
    timeout 300 bash tools/check-architectures.sh --compare "$work/root" >"$work/said" 2>&1
    local status=$?
    if [ "$spoiled" = - ]; then
        [ "$status" -eq 0 ] && ! grep -q FAILED "$work/said" &&
            [ "$(grep -c "have the native build's\|has the native build's" "$work/said")" -eq 15 ] ||
            { echo "status $status: $(head -c 600 "$work/said")"; return 1; }
        for folder in $architectures; do
            grep -q "^$folder: frames 1-361 have the native build's digests" "$work/said" ||
                { echo "nothing said of $folder"; return 1; }
        done
        return 0
    fi
    # The native build's own frames spoiled, every architecture differs from them as well; and
    # with no files, each of the architecture's three lines fails.
    [ "$status" -ne 0 ] && grep -q "^$want" "$work/said" &&
        { [ "$spoiled" = release ] || [ "$file" = all ] || [ "$(grep -c FAILED "$work/said")" -eq 1 ]; } ||
        { echo "status $status: $(head -c 600 "$work/said")"; return 1; }
}
while IFS='|' read -r spoiled file want; do
    what="$spoiled's $file spoiled"
    [ "$spoiled" = - ] && what="nothing spoiled"
    [ "$file" = all ] && what="$spoiled's files missing"
    check "$what: ${want:-every architecture holds}" \
        planted "$spoiled" "$file" "$want"
done <<'CASES'
-|-|
s390x|digests.txt|s390x: FAILED: 1 of frames 1-361 differ from the native build's
armhf|frame-10.raw|armhf: FAILED: frame 10 as raw pixels differs
i386|tune.txt|i386: FAILED: the tune rendered here is
ppc64el|all|ppc64el: FAILED: the capture tool did not run to its end
release|digests.txt|native: FAILED: the native build draws these golden frames otherwise
CASES

echo "architectures check: $failures failed"
[ "$failures" -eq 0 ]
