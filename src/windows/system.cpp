// What SDL does its own way here: the process as it starts, and the display and the signals,
// which Windows has no need to watch.
#include "platform.h"

namespace raydemo {

// On a POSIX system a standard descriptor left closed hands its number to the next file opened,
// which this opens on /dev/null first. Windows hands out handles of its own instead, and a GUI
// program that has no standard error writes its complaints nowhere, so nothing is done. Nor is
// anything done about signals (quit_signalled, below).
void prepare_process() {}

// A window on Windows has no display server that could go away under it.
void end_when_display_lost(const char* /*program*/) {}

// Windows asks a GUI program to end by closing its window, which SDL turns into a quit request.
bool quit_signalled() { return false; }

// Windows has one display, SDL its one driver for it, and no settings for its windows.
// The library's own icon is the one there is.
void give_task_bars_the_icon(const std::vector<std::uint32_t>& /*pixels*/, int /*side*/) {}

// No X display here.
std::string silent_x_display() { return ""; }

bool prepare_video(const char* /*program*/, bool /*window_of_its_own*/) { return true; }

} // namespace raydemo
