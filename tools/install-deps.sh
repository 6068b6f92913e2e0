#!/usr/bin/env bash
# Installs the Debian packages that are missing: "demo" for building and running the demo,
# "test" for the whole test suite as well.
set -euo pipefail

packages=(cmake make g++ libsdl1.2-dev)
if [ "${1:-demo}" = test ]; then
    packages+=(libgtest-dev xvfb xauth xdotool x11-utils valgrind sox)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
        missing+=("$package")
done
if [ "${#missing[@]}" -gt 0 ]; then
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q
    apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
