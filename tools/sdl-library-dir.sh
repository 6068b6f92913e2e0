#!/usr/bin/env bash
# Prints the folder that holds libSDL-1.2.so.0 of a Debian package of this machine's architecture
# (libsdl1.2debian: classic SDL 1.2; libsdl1.2-compat: SDL 1.2 on SDL 2), or fails quietly when
# the package is not installed. The architecture must be named once dpkg knows of another.
# usage: sdl-library-dir.sh PACKAGE
set -euo pipefail
library=$(dpkg -L "$1:$(dpkg --print-architecture)" 2>/dev/null | grep '/libSDL-1\.2\.so\.0$') || exit 1
dirname "$library"
