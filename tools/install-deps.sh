#!/usr/bin/env bash
# Installs the Debian packages that are missing for one of the project's commands: the one place
# where the scripts install packages.
# usage: install-deps.sh GROUP
#   demo       building and watching the demo
#   web        building it for the browser
#   test       the whole test suite, which needs both and more
#   architectures  the cross compilers and qemu (tools/check-architectures.sh); adds the
#              arm64 architecture to dpkg
#   windows    the cross-build for 64-bit Windows (tools/build-windows.sh)
#   package    the Debian package (tools/build-package.sh)
#   package-builds  the package as Debian's builders build it (tools/check-package-builds.sh)
#   animation  the animated capture in the README (tools/make-animation.sh)
# Another apt or dpkg at work, as on a fresh machine that runs its own updates, is waited for, for
# up to RAYDEMO_LOCK_WAIT seconds (600 unless set).
set -euo pipefail
lock_wait=${RAYDEMO_LOCK_WAIT:-600}

# The locks that apt and dpkg take, or for the script's test, RAYDEMO_PACKAGE_LOCKS, files of its
# own. They are fcntl locks, which flock(1) cannot see, and which lslocks (util-linux, on every
# Debian) lists; apt-get install waits for its own with DPkg::Lock::Timeout, but apt-get update
# and dpkg do not wait at all.
package_locks=${RAYDEMO_PACKAGE_LOCKS:-/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock
/var/lib/apt/lists/lock /var/cache/apt/archives/lock}
lock_holder() {
    lslocks -n -r -o PATH,PID,COMMAND 2>/dev/null |
        awk -v locks="$package_locks" 'BEGIN { n = split(locks, l); for (i = 1; i <= n; i++) held[l[i]] = 1 }
            $1 in held { print "process " $2 " (" $3 ") holds " $1; exit }'
}
wait_for_package_manager() {
    local holder deadline=$((SECONDS + lock_wait)) said=
    while holder=$(lock_holder) && [ -n "$holder" ]; do
        if [ "$SECONDS" -ge "$deadline" ]; then
            echo "install-deps: another package manager still works after $lock_wait seconds:" \
                "$holder; try again once it has finished, or wait longer with RAYDEMO_LOCK_WAIT" >&2
            exit 1
        fi
        [ -n "$said" ] || echo "install-deps: waiting up to $lock_wait seconds for another" \
            "package manager to finish: $holder"
        said=yes
        sleep 1
    done
}
apt_get() {
    wait_for_package_manager
    apt-get -o DPkg::Lock::Timeout="$lock_wait" "$@"
}

# To build: a compiler, CMake, SDL 1.2, and libpng and FFmpeg's libraries (for the capture tool's
# images and videos). To watch: sdl12-compat, the SDL 1.2 on SDL 2, whose flips wait for the
# display's refresh.
demo=(cmake make g++ pkgconf libsdl1.2-dev libpng-dev libavformat-dev libavcodec-dev
    libswresample-dev libavutil-dev libsdl1.2-compat)
# Emscripten, which brings its node and its Python; dpkg-dev, to unpack SDL's source.
web=(cmake make emscripten dpkg-dev)
# mingw-w64's compiler with POSIX threads, for std::thread; dpkg-source, to unpack SDL's source;
# GoogleTest's sources, which the build compiles for Windows too, for the tests under wine.
windows=(cmake make g++-mingw-w64-x86-64-posix dpkg-dev libgtest-dev)
# Debian's tools that make, check and test a package, and man to read the manual; the build
# dependencies that debian/control names are installed after them.
package=(dpkg-dev debhelper lintian desktop-file-utils appstream man-db autopkgtest faketime
    diffoscope-minimal)
case "${1:-}" in
demo) packages=("${demo[@]}") ;;
web) packages=("${web[@]}") ;;
windows) packages=("${windows[@]}") ;;
package) packages=("${package[@]}") ;;
package-builds)
    # A clean chroot and sbuild in it, unshare mode's id maps, piuparts and its debootstrap, and
    # qemu-user for the cross-built programs.
    packages=("${package[@]}" mmdebstrap sbuild piuparts debootstrap uidmap qemu-user)
    ;;
test)
    # Clang for its warnings; a virtual X server, a way to press keys in it and to read its windows;
    # valgrind; sox for ADPCM files and the sounds raydemo plays; ffmpeg and ffprobe to decode the
    # videos; Chromium, its driver and Selenium for the web page and the videos; wine for the
    # Windows build.
    packages=("${demo[@]}" "${web[@]}" "${windows[@]}" "${package[@]}" clang libgtest-dev xvfb
        xauth xdotool x11-utils valgrind sox ffmpeg chromium chromium-driver python3-selenium
        wine64)
    ;;
architectures)
    # Debian's cross compilers for its other release architectures, and qemu-user to run what
    # they build. For the demos built for arm64, the runtime of SDL 1.2 and libpng for arm64 beside
    # the machine's own: apt keeps packages of both architectures at one version, so this may
    # upgrade the machine's copies of shared libraries such as libc6 or libpng16-16.
    wait_for_package_manager
    dpkg --add-architecture arm64
    packages=(g++-i686-linux-gnu g++-arm-linux-gnueabihf g++-powerpc64le-linux-gnu
        g++-s390x-linux-gnu g++-aarch64-linux-gnu qemu-user cmake make g++ libsdl1.2-dev libpng-dev
        libsdl1.2debian:arm64 libpng16-16:arm64)
    ;;
animation) packages=("${demo[@]}" webp) ;;
*)
    sed -n '/^# usage:/,/^set /{/^set /d; s/^# \{0,1\}//; p}' "$0" >&2
    exit 2
    ;;
esac

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
if [ "${#missing[@]}" -gt 0 ]; then
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt_get update -q
    apt_get install -y -q --no-install-recommends "${missing[@]}"
fi

# What debian/control says a build of the package needs, build-essential with it.
if [ "$1" = package ] || [ "$1" = package-builds ] || [ "$1" = test ]; then
    root=$(cd "$(dirname "$0")/.." && pwd)
    if ! (cd "$root" && dpkg-checkbuilddeps >/dev/null 2>&1); then
        echo "installing the build dependencies of debian/control"
        export DEBIAN_FRONTEND=noninteractive
        apt_get update -q
        apt_get build-dep -y -q --no-install-recommends "$root"
    fi
fi
