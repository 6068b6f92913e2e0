// What SDL and the C runtime do their own way here: SDL's rule for locking a surface, and a
// standard output that carries bytes as they are.
#include "platform.h"

namespace raydemo {

bool must_lock(SDL_Surface* surface) { return SDL_MUSTLOCK(surface); }

// POSIX streams carry bytes as they are.
void set_binary_standard_output() {}

} // namespace raydemo
