#!/usr/bin/env bash
# The Debian package built as Debian's builders build it, from the source package that
# tools/build-package.sh makes (which it runs first where there is none, or one older than the
# tree):
#   - sbuild, in unshare mode, in a clean bookworm buildd chroot that mmdebstrap makes once and
#     build/sbuild keeps: for amd64 with the build-time tests, whose .deb must be build-package.sh's
#     to the byte; and cross-built for arm64 and armhf, whose capture tool, run under qemu-user,
#     must draw frames 1 to 361 with the amd64 package's digests, and whose tune must be its file;
#   - piuparts on the amd64 .deb: installed, removed and purged in a clean bookworm, nothing left.
# Each step says in one line that it holds, or FAILED with the last lines of its log
# (build/sbuild/*.log). It installs what it needs, and gives root the subordinate ids that unshare
# mode maps a chroot's users to. It downloads the chroot and each build's dependencies from the
# machine's own Debian mirror.
# usage: check-package-builds.sh
set -uo pipefail
cd "$(dirname "$0")/.."
top=$PWD
work=build/sbuild
mkdir -p "$work"
bash tools/install-deps.sh package-builds || exit 1
version=$(dpkg-parsechangelog -SVersion)
dsc=build/package/raydemo_$version.dsc
if [ ! -f "$dsc" ] || [ -n "$(find CMakeLists.txt debian music packaging src tests tools \
    -newer "$dsc" -print -quit)" ]; then
    bash tools/build-package.sh >"$work/build-package.log" 2>&1 ||
        { echo "the source package: FAILED"; tail -20 "$work/build-package.log"; exit 1; }
fi
failed=0

# What a build's log says where it fails: a compiler's, make's, CMake's or apt's error; and what
# piuparts's says, with what it found.
build_errors='CMake Error|error:|Error [0-9]|Could NOT|^E: |Unmet|unmet'
piuparts_errors='ERROR: FAIL|^ +/'
failure() { # what, log, the pattern of its lines that say what failed: they and its last lines
    echo "$1: FAILED"
    { grep -E -m 10 "${3:-$build_errors}" "$2"
        echo "..."
        tail -3 "$2"; } | sed 's/^/    /'
    failed=1
}

# Unshare mode maps the chroot's users to subordinate ids of the one who runs it.
for ids in /etc/subuid /etc/subgid; do
    grep -q "^root:" "$ids" 2>/dev/null || echo "root:100000:65536" >>"$ids"
done

# The machine's own mirror, the suites of bookworm that it has.
apt-cache policy | awk '/^ +[0-9]+ https?:\/\/.* bookworm[^ ]*\/main amd64 Packages/ {
    split($3, s, "/"); print "deb " $2 " " s[1] " main"}' | sort -u >"$work/sources.list"
mirror=$(awk '$3 == "bookworm" {print $2}' "$work/sources.list")
[ -n "$mirror" ] || { echo "no bookworm mirror among apt's sources: FAILED"; exit 1; }
chroot=$work/bookworm-amd64.tar
if [ ! -f "$chroot" ]; then
    # Made under another name, and given its own once whole.
    rm -rf "$work/partial.tar" "$chroot"
    mmdebstrap --quiet --variant=buildd --format=tar bookworm "$work/partial.tar" \
        "$work/sources.list" >"$work/mmdebstrap.log" 2>&1 && mv "$work/partial.tar" "$chroot" ||
        { failure "the bookworm buildd chroot" "$work/mmdebstrap.log"; exit 1; }
fi

build() { # architecture, sbuild's options...
    local arch=$1
    shift
    rm -rf "${work:?}/$arch"
    mkdir -p "$work/$arch"
    (cd "$work/$arch" && sbuild --chroot-mode=unshare --chroot="$top/$chroot" -d bookworm \
        --no-run-lintian --no-run-piuparts --no-run-autopkgtest --nolog "$@" "$top/$dsc") \
        >"$work/$arch.log" 2>&1 && [ -f "$work/$arch/raydemo_${version}_$arch.deb" ]
}

if ! build amd64 --arch=amd64; then
    failure "amd64" "$work/amd64.log"
    # The cross-built packages are held to the amd64 one, and piuparts tries that one.
    exit 1
elif ! grep -q "100% tests passed" "$work/amd64.log"; then
    failure "amd64: the build-time tests did not all pass" "$work/amd64.log"
elif ! cmp -s "$work/amd64/raydemo_${version}_amd64.deb" \
    "build/package/raydemo_${version}_amd64.deb"; then
    echo "amd64: FAILED: its .deb differs from build-package.sh's"
    failed=1
else
    echo "amd64: built in a clean chroot, tests passed, the same .deb as build-package.sh"
fi

# The amd64 package's own files, which the cross-built ones are held to.
native=$work/amd64-files
rm -rf "$native"
mkdir -p "$native"
dpkg-deb -x "$work/amd64/raydemo_${version}_amd64.deb" "$native" 2>/dev/null
timeout 600 "$native/usr/games/raydemo-capture" --digest 1-361 >"$work/amd64-digests.txt" 2>&1
sh tests/golden-digests.sh >"$work/golden.txt"
grep -q -v -x -F -f "$work/amd64-digests.txt" "$work/golden.txt" &&
    { echo "amd64: FAILED: its capture tool does not draw the golden frames"; failed=1; }

# Debian's name of each architecture and qemu's name of its processor.
while read -r arch processor; do
    if ! build "$arch" --host="$arch"; then
        failure "$arch" "$work/$arch.log"
        continue
    fi
    echo "$arch: cross-built in a clean chroot"
    # The package unpacked over the runtime it depends on, unpacked for its architecture, where
    # qemu-user finds its libraries.
    root=$work/$arch-root
    rm -rf "$root"
    depends=$(dpkg-deb -f "$work/$arch/raydemo_${version}_$arch.deb" Depends |
        sed 's/([^)]*)//g; s/ //g')
    if ! mmdebstrap --quiet --arch="$arch" --variant=extract --include="$depends" bookworm \
        "$root" "$work/sources.list" >"$work/$arch-root.log" 2>&1; then
        failure "$arch: its runtime, unpacked" "$work/$arch-root.log"
        continue
    fi
    dpkg-deb -x "$work/$arch/raydemo_${version}_$arch.deb" "$root"
    QEMU_LD_PREFIX=$top/$root taskset -c 0 timeout 600 "qemu-$processor" \
        "$root/usr/games/raydemo-capture" --digest 1-361 >"$work/$arch-digests.txt" 2>&1
    if cmp -s "$work/amd64-digests.txt" "$work/$arch-digests.txt"; then
        echo "$arch: its raydemo-capture, under qemu-$processor, draws frames 1-361 with the" \
            "amd64 package's digests"
    else
        echo "$arch: FAILED: its raydemo-capture draws frames 1-361 otherwise than amd64's:"
        diff "$work/amd64-digests.txt" "$work/$arch-digests.txt" | head -4
        failed=1
    fi
    if cmp -s "$native/usr/share/games/raydemo/tune.wav" "$root/usr/share/games/raydemo/tune.wav"
    then
        echo "$arch: its tune, rendered on the build machine, is the amd64 package's file"
    else
        echo "$arch: FAILED: its tune differs from the amd64 package's"
        failed=1
    fi
done <<'ARCHITECTURES'
arm64 aarch64
armhf arm
ARCHITECTURES

if timeout 900 piuparts -d bookworm -m "$mirror" --no-upgrade-test \
    "$work/amd64/raydemo_${version}_amd64.deb" >"$work/piuparts.log" 2>&1; then
    echo "piuparts: install, remove and purge leave nothing"
else
    failure "piuparts" "$work/piuparts.log" "$piuparts_errors"
fi
exit "$failed"
