#!/usr/bin/env bash
# Starts the demo binary given, for a person to watch.
#
# The demo draws frames as fast as it can and asks for a double-buffered hardware surface; where
# the SDL underneath has one, such a surface flips with the display's refresh. sdl12-compat, the
# SDL 1.2 built on SDL 2, does that when asked (SDL12COMPAT_SYNC_TO_VBLANK), and can scale the
# window up (SDL12COMPAT_WINDOW_SCALING). So on a display (X11 or Wayland) the demo runs on it,
# paced by the display, in a window 3 times as large, or as large as the screen allows; either
# setting the user has made stays as it is. Without a display it runs on the classic library,
# which draws it as text in the terminal: with libcaca, named, since the library would try the
# framebuffer console first. With neither a display nor a terminal it says so and ends with
# status 1, unless the user has chosen a video driver. On a display named by DISPLAY alone it asks
# for X11, so that a display that does not answer ends the demo with a line saying so.
# usage: start-demo.sh DEMO
set -euo pipefail
demo=$1

# The largest whole scale, up to 3, at which 320 x 240 fits the screen; 3 if its size is unknown.
scale_for_screen() {
    local size width height
    size=$(xdpyinfo 2>/dev/null | awk '/dimensions:/ {print $2}') || true
    width=${size%x*} height=${size#*x}
    if ! [[ $width =~ ^[0-9]+$ && $height =~ ^[0-9]+$ ]]; then
        echo 3
        return
    fi
    local scale=3
    while [ "$scale" -gt 1 ] && { [ $((320 * scale)) -gt "$width" ] || [ $((240 * scale)) -gt "$height" ]; }; do
        scale=$((scale - 1))
    done
    echo "$scale"
}

if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    # Only X11 on the display named, not the terminal or an unseen screen when its server does not
    # answer: the demo then says so and ends.
    if [ -z "${WAYLAND_DISPLAY:-}" ]; then
        export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-x11}"
    fi
    if compat=$(bash "$(dirname "$0")/sdl-library-dir.sh" libsdl1.2-compat); then
        export LD_LIBRARY_PATH="$compat${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
        export SDL12COMPAT_SYNC_TO_VBLANK="${SDL12COMPAT_SYNC_TO_VBLANK:-1}"
        export SDL12COMPAT_WINDOW_SCALING="${SDL12COMPAT_WINDOW_SCALING:-$(scale_for_screen)}"
    fi
elif [ -z "${SDL_VIDEODRIVER:-}" ] && ! [ -t 1 ]; then
    # The terminal driver would write its escape codes into a pipe or a log, a megabyte and more a
    # second, with nobody to see them.
    echo "start-demo: no display to show the demo on and no terminal to draw it in;" \
        "set DISPLAY, or SDL_VIDEODRIVER=dummy to run it unseen" >&2
    exit 1
else
    export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-caca}"
fi
exec "$demo"
