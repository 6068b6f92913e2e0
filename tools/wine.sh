#!/usr/bin/env bash
# Runs a program of the Windows build under Debian's wine64, in the project's own wine prefix
# (build/windows/wine unless WINEPREFIX says otherwise), with SDL.dll found where
# tools/build-windows.sh builds it, and wine's own messages off. The Windows build's tests run
# through this.
# usage: wine.sh PROGRAM.exe [ARGUMENT...]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$top/build/windows/wine}
export WINEPATH=$top/build/windows-sdl/bin
export WINEDEBUG=${WINEDEBUG:--all}
exec /usr/lib/wine/wine64 "$@"
