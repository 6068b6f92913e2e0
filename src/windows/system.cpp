// What SDL and the C runtime do their own way here: SDL's rule for locking a surface, and a
// standard output that the C runtime opens in text mode.
#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include "platform.h"

namespace raydemo {

bool must_lock(SDL_Surface* surface) { return SDL_MUSTLOCK(surface); }

// In text mode every byte 0x0A of a raw frame would go out as 0x0D 0x0A.
void set_binary_standard_output() { _setmode(_fileno(stdout), _O_BINARY); }

// A window on Windows has no display server that could go away under it.
void end_when_display_lost() {}

// Windows asks a GUI program to end by closing its window, which SDL turns into a quit request.
bool quit_signalled() { return false; }

} // namespace raydemo
