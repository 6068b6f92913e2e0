// What SDL does its own way here: the process as it starts, the demo's audio device, as the demo
// itself opens it, SDL's rule for locking a surface, and the display and the signals, which
// Windows has no need to watch.
#include "audio.h"
#include "platform.h"

namespace raydemo {

// On a POSIX system a standard descriptor left closed hands its number to the next file opened,
// which this opens on /dev/null first. Windows hands out handles of its own instead, and a GUI
// program that has no standard error writes its complaints nowhere, so nothing is done. Nor is
// anything done about signals (quit_signalled, below).
void prepare_process() {}

void open_platform_audio() { init_audio(); }

bool must_lock(SDL_Surface* surface) { return SDL_MUSTLOCK(surface); }

// A window on Windows has no display server that could go away under it.
void end_when_display_lost(const char* /*program*/) {}

// Windows asks a GUI program to end by closing its window, which SDL turns into a quit request.
bool quit_signalled() { return false; }

// Windows has one display, and SDL its one driver for it.
bool choose_video_driver(const char* /*program*/) { return true; }

} // namespace raydemo
