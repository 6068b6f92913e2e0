// What the web's SDL and the browser do their own way: every surface locked, a page that is its
// own display, and no signals.
#include "platform.h"

namespace raydemo {

// The web's SDL copies a surface to its canvas when it is unlocked, so every surface is locked,
// whatever SDL_MUSTLOCK says.
bool must_lock(SDL_Surface* /*surface*/) { return true; }

// The page is the display: it goes away with the program.
void end_when_display_lost(const char* /*program*/) {}

// A page ends when it is closed, with the program.
bool quit_signalled() { return false; }

// The page is the display, and its canvas the window.
// The library's own icon is the one there is.
void give_task_bars_the_icon(const std::vector<std::uint32_t>& /*pixels*/, int /*side*/) {}

// No X display here.
std::string silent_x_display() { return ""; }

bool prepare_video(const char* /*program*/, bool /*window_of_its_own*/) { return true; }

} // namespace raydemo
